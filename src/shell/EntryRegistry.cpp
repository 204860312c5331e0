/*
 * Builds the registry's entries from a fixed table, one entry per row in table order, and copies
 * the fixed list of navigation groups. Features then attach openers by entry key through setOpener
 * and window factories by object name through addWindow, while the main window reads entries,
 * menus, groups and navigation items to build its menu bar and navigation panel. Lookups by key
 * are linear scans in table order. Only the constructor adds entries, so the pointers handed out
 * by entry and navigationItems stay valid as long as the registry does.
 */
#include "shell/EntryRegistry.h"

#include <stdexcept>

namespace {

// One row of the fixed table, kept as plain C strings so the table can be a static array; an empty
// group string means the entry has no navigation item, as for Exit and About.
struct Layout {
    const char* key;
    const char* menu;
    const char* caption;
    QKeyCombination shortcut;
    const char* group;
    const char* navCaption;
    int icon;
    const char* toolTip;
};

// A row whose shortcut equals this sentinel leaves the entry's QKeySequence empty instead of
// binding Key_unknown.
constexpr QKeyCombination kNone = QKeyCombination(Qt::Key_unknown);

// In menu order; within a navigation group the same order gives the items' order.
const Layout kLayout[] = {
    {"Exit", "&File", "E&xit", Qt::CTRL | Qt::Key_X, "", "", 0, ""},
    {"Diary", "&Tools", "&Diary", Qt::CTRL | Qt::Key_D, "Info", "Diary", 7, "Diary"},
    {"Notes", "&Tools", "&Notes", Qt::CTRL | Qt::Key_N, "Info", "Notes", 6, "Display all notes"},
    {"Contacts", "&Tools", "C&ontacts", Qt::CTRL | Qt::Key_O, "Info", "Contacts", 11,
     "Display list of contacts"},
    {"DiveSites", "&Tools", "Di&ve Sites", Qt::CTRL | Qt::Key_V, "Info", "Dive Sites", 10,
     "Dive sites"},
    {"Staff", "&Tools", "&Staff", Qt::CTRL | Qt::Key_S, "Info", "Staff", 9, "Staff information"},
    {"Emergency", "&Tools", "&Emergency Plan", Qt::CTRL | Qt::Key_E, "Info", "Emergency Plan", 5,
     "Emergency plan"},
    {"settings", "&Tools", "Settings", QKeyCombination(Qt::Key_F5), "Configuration",
     "Main Settings", 2, "Main Settings"},
    {"Search", "&Customers", "&Search Customers", QKeyCombination(Qt::Key_F3), "Customers",
     "Search Customers", 9, "Search customers in database"},
    {"Add", "&Customers", "&Add New Customer", Qt::CTRL | Qt::Key_A, "Customers", "Add Customer",
     9, "Add new customer to the database"},
    {"Emails", "&Customers", "&Export Email Addresses", Qt::CTRL | Qt::Key_M, "Customers",
     "Export Email List", 13, "Export list of emails to text file"},
    {"TripList", "&Dives", "Trip &Roster", Qt::CTRL | Qt::Key_R, "Dives", "Trip Roster", 8,
     "View/Edit Trip Roster"},
    {"DiveLogging", "&Dives", "Dive &Logging", Qt::CTRL | Qt::Key_L, "Dives", "Dive Logging", 8,
     "View/Edit Dive Logs"},
    {"TripTypes", "&Dives", "Tr&ip Types", Qt::CTRL | Qt::Key_I, "Dives", "Trip Types", 8,
     "View/Edit Trip Types"},
    {"coursemgmt", "&Courses", "&Course Management", Qt::CTRL | Qt::Key_C, "Courses",
     "Course Management", 12, "Manage Courses"},
    {"courseedit", "&Courses", "Edit &Training Courses", Qt::CTRL | Qt::Key_T, "Courses",
     "Edit Training Courses", 12, "Edit Training Courses"},
    {"agencyedit", "&Courses", "Edit A&gencies", Qt::CTRL | Qt::Key_G, "Courses", "Edit Agencies",
     12, "Edit Agencies"},
    {"coursescompleted", "&Courses", "Re&port of Courses Completed", Qt::CTRL | Qt::Key_P,
     "Courses", "Courses Completed", 12, "Report of Courses Completed by Instructor"},
    {"View", "&Equipment", "View Equi&pment", Qt::CTRL | Qt::Key_Q, "Equipment", "View Equipment",
     4, "View your equipment inventory"},
    {"Types", "&Equipment", "Equipment T&ypes", Qt::CTRL | Qt::Key_Y, "Equipment",
     "Equipment Types", 4, "View and edit the types of equipmewnt you have"},
    {"Help", "&Help", "&Help", QKeyCombination(Qt::Key_F1), "Configuration", "Help", 14,
     "Help for the program"},
    {"About", "&Help", "&About", QKeyCombination(Qt::Key_F12), "", "", 0, ""},
};

// Their order is the navigation bar's group order, and each key must match a row's group string
// exactly; for example "Configuration" collects Settings and Help and is captioned "Settings".
const EntryRegistry::Group kGroups[] = {
    {QStringLiteral("Info"), QStringLiteral("Information")},
    {QStringLiteral("Customers"), QStringLiteral("Customers")},
    {QStringLiteral("Dives"), QStringLiteral("Dives")},
    {QStringLiteral("Courses"), QStringLiteral("Courses")},
    {QStringLiteral("Equipment"), QStringLiteral("Equipment")},
    {QStringLiteral("Configuration"), QStringLiteral("Settings")},
};

}  // namespace

// Every table row becomes an Entry with no opener yet, so until a feature registers one the entry
// stays disabled.
EntryRegistry::EntryRegistry() {
    for (const Layout& l : kLayout) {
        Entry e;
        e.key = QLatin1String(l.key);
        e.menu = QLatin1String(l.menu);
        e.caption = QLatin1String(l.caption);
        if (l.shortcut != kNone) {
            e.shortcut = QKeySequence(l.shortcut);
        }
        e.group = QLatin1String(l.group);
        e.navCaption = QLatin1String(l.navCaption);
        e.icon = l.icon;
        e.toolTip = QLatin1String(l.toolTip);
        entries_.push_back(std::move(e));
    }
    groups_.assign(std::begin(kGroups), std::end(kGroups));
}

// Replaces any opener already set for that key. Throwing std::logic_error for an unknown key makes
// a misspelt key fail loudly when registered instead of leaving an entry silently disabled.
void EntryRegistry::setOpener(const QString& key, Opener opener) {
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.opener = std::move(opener);
            return;
        }
    }
    throw std::logic_error("no entry " + key.toStdString());
}

// QHash::insert replaces a factory already stored under the same name, so the last registration
// wins.
void EntryRegistry::addWindow(const QString& name, Workspace::Factory factory) {
    windows_.insert(name, std::move(factory));
}

// Returns a pointer into entries_, or nullptr when no entry has that key.
const EntryRegistry::Entry* EntryRegistry::entry(const QString& key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

// False both for an unknown key and for an entry whose std::function is still empty.
bool EntryRegistry::hasOpener(const QString& key) const {
    const Entry* e = entry(key);
    return e && e->opener;
}

// Keeps each title at its first appearance, so the table gives seven titles in order: "&File",
// "&Tools", "&Customers", "&Dives", "&Courses", "&Equipment", "&Help".
QStringList EntryRegistry::menus() const {
    QStringList titles;
    for (const Entry& e : entries_) {
        if (!titles.contains(e.menu)) {
            titles << e.menu;
        }
    }
    return titles;
}

// An unknown key yields an empty list; an empty key yields the rows without a navigation item
// (Exit, About).
std::vector<const EntryRegistry::Entry*> EntryRegistry::navigationItems(
    const QString& groupKey) const {
    std::vector<const Entry*> items;
    for (const Entry& e : entries_) {
        if (e.group == groupKey) {
            items.push_back(&e);
        }
    }
    return items;
}
