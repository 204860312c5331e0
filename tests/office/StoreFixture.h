#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "store/Database.h"
#include "store/Db.h"
#include "support/SchoolRows.h"

// A fresh school database of its own for each store test.
class OfficeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("school.mdb"));
        Database::create(path);
        db = std::make_unique<Db>(path);
        rows = std::make_unique<SchoolRows>(*db);
    }
    // A statement that fails from now on, as a full disk or a lock would.
    void failOn(const char* event, const char* table) {
        db->exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                                "SELECT RAISE(ABORT, 'disk full'); END")
                     .arg(QLatin1String(event), QLatin1String(table)));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Db> db;
    std::unique_ptr<SchoolRows> rows;
};
