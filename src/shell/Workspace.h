#pragma once

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/Services.h"
#include "store/Database.h"
#include "store/SchoolChanges.h"
#include "store/ProgramState.h"

class Settings;

// The main window's document area with the registry of the feature windows: at most one window
// of each object name is open; opening an open one brings it to the front. Windows reach each
// other, the program-wide values, the database and the services only through the workspace.
//
// A feature window is a QWidget whose object name is its class name (frmCustomers), built as
// T(Workspace&). Its window title, size and help topic (the int property "helpTopic") are its
// own. Each feature registers a factory for its windows by object name, so that another feature
// can be handed the window without including it (handOff<I>(name)).
class Workspace : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(Workspace&)>;

    // The database is the program folder's "vevudivize.mdb" unless `databasePath` names another.
    // `databasePath` is a school server's connection when `engine` is Server.
    Workspace(QMdiArea& area, Services& services, Settings& settings, const QString& programFolder,
              const QString& databasePath = {},
              Database::Engine engine = Database::Engine::File);
    ~Workspace() override;

    ProgramState& state() { return state_; }
    Services& services() { return services_; }
    Settings& settings() { return settings_; }
    const Database& database() const { return database_; }
    QMdiArea& area() { return area_; }
    // What the other desks write to a school server, for the open lists to follow (silent on a
    // school file).
    SchoolChanges& changes() { return changes_; }

    // How the window of object name `name` is made when a feature asks for it.
    void registerWindow(const QString& name, Factory factory);
    bool hasFactory(const QString& name) const { return factories_.contains(name); }

    // The open (shown or hidden) window of that object name, or null.
    QWidget* find(const QString& name) const;
    template <class T>
    T* find() const {
        return qobject_cast<T*>(find(nameOf<T>()));
    }
    // The open window of that name as the hand-off it implements, or null.
    template <class I>
    I* findAs(const QString& name) const {
        return dynamic_cast<I*>(find(name));
    }

    // The open window of that name, or a new one made hidden by its factory; null when no
    // feature registered one.
    QWidget* loadHidden(const QString& name);
    template <class T>
    T* loadHidden() {
        if (QWidget* open = find(nameOf<T>())) {
            return qobject_cast<T*>(open);
        }
        auto* window = new T(*this);
        adopt(window);
        return window;
    }
    // The window of that name as the hand-off it implements, loaded hidden when not open.
    template <class I>
    I* handOff(const QString& name) {
        return dynamic_cast<I*>(loadHidden(name));
    }

    // Opens a window, or brings the open one to the front, and gives it the focus.
    QWidget* show(const QString& name);
    template <class T>
    T* show() {
        T* window = loadHidden<T>();
        activate(window);
        return window;
    }

    // Closes the window when it is open; false when it refused to close.
    bool close(const QString& name);
    template <class T>
    bool close() {
        return close(nameOf<T>());
    }

    // Shows a window and gives it the focus; places it by the centring rule the first time.
    void activate(QWidget* window);
    bool closeWindow(QWidget* window);
    // Places a child window in the middle of the document area.
    void centre(QWidget* window);

    // Asks the main window to show the customer count again.
    void refreshCustomerCount() { Q_EMIT customerCountChanged(); }

    template <class T>
    static QString nameOf() {
        return QString::fromLatin1(T::staticMetaObject.className());
    }

Q_SIGNALS:
    void customerCountChanged();
    // A window was loaded (shown or hidden) or has closed; buttons that depend on another
    // window being open follow these.
    void windowOpened(const QString& name);
    void windowClosed(const QString& name);

private:
    void adopt(QWidget* window);

    QMdiArea& area_;
    Services& services_;
    Settings& settings_;
    ProgramState state_;
    Database database_;
    SchoolChanges changes_{database_};
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QMdiSubWindow>> windows_;
};
