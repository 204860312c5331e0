#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "store/Database.h"
#include "store/Db.h"
#include "support/SchoolRows.h"
#include "support/TestSchool.h"

// A fresh school of its own for each store test, on each engine.
class OfficeStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    void SetUp() override {
        db = std::make_unique<Db>(school.database().open());
        rows = std::make_unique<SchoolRows>(*db);
    }
    // A statement that fails from now on, as a full disk or a lock would.
    void failOn(const char* event, const char* table) { TestSchool::failOn(*db, event, table); }

    TestSchool school{GetParam()};
    QTemporaryDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<SchoolRows> rows;
};
