/*
 * Copies a school between a SQLite file and a server, in either direction, and proves that each
 * table arrived unchanged. Each column is given one of four kinds from the type the file declares
 * for it. Rows are read in id order, and every value is fed in one canonical form into a SHA-256
 * sum, so the same data read from either engine gives the same row count and digest. fileToServer
 * streams rows with COPY inside one server transaction and compares the sums before it commits.
 * serverToFile inserts into a new file through FileWriting::replaceThrough, then sums the file
 * against the server. A DbError comes back as a message text.
 */
#include "store/SchoolCopy.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDevice>
#include <cmath>
#include <memory>
#include <vector>

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/FileWriting.h"
#include "store/Schema.h"
#include "store/ServerLink.h"

namespace SchoolCopy {

namespace {

// What a column holds, from its declared type in the school's schema.
enum class Kind { Whole, Real, Text, Bytes };

// One column as both sides see it: its declared name and the kind that decides how its values are
// read, sent and summed.
struct Column {
    QString name;
    Kind kind;
};

// Checks follow SQLite's type-affinity order, so "INT" wins first. For example, "BIGINT" gives
// Whole, "DOUBLE PRECISION" gives Real, "BLOB" gives Bytes, and "VARCHAR(20)" or an empty type
// gives Text.
Kind kindOf(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) {
        return Kind::Whole;
    }
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))) {
        return Kind::Real;
    }
    if (t.contains(QLatin1String("BLOB"))) {
        return Kind::Bytes;
    }
    return Kind::Text;
}

// A school file opened for reading only, closed however the copy ends.
struct FileHandle {
    sqlite3* engine = nullptr;
    // Runs on every exit path, including a thrown refusal.
    ~FileHandle() { sqlite3_close(engine); }
};

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// The low eight bits of the extended code are SQLite's primary result code, which is what goes
// into the DbError.
[[noreturn]] void raise(sqlite3* engine) {
    throw DbError(QString::number(sqlite3_extended_errcode(engine) & 0xff),
                  QString::fromUtf8(sqlite3_errmsg(engine)));
}

void openReadOnly(FileHandle& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &file.engine, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        raise(file.engine);
    }
    // Waits up to five seconds for a lock held by another desk before a read fails as busy.
    sqlite3_busy_timeout(file.engine, 5000);
}

void prepare(sqlite3* engine, const QString& sql, Statement& statement) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(engine, text.constData(), static_cast<int>(text.size()),
                           &statement.handle, nullptr) != SQLITE_OK) {
        raise(engine);
    }
}

// The school's columns of `table` as the file declares them.
std::vector<Column> columnsOf(sqlite3* engine, const QString& table) {
    Statement s;
    // For a table the file lacks, this gives no rows and so an empty list; fileToServer treats
    // that as a missing table.
    prepare(engine, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), s);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s.handle, 1, name.constData(), static_cast<int>(name.size()),
                      SQLITE_TRANSIENT);
    std::vector<Column> columns;
    while (sqlite3_step(s.handle) == SQLITE_ROW) {
        columns.push_back(
            {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.handle, 0))),
             kindOf(QString::fromUtf8(
                 reinterpret_cast<const char*>(sqlite3_column_text(s.handle, 1))))});
    }
    return columns;
}

// Names are lowered so the server's COPY and SELECT find its lower-case columns, and SQLite
// matches them regardless of case.
QString columnList(const std::vector<Column>& columns) {
    QStringList names;
    for (const Column& c : columns) {
        // Every name is quoted: a few ("group", "current") are words of SQL. Both engines find
        // a column by its name in any case; the server's are lower case.
        names << QLatin1Char('"') + c.name.toLower() + QLatin1Char('"');
    }
    return names.join(QStringLiteral(", "));
}

// Every row of the table, every column, in id order: the order both sides are summed in.
QString everyRow(const QString& table, const std::vector<Column>& columns) {
    // Both sums read rows in the same id order, which makes the digests comparable.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columnList(columns), table);
}

// One value in the form both sides are summed in, whatever engine gave it.
struct Summer {
    // The kind tag before each value keeps, for example, the whole number 5 and the text "5" from
    // summing alike.
    QCryptographicHash hash{QCryptographicHash::Sha256};
    void null() { hash.addData("\x01N"); }
    void whole(qint64 v) {
        hash.addData("\x01I");
        hash.addData(QByteArray::number(v));
    }
    void real(double v) {
        hash.addData("\x01R");
        hash.addData(QByteArray::number(v, 'g', 17));
    }
    // The length and a separator come before the data, so the texts "ab","c" and "a","bc" sum
    // differently.
    void bytes(char tag, QByteArrayView v) {
        const char head[2] = {'\x01', tag};
        hash.addData(QByteArrayView(head, 2));
        hash.addData(QByteArray::number(v.size()));
        hash.addData("\x02");
        hash.addData(v);
    }
};

// Why a value of the file cannot go into the server's typed column; the copy stops there.
QString refusal(const QString& table, qint64 id, const QString& column, const QString& value,
                const char* wanted) {
    // Only the first 40 characters of the value are shown, so a long text stays readable in the
    // message.
    return QStringLiteral("The table %1, row %2, column %3 holds \"%4\", which is not %5; the "
                          "server's column takes nothing else. Correct it in the school file, "
                          "then copy again.")
        .arg(table)
        .arg(id)
        .arg(column, value.left(40), QLatin1String(wanted));
}

// Reads the file's value of `column` in the row `s` stands on, as the server's column takes
// it; throws a refusal for a value the server cannot hold.
struct FileValue {
    bool isNull = false;
    qint64 whole = 0;
    double real = 0;
    QByteArray bytes;  // a text (UTF-8) or bytes
};

// Null passes for every kind. Anything else must fit the server's typed column, or a refusal names
// the table, row and column.
FileValue readFileValue(sqlite3_stmt* s, int i, const Column& column, const QString& table) {
    FileValue v;
    const int type = sqlite3_column_type(s, i);
    if (type == SQLITE_NULL) {
        v.isNull = true;
        return v;
    }
    const auto raw = [&] {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return QByteArray(p, sqlite3_column_bytes(s, i));
    };
    // Column 0 is read as the row's id for the message, since the columns come in the file's
    // declared order.
    const qint64 id = sqlite3_column_int64(s, 0);
    switch (column.kind) {
        case Kind::Whole:
            if (type == SQLITE_INTEGER) {
                v.whole = sqlite3_column_int64(s, i);
                return v;
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(s, i);
                // A stored real is accepted only when it is whole and below 9e15, which is within
                // the range where doubles are exact: 42.0 becomes 42, while 42.5 or 1e16 is
                // refused.
                if (std::trunc(d) == d && std::fabs(d) < 9e15) {
                    v.whole = static_cast<qint64>(d);
                    return v;
                }
            }
            throw DbError(QStringLiteral("-1"),
                          refusal(table, id, column.name, QString::fromUtf8(raw()),
                                  "a whole number"));
        case Kind::Real:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                v.real = sqlite3_column_double(s, i);
                return v;
            }
            throw DbError(QStringLiteral("-1"),
                          refusal(table, id, column.name, QString::fromUtf8(raw()), "a number"));
        case Kind::Text: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            v.bytes = QByteArray(p, sqlite3_column_bytes(s, i));
            // Text with a zero byte or invalid UTF-8 is refused, because the server's text columns
            // take neither.
            if (v.bytes.contains('\0') || !QUtf8StringView(v.bytes).isValidUtf8()) {
                throw DbError(QStringLiteral("-1"),
                              refusal(table, id, column.name, QString::fromUtf8(v.bytes),
                                      "a text (it holds bytes that are no letters)"));
            }
            return v;
        }
        case Kind::Bytes:
            v.bytes = raw();
            return v;
    }
    return v;
}

// Feeds one file value into the sum in the same form serverSum uses for the server's value of that
// kind.
void add(Summer& sum, const FileValue& v, Kind kind) {
    if (v.isNull) {
        sum.null();
        return;
    }
    switch (kind) {
        case Kind::Whole:
            sum.whole(v.whole);
            break;
        case Kind::Real:
            sum.real(v.real);
            break;
        case Kind::Text:
            sum.bytes('T', v.bytes);
            break;
        case Kind::Bytes:
            sum.bytes('B', v.bytes);
            break;
    }
}

// COPY's text form of one value.
void appendCopyValue(QByteArray& line, const FileValue& v, Kind kind) {
    // Null is written as COPY's null marker.
    if (v.isNull) {
        line += "\\N";
        return;
    }
    switch (kind) {
        case Kind::Whole:
            line += QByteArray::number(v.whole);
            return;
        case Kind::Real:
            // Seventeen significant digits are enough to bring a double back exactly, so the
            // server stores the same real that was summed.
            line += QByteArray::number(v.real, 'g', 17);
            return;
        case Kind::Bytes:
            // The backslash is doubled for COPY's own escaping, so the server receives its hex
            // bytea form.
            line += "\\\\x";
            line += v.bytes.toHex();
            return;
        case Kind::Text:
            // Backslash, newline, carriage return and tab are escaped, since raw ones would end
            // the field or the row.
            for (const char c : v.bytes) {
                switch (c) {
                    case '\\':
                        line += "\\\\";
                        break;
                    case '\n':
                        line += "\\n";
                        break;
                    case '\r':
                        line += "\\r";
                        break;
                    case '\t':
                        line += "\\t";
                        break;
                    default:
                        line += c;
                }
            }
            return;
    }
}

// Used only to report progress; if the step gives no row, the count is 0.
qint64 rowCount(sqlite3* engine, const QString& table) {
    Statement s;
    prepare(engine, QStringLiteral("SELECT count(*) FROM ") + table, s);
    return sqlite3_step(s.handle) == SQLITE_ROW ? sqlite3_column_int64(s.handle, 0) : 0;
}

// A non-null error makes the server abort the COPY. The remaining results are drained so the
// connection can take the next command. An error is thrown only on an ordinary end, since an
// aborted COPY is expected to fail.
void copyEnd(PGconn* pg, const char* error) {
    if (PQputCopyEnd(pg, error) != 1) {
        throw DbError(QStringLiteral("08006"), ::Server::reason(pg));
    }
    PGresult* r = PQgetResult(pg);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString why = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    while ((r = PQgetResult(pg)) != nullptr) {
        PQclear(r);
    }
    if (!ok && !error) {
        throw DbError(QStringLiteral("-1"), why);
    }
}

// Sends every row of `table` from the file into the server with COPY; gives the file's sum.
TableSum copyTable(sqlite3* file, PGconn* pg, const QString& table,
                   const std::vector<Column>& columns, const Progress& progress) {
    // The count is taken before the rows are read and serves only as the progress total.
    const qint64 all = rowCount(file, table);
    if (progress) {
        progress(table, 0, all);
    }
    Statement s;
    prepare(file, everyRow(table, columns), s);
    const QByteArray copy = (QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table.toLower(),
                                                                           columnList(columns)))
                                .toUtf8();
    PGresult* start = PQexec(pg, copy.constData());
    if (PQresultStatus(start) != PGRES_COPY_IN) {
        const QString why = QString::fromUtf8(PQresultErrorMessage(start)).trimmed();
        PQclear(start);
        throw DbError(QStringLiteral("-1"), why);
    }
    PQclear(start);
    TableSum result;
    Summer sum;
    QByteArray chunk;
    // Rows are gathered into about 1 MiB before each PQputCopyData call, so a large table is not
    // sent one row at a time.
    chunk.reserve(1 << 20);
    try {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s.handle)) == SQLITE_ROW) {
            for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                const FileValue v = readFileValue(s.handle, i, columns[static_cast<size_t>(i)],
                                                  table);
                add(sum, v, columns[static_cast<size_t>(i)].kind);
                if (i > 0) {
                    chunk += '\t';
                }
                appendCopyValue(chunk, v, columns[static_cast<size_t>(i)].kind);
            }
            chunk += '\n';
            ++result.rows;
            // Progress is reported at each chunk sent, not at each row.
            if (chunk.size() >= (1 << 20)) {
                if (PQputCopyData(pg, chunk.constData(), static_cast<int>(chunk.size())) != 1) {
                    throw DbError(QStringLiteral("08006"), ::Server::reason(pg));
                }
                chunk.clear();
                if (progress) {
                    progress(table, result.rows, all);
                }
            }
        }
        // Anything other than SQLITE_DONE means the read stopped on an error, not at the end of
        // the rows.
        if (rc != SQLITE_DONE) {
            raise(file);
        }
        if (!chunk.isEmpty() &&
            PQputCopyData(pg, chunk.constData(), static_cast<int>(chunk.size())) != 1) {
            throw DbError(QStringLiteral("08006"), ::Server::reason(pg));
        }
    } catch (const DbError&) {
        // Ends the COPY with an error so the connection leaves copy mode before the failure is
        // passed up.
        copyEnd(pg, "the copy was stopped");
        throw;
    }
    copyEnd(pg, nullptr);
    if (progress) {
        progress(table, result.rows, all);
    }
    result.sum = sum.hash.result();
    return result;
}

// The sum of a table as the server holds it, read in the connection's transaction.
TableSum serverSum(Db& db, const QString& table, const std::vector<Column>& columns) {
    // Reads the server's rows through the caller's connection. Its transaction is the one that
    // holds the copied rows, which are not yet committed.
    TableSum result;
    Summer sum;
    db.each(everyRow(table, columns), {},
            [&](const RowView& r) {
                for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                    if (r.isNull(i)) {
                        sum.null();
                        continue;
                    }
                    switch (columns[static_cast<size_t>(i)].kind) {
                        case Kind::Whole:
                            sum.whole(r.integer(i));
                            break;
                        case Kind::Real:
                            sum.real(r.real(i));
                            break;
                        case Kind::Text:
                            sum.bytes('T', r.utf8(i));
                            break;
                        case Kind::Bytes: {
                            const QByteArrayView hex = r.utf8(i);
                            // The server gives bytea in its hex text form; the two leading
                            // characters are dropped before decoding, so the raw bytes are summed.
                            sum.bytes('B', QByteArray::fromHex(hex.sliced(2).toByteArray()));
                            break;
                        }
                    }
                }
                ++result.rows;
            });
    result.sum = sum.hash.result();
    return result;
}

TableSum fileSum(sqlite3* file, const QString& table, const std::vector<Column>& columns) {
    Statement s;
    prepare(file, everyRow(table, columns), s);
    TableSum result;
    Summer sum;
    while (sqlite3_step(s.handle) == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            add(sum, readFileValue(s.handle, i, columns[static_cast<size_t>(i)], table),
                columns[static_cast<size_t>(i)].kind);
        }
        ++result.rows;
    }
    result.sum = sum.hash.result();
    return result;
}

Db serverDb(const QString& connection) {
    return Db(std::make_shared<Connection>(Connection::Server{connection}));
}

// A difference in row count is named with both counts; otherwise only the values differ.
QString mismatch(const QString& table, const TableSum& file, const TableSum& server) {
    if (file.rows != server.rows) {
        return QStringLiteral("The copy of the table %1 differs: %2 rows in the file, %3 on the "
                              "server. Nothing was kept.")
            .arg(table)
            .arg(file.rows)
            .arg(server.rows);
    }
    return QStringLiteral("The copy of the table %1 differs from the file in its values. "
                          "Nothing was kept.")
        .arg(table);
}

}  // namespace

// When set, this runs after each table is copied to the server and before that table's sum is read
// back; it is empty by default.
std::function<void(Db& server, const QString& table)> afterTable;

// On a server, the column kinds come from a throwaway in-memory SQLite database built from the
// schema's CREATE TABLE statements, because the server's own types are not read.
TableSum sumOf(const QString& where, bool onServer, const QString& table) {
    if (onServer) {
        // The columns as the program's own schema declares them.
        FileHandle memory;
        sqlite3_open(":memory:", &memory.engine);
        for (const QString& sql : Schema::statements()) {
            if (sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
                sqlite3_exec(memory.engine, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
            }
        }
        Db db = serverDb(where);
        return serverSum(db, table, columnsOf(memory.engine, table));
    }
    FileHandle file;
    openReadOnly(file, where);
    return fileSum(file.engine, table, columnsOf(file.engine, table));
}

QString fileToServer(const QString& path, const QString& connection, const Progress& progress) {
    try {
        if (!QFile::exists(path)) {
            return QStringLiteral("There is no school file %1.").arg(path);
        }
        // A file that fails its integrity check is refused before anything is opened on the
        // server.
        const QString finding = Database::integrityFinding(path);
        if (!finding.isEmpty()) {
            return QStringLiteral("The school file %1 fails its integrity check (%2); nothing was "
                                  "copied. Repair it with Main Settings > Compact Database, or "
                                  "copy your last good backup instead.")
                .arg(path, finding);
        }
        FileHandle file;
        openReadOnly(file, path);
        // One read of the whole file: a desk still writing to it waits until the copy is made.
        if (sqlite3_exec(file.engine, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            raise(file.engine);
        }
        {
            Statement v;
            prepare(file.engine, QStringLiteral("PRAGMA user_version"), v);
            const int version = sqlite3_step(v.handle) == SQLITE_ROW
                                    ? sqlite3_column_int(v.handle, 0)
                                    : 0;
            // Only a file at exactly this program's version is copied, so its columns match the
            // schema that buildEmpty creates.
            if (version != Database::kSchemaVersion) {
                return QStringLiteral("The school file %1 is of schema version %2; this program "
                                      "copies version %3. Open it once with this version of the "
                                      "program, which brings it up to date, then copy it.")
                    .arg(path)
                    .arg(version)
                    .arg(Database::kSchemaVersion);
            }
        }
        const Database target(connection, Database::Engine::Server);
        QString reason;
        const Database::State state = target.check(&reason);
        // Anything other than Empty stops the copy: Ready or NotADatabase means the database is in
        // use, and any other state means the server cannot be reached.
        if (state != Database::State::Empty) {
            if (state == Database::State::Ready || state == Database::State::NotADatabase) {
                return QStringLiteral("The server's database (%1) is not empty; a school is "
                                      "copied only into an empty one. Nothing was copied.%2")
                    .arg(target.describeWhere(),
                         reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason);
            }
            return QStringLiteral("The school server (%1) cannot be reached.\n\n%2")
                .arg(target.describeWhere(), reason);
        }
        Db db = serverDb(connection);
        // Every return before tx.commit() leaves the copy uncommitted, which is what "Nothing was
        // kept" refers to.
        Transaction tx(db);
        Schema::buildEmpty(db);
        for (const QString& table : Schema::tableNames()) {
            const std::vector<Column> columns = columnsOf(file.engine, table);
            if (columns.empty()) {
                return QStringLiteral("The school file has no table %1; nothing was copied.")
                    .arg(table);
            }
            // The file's columns, not the schema's, decide what is sent, so a column the file
            // lacks is never named in COPY.
            const TableSum sent = copyTable(file.engine, db.server(), table, columns, progress);
            // The server numbers new rows after the highest id copied.
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                                   "coalesce(max(id), 0) + 1, false) FROM %1")
                        .arg(table.toLower()));
            // The server plans with what it knows of a table; a copied one it has not looked at.
            db.exec(QStringLiteral("ANALYZE ") + table.toLower());
            if (afterTable) {
                afterTable(db, table);
            }
            // Read back in the same transaction and compared before moving on, so the first table
            // that differs stops the copy.
            const TableSum kept = serverSum(db, table, columns);
            if (!(kept == sent)) {
                return mismatch(table, sent, kept);
            }
        }
        // Triggers are added only after all rows are in, so the copy's own inserts announce
        // nothing to other desks.
        Schema::announceChanges(db);
        tx.commit();
        return {};
    } catch (const DbError& e) {
        return e.text() + QStringLiteral(" Nothing was copied.");
    }
}

QString serverToFile(const QString& connection, const QString& target, const Progress& progress) {
    QString result;
    // The callback builds the school in the path `work` and returns an empty text on success or
    // the reason it failed.
    const QString written = FileWriting::replaceThrough(target, [&](const QString& work) {
        try {
            {
                // Makes an empty file first, so a path that cannot be written is reported with the
                // file system's own message.
                QFile made(work);
                if (!made.open(QIODevice::WriteOnly)) {
                    return made.errorString();
                }
            }
            Db server = serverDb(connection);
            {
                // Scoped so that this connection is closed before the file is reopened read-only
                // for checking.
                Db file(work);
                file.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
                Transaction tx(file);
                Schema::buildEmpty(file);
                for (const QString& table : Schema::tableNames()) {
                    // The columns come from the new file's own schema, so the file's names and
                    // kinds decide what is read from the server.
                    const std::vector<Column> columns = columnsOf(file.engine(), table);
                    PreparedInsert insert(
                        file, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columnList(columns),
                                       Db::places(static_cast<qsizetype>(columns.size()))));
                    qint64 done = 0;
                    // Counted separately from the read, only to drive progress.
                    const qint64 all =
                        server.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
                    if (progress) {
                        progress(table, 0, all);
                    }
                    QVariantList values;
                    server.each(
                        everyRow(table, columns), {}, [&](const RowView& r) {
                            values.clear();
                            for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                                if (r.isNull(i)) {
                                    values << QVariant();
                                    continue;
                                }
                                switch (columns[static_cast<size_t>(i)].kind) {
                                    case Kind::Whole:
                                        values << QVariant::fromValue(
                                            static_cast<qlonglong>(r.integer(i)));
                                        break;
                                    case Kind::Real:
                                        values << r.real(i);
                                        break;
                                    case Kind::Text:
                                        values << r.text(i);
                                        break;
                                    case Kind::Bytes:
                                        values << QByteArray::fromHex(
                                            r.utf8(i).sliced(2).toByteArray());
                                        break;
                                }
                            }
                            insert.insert(values);
                            // Progress is reported every 10000 rows, then once more with the full
                            // count after the table.
                            if (progress && ++done % 10000 == 0) {
                                progress(table, done, all);
                            }
                        });
                    if (progress) {
                        progress(table, all, all);
                    }
                }
                tx.commit();
            }
            FileHandle check;
            openReadOnly(check, work);
            // The whole file is checked against the server after it is written, table by table.
            for (const QString& table : Schema::tableNames()) {
                const std::vector<Column> columns = columnsOf(check.engine, table);
                const TableSum there = serverSum(server, table, columns);
                const TableSum here = fileSum(check.engine, table, columns);
                if (!(there == here)) {
                    result = mismatch(table, here, there);
                    return result;
                }
            }
            // The integrity check runs after the sums, on the finished file.
            const QString finding = Database::integrityFinding(work);
            if (!finding.isEmpty()) {
                result = QStringLiteral("The new school file fails its integrity check (%1).")
                             .arg(finding);
                return result;
            }
            // Only the owner and the group may read and write the new file.
            QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup);
            return QString();
        } catch (const DbError& e) {
            result = e.text();
            return result;
        }
    });
    return written;
}

}  // namespace SchoolCopy
