#include "BenchSchool.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/AllFeatures.h"
#include "store/Database.h"
#include "store/SchemaUpgrade.h"

BenchSchool::BenchSchool(Messages& messages, Clock& clock, bool showArea)
    : services{messages, files, printers, desktop, clock} {
    const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
    const QString copy = path();
    if (source.isEmpty() || !QFile::copy(source, copy)) {
        std::fprintf(stderr, "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
        std::exit(2);
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    sqlite3_open_v2(copy.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
}

BenchSchool::~BenchSchool() {
    sqlite3_close(bare);
}
