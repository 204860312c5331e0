#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace samplegen {

// One INSERT statement prepared once and run for many rows: hundreds of thousands of rows go
// in without the engine parsing the statement again for each of them. Values are always bound.
class Inserter {
public:
    Inserter(const QSqlDatabase& db, const QString& table, const QStringList& columns);

    // Adds one row (the values in the order of the columns) and gives its new id.
    qint64 add(std::initializer_list<QVariant> values);

private:
    QSqlQuery query_;
    QString table_;
    int columns_;
};

// An UPDATE or other statement run many times with different values.
class Statement {
public:
    Statement(const QSqlDatabase& db, const QString& sql);
    void run(std::initializer_list<QVariant> values);

private:
    QSqlQuery query_;
};

}  // namespace samplegen
