/*
 * Runs SQL prepared once with values bound by position on each run: Inserter builds an INSERT from
 * a table and its columns, Statement takes any SQL as given. A failed prepare or run throws
 * DbError with the driver's native code and the database's own text, or Qt's text when the
 * database gives none.
 */
#include "samplegen/Inserter.h"

#include <QSqlError>

#include "store/DbError.h"

namespace samplegen {

namespace {

[[noreturn]] void fail(const QSqlQuery& query, const QString& what) {
    const QSqlError error = query.lastError();
    throw DbError(error.nativeErrorCode(),
                  what + QStringLiteral(": ") +
                      (error.databaseText().isEmpty() ? error.text() : error.databaseText()));
}

void prepare(QSqlQuery& query, const QString& sql) {
    // Results are never scrolled back, so forward-only lets the driver skip keeping rows.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query, sql);
    }
}

}  // namespace

Inserter::Inserter(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : query_(db), table_(table), columns_(static_cast<int>(columns.size())) {
    QStringList quoted;
    QStringList marks;
    for (const QString& column : columns) {
        // "group" and "current1" are words of the SQL language; quoting every name is simplest.
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    prepare(query_,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

qint64 Inserter::add(std::initializer_list<QVariant> values) {
    // Checked in debug builds only.
    Q_ASSERT(static_cast<int>(values.size()) == columns_);
    int position = 0;
    for (const QVariant& value : values) {
        query_.bindValue(position++, value);
    }
    if (!query_.exec()) {
        fail(query_, QStringLiteral("Adding a row to ") + table_);
    }
    // The id is whatever the driver reports as the last inserted id.
    return query_.lastInsertId().toLongLong();
}

Statement::Statement(const QSqlDatabase& db, const QString& sql) : query_(db) {
    prepare(query_, sql);
}

void Statement::run(std::initializer_list<QVariant> values) {
    int position = 0;
    for (const QVariant& value : values) {
        query_.bindValue(position++, value);
    }
    if (!query_.exec()) {
        fail(query_, query_.lastQuery());
    }
}

}  // namespace samplegen
