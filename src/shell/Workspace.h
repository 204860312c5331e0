#pragma once

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <typeindex>

#include "platform/Services.h"
#include "store/Database.h"
#include "store/ProgramState.h"

class Settings;

// The main window's document area with the registry of the feature windows: at most one of each
// kind is open; opening an open one brings it to the front. Windows reach each other, the
// program-wide values and the services only through the workspace.
//
// A feature window T is a QWidget constructed as T(Workspace&). Its window title, size policy
// and help topic (the int property "helpTopic") are its own.
class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(QMdiArea& area, Services& services, Settings& settings, const QString& programFolder);

    ProgramState& state() { return state_; }
    Services& services() { return services_; }
    Settings& settings() { return settings_; }
    const Database& database() const { return database_; }
    QMdiArea& area() { return area_; }

    // The open (shown or hidden) window of kind T, or null.
    template <class T>
    T* find() const {
        const auto it = windows_.constFind(std::type_index(typeid(T)));
        if (it == windows_.constEnd() || it.value().isNull()) {
            return nullptr;
        }
        return qobject_cast<T*>(it.value()->widget());
    }

    // The open (shown or hidden) window whose object name is `name`, or null. Windows that are
    // handed work implement an interface of HandOffs.h; `findAs` gives that interface.
    QWidget* find(const QString& name) const;
    template <class I>
    I* findAs(const QString& name) const {
        return dynamic_cast<I*>(find(name));
    }

    // Opens a window of kind T, or brings the open one to the front, and gives it the focus.
    template <class T>
    T* show() {
        T* window = find<T>();
        if (!window) {
            window = loadHidden<T>();
        }
        if (window) {
            activate(window);
        }
        return window;
    }

    // Prepares a window of kind T without showing it (the open one when there is one).
    template <class T>
    T* loadHidden() {
        if (T* open = find<T>()) {
            return open;
        }
        auto* window = new T(*this);
        QMdiSubWindow* frame = adopt(window);
        windows_.insert(std::type_index(typeid(T)), frame);
        return window;
    }

    // Closes the window of kind T when it is open; false when it refused to close.
    template <class T>
    bool close() {
        T* window = find<T>();
        return !window || closeWindow(window);
    }

    // Shows a window and gives it the focus; places it by the centring rule the first time.
    void activate(QWidget* window);
    bool closeWindow(QWidget* window);
    // Places a child window in the middle of the document area.
    void centre(QWidget* window);

    // Asks the main window to show the customer count again.
    void refreshCustomerCount() { Q_EMIT customerCountChanged(); }

Q_SIGNALS:
    void customerCountChanged();

private:
    QMdiSubWindow* adopt(QWidget* window);

    QMdiArea& area_;
    Services& services_;
    Settings& settings_;
    ProgramState state_;
    Database database_;
    QHash<std::type_index, QPointer<QMdiSubWindow>> windows_;
};
