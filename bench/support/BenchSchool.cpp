/*
 * Builds the benchmark school. It copies the database DIVIZE_BENCH_DB names into a temporary
 * directory, upgrades the copy and registers every feature's windows in a workspace on an MDI
 * area. It then opens a second, bare SQLite connection to the same file. bareRows steps a
 * statement on that bare connection, reading each column as text, and counts the rows.
 */
#include "BenchSchool.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "app/AllFeatures.h"
#include "store/Database.h"
#include "store/SchemaUpgrade.h"

BenchSchool::BenchSchool(Messages& messages, Clock& clock, bool showArea)
    : services{messages, files, printers, desktop, clock} {
    const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
    const QString copy = path();
    // If no database is named or the copy fails, the process ends with status 2 and a hint.
    if (source.isEmpty() || !QFile::copy(source, copy)) {
        std::fprintf(stderr, "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
        std::exit(2);
    }
    // Owner read and write are set so the copy can be written, whatever permissions it came with.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The upgrade runs on its own Database before settings, workspace or the bare connection touch
    // the file.
    SchemaUpgrade::run(Database(copy));
    settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
    registerAllFeatures(entries);
    area.resize(1200, 800);
    if (showArea) {
        area.show();
    }
    workspace = new Workspace(area, services, *settings, dir.path());
    for (auto it = entries.windows().cbegin(); it != entries.windows().cend(); ++it) {
        workspace->registerWindow(it.key(), it.value());
    }
    // Opened last and read-write, so it sees the upgraded schema and can run bare writes.
    sqlite3_open_v2(copy.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
}

BenchSchool::~BenchSchool() {
    sqlite3_close(bare);
}

int BenchSchool::bareRows(const char* sql, const QVariantList& parameters) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(bare, sql, -1, &statement, nullptr);
    int at = 1;
    for (const QVariant& p : parameters) {
        // Strings bind as text; any other value binds as its toLongLong().
        if (p.typeId() == QMetaType::QString) {
            const QByteArray text = p.toString().toUtf8();
            sqlite3_bind_text(statement, at++, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, at++, p.toLongLong());
        }
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}
