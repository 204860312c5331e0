#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "shell/Workspace.h"

// The program's entries: every menu item and navigation item, where each stands and what it
// opens. The layout (menus, navigation groups, captions, shortcuts, icons, tooltips) is the main
// window's own and is fixed here; each feature's register function gives the entries it serves
// an opener, and registers a factory for each of its windows. An entry without an opener is
// shown disabled.
class EntryRegistry {
public:
    using Opener = std::function<void(Workspace&)>;

    struct Entry {
        QString key;
        QString menu;         // the menu title it stands under ("&Tools")
        QString caption;      // its menu caption ("&Diary")
        QKeySequence shortcut;
        QString group;        // its navigation group key, empty when it has no navigation item
        QString navCaption;   // the navigation item's caption
        int icon = 0;         // the navigation icon, from 1
        QString toolTip;
        Opener opener;
    };
    struct Group {
        QString key;
        QString caption;
    };

    EntryRegistry();

    // Gives an entry its opener. An unknown key is a programming error and is refused.
    void setOpener(const QString& key, Opener opener);
    // How the window of that object name is made for the workspace.
    void addWindow(const QString& name, Workspace::Factory factory);

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* entry(const QString& key) const;
    bool hasOpener(const QString& key) const;
    // The menu titles, in the menu bar's order.
    QStringList menus() const;
    const std::vector<Group>& groups() const { return groups_; }
    // The entries of a navigation group, in order.
    std::vector<const Entry*> navigationItems(const QString& groupKey) const;
    const QHash<QString, Workspace::Factory>& windows() const { return windows_; }

private:
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
    QHash<QString, Workspace::Factory> windows_;
};
