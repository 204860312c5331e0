/*
 * Builds each test's world. Its database is either a copy of one template file or the given
 * server, and it has a settings file plus a workspace made on first use with every feature's
 * windows registered. The template file and the entry registry are built once per test program and
 * shared by all worlds.
 */
#include "TestWorld.h"

#include <QDir>
#include <QFile>

#include "app/AllFeatures.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"

namespace {

// Building a database takes a moment; each test copies one made once per test program.
QString templateDatabase() {
    // Static, so the folder and the template inside it last until program exit.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("template.mdb"));
        Database::create(p);
        return p;
    }();
    return path;
}

}  // namespace

// dir_ is declared before database_, so the folder exists when its path is taken here.
TestWorld::TestWorld(const QString& server)
    : server_(server),
      database_(server.isEmpty() ? dir_.filePath(QStringLiteral("vevudivize.mdb")) : server,
                server.isEmpty() ? Database::Engine::File : Database::Engine::Server) {
    if (server.isEmpty()) {
        // The copy lands on the path the Database was given. Owner read and write are set whatever
        // permissions the copy arrived with.
        QFile::copy(templateDatabase(), database_.path());
        QFile::setPermissions(database_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    settings_ = std::make_unique<Settings>(dir_.filePath(QStringLiteral("settings.ini")));
}

TestWorld::~TestWorld() {
    // The area goes first, while the settings, database and services still exist.
    area_.reset();
}

QMdiArea& TestWorld::area() {
    if (!area_) {
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1200, 800);
    }
    return *area_;
}

Workspace& TestWorld::workspace() {
    if (!workspace_) {
        workspace_ = new Workspace(area(), services, *settings_, folder(), server_,
                                   server_.isEmpty() ? Database::Engine::File
                                                     : Database::Engine::Server);
        // Every feature's windows, as in the program; a test may put a stand-in in place of one.
        const EntryRegistry& all = entries();
        for (auto it = all.windows().cbegin(); it != all.windows().cend(); ++it) {
            workspace_->registerWindow(it.key(), it.value());
        }
    }
    return *workspace_;
}

const EntryRegistry& TestWorld::entries() {
    static const EntryRegistry all = [] {
        EntryRegistry r;
        registerAllFeatures(r);
        return r;
    }();
    return all;
}

// The path is returned even when the file can't be opened; an existing file is overwritten.
QString TestWorld::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString p = dir_.filePath(name);
    QFile file(p);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return p;
}
