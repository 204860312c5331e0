#pragma once

#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>

#include "FixedClock.h"
#include "QtPrinters.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessages.h"
#include "ScriptedPrinterChooser.h"
#include "platform/Services.h"
#include "store/Database.h"
#include "store/Settings.h"

class EntryRegistry;
class Workspace;

// A world of its own for one test: a temporary program folder with a fresh database, settings
// in a temporary file, a fixed clock, and scripted services. Window tests open the real window
// in its workspace.
class TestWorld {
public:
    // `server`: the world's school is that school server's instead of a file of its own.
    explicit TestWorld(const QString& server = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    const Database& database() const { return database_; }
    Settings& settings() { return *settings_; }

    // A document area with its workspace, made on first use.
    Workspace& workspace();
    QMdiArea& area();

    // The entries and windows of every feature, as the program registers them.
    static const EntryRegistry& entries();

    // Writes a file into the program folder and gives its full path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    ScriptedMessages messages;
    ScriptedFileDialogs files;
    ScriptedPrinterChooser printers;
    RecordingDesktop desktop;
    FixedClock clock;
    Services services{messages, files, printers, desktop, clock};

private:
    QTemporaryDir dir_;
    QString server_;
    Database database_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<QMdiArea> area_;
    Workspace* workspace_ = nullptr;
};
