#include "store/SchemaUpgrade.h"

#include <optional>

#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Procedures.h"

namespace SchemaUpgrade {

QStringList run(const Database& database) {
    if (database.onServer()) {
        // A server school is made at this version; the older files' steps do not apply.
        return {};
    }
    struct Step {
        const char* table;
        const char* column;
        int typeCode;
    };
    static constexpr Step steps[] = {
        {"triplist_dive_details", "air_in", Procedures::Single},
        {"triplist_dive_details", "air_out", Procedures::Single},
        {"Equipment_Stock", "service_due", Procedures::LongInteger},
    };
    QStringList messages;
    std::optional<Db> db;
    QString openFailure;
    try {
        db.emplace(database.open());
    } catch (const DbError& e) {
        // Each step then reports the failure, as each would have met it on its own.
        openFailure = e.nativeCode() + QLatin1Char(' ') + e.text();
    }
    for (const Step& step : steps) {
        if (!db) {
            messages << openFailure;
            continue;
        }
        const QString table = QLatin1String(step.table);
        const QString column = QLatin1String(step.column);
        bool exists = false;
        try {
            exists = Procedures::columnExists(*db, table, column);
        } catch (const DbError&) {
            // A table that cannot be read counts as lacking the column; the addition then
            // reports what is wrong.
        }
        if (exists) {
            continue;
        }
        try {
            Procedures::addColumn(*db, table, column, step.typeCode, QStringLiteral("0"));
        } catch (const DbError& e) {
            messages << e.nativeCode() + QLatin1Char(' ') + e.text();
        }
    }
    if (db) {
        addIndexes(*db);
        try {
            recordVersion(*db);
        } catch (const DbError&) {
            // The version is written again at the next start; nothing depends on it meanwhile.
        }
    }
    return messages;
}

void addIndexes(Db& db) {
    // Indexes that later versions added: a file without them works, only slower, so a failure
    // here is no reason to trouble the user. Each is made only when missing, so that an
    // up-to-date file is not written to at start-up.
    static const struct {
        const char* name;
        const char* sql;
    } indexes[] = {
        // The customer search reads only these columns: walking this index instead of the
        // table never touches the pages that hold photographs.
        {"idx_customers_search",
         "CREATE INDEX IF NOT EXISTS idx_customers_search ON Customers "
         "(last_name, first_name, Date_of_Birth, country)"},
    };
    for (const auto& index : indexes) {
        try {
            if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
                                          "name = ?"),
                           {QLatin1String(index.name)})
                     .isValid()) {
                db.exec(QLatin1String(index.sql));
            }
        } catch (const DbError&) {
        }
    }
}

void recordVersion(Db& db) {
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() < Database::kSchemaVersion) {
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    }
}

}  // namespace SchemaUpgrade
