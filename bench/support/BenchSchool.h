#pragma once

#include <sqlite3.h>
#include <QMdiArea>
#include <QString>
#include <QVariantList>
#include <QTemporaryDir>
#include <memory>

#include "platform/Messages.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtPrinterChooser.h"
#include "platform/Services.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Settings.h"

class Clock;

// Every question is answered Yes and every message taken, as a user who knows what they do.
class AnswerYes final : public Messages {
public:
    Answer show(const Box& box, QWidget*) override {
        return box.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString askPassword(const QString&, const QString&, QWidget*) override { return {}; }
};

// A copy of the school that DIVIZE_BENCH_DB names (without one the benchmark ends with a hint),
// upgraded as the program would, every feature's windows registered in a workspace, and a bare
// engine connection to the same file for the SQL each action is measured against.
class BenchSchool {
public:
    BenchSchool(Messages& messages, Clock& clock, bool showArea = false);
    ~BenchSchool();
    BenchSchool(const BenchSchool&) = delete;
    BenchSchool& operator=(const BenchSchool&) = delete;

    QString path() const { return dir.filePath(QStringLiteral("vevudivize.mdb")); }

    // The bare SQL an action is measured against: the statement stepped through every row on
    // the bare connection, every column read as text, as the least any window must do. Text
    // parameters bind as text, the rest as integers. Gives the number of rows.
    int bareRows(const char* sql, const QVariantList& parameters = {}) const;

    QTemporaryDir dir;
    QtFileDialogs files;
    QtPrinterChooser printers;
    QtDesktop desktop;
    Services services;
    std::unique_ptr<Settings> settings;
    EntryRegistry entries;
    QMdiArea area;
    Workspace* workspace = nullptr;
    sqlite3* bare = nullptr;
};
