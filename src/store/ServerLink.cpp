/*
 * Bridges Qt's SQL classes to a libpq connection. QSqlQuery drives LinkResult, whose exec hands
 * the statement text and bound values to Server::run. Server::run builds a Parameters set, calls
 * PQexecParams and wraps the PGresult in a move-only ServerResult that frees it. Rows come back in
 * text form, and Server::value turns them into the same variant types that typeOf reports, so a
 * cell's value and its field type agree. Every failed statement goes through raise, which frees
 * the result and throws DbError; LinkResult catches it and turns it into a QSqlError. ServerLink
 * owns the connection and closes it along with the driver.
 */
#include "store/ServerLink.h"

#include <libpq-fe.h>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cstdlib>
#include <vector>

#include "store/Dialect.h"
#include "store/Db.h"
#include "store/DbError.h"

namespace {

// The server's type numbers the program reads (pg_type.oid); everything else arrives as text.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// libpq messages end in a newline and may span lines, so "a\nb\n" becomes "a b".
QString oneLine(const char* text) {
    return QString::fromUtf8(text).trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Takes the SQLSTATE when the result has one, else keeps "-1". For the text it tries the result's
// primary message, then the result's whole message, then the connection's. The result is freed
// here before the throw, so callers must not touch it afterwards.
[[noreturn]] void raise(PGconn* connection, PGresult* result) {
    QString code = QStringLiteral("-1");
    QString text;
    if (result) {
        if (const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE)) {
            code = QString::fromLatin1(state);
        }
        // The server's own sentence, without its "ERROR:" and the statement's position.
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        text = oneLine(primary ? primary : PQresultErrorMessage(result));
    }
    if (text.isEmpty()) {
        text = oneLine(PQerrorMessage(connection));
    }
    if (PQstatus(connection) == CONNECTION_BAD) {
        // The connection broke under the statement: the class "08" is the server's own for it.
        code = QStringLiteral("08006");
    }
    PQclear(result);
    throw DbError(code, text);
}

// Gives the variant type that a column of this server type reads as. It must agree with the cases
// in Server::value, because Null cells take this type and record() reports it.
QMetaType typeOf(Oid type) {
    switch (type) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QMetaType(QMetaType::LongLong);
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QMetaType(QMetaType::Double);
        case kBytea:
            return QMetaType(QMetaType::QByteArray);
        default:
            return QMetaType(QMetaType::QString);
    }
}

// The values of one statement as libpq takes them. Whole and real numbers are sent with their
// types so that a comparison with a column of either kind resolves; a text is sent without one
// and takes the type its place calls for, as the file's engine would; bytes go as binary.
struct Parameters {
    // data owns the bytes and values points into it. Every vector is sized up front, so no resize
    // moves a buffer after a pointer into it is taken, and the pointers stay valid as long as this
    // object lives.
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    Parameters(const QVariantList& list, Server::Nulls nulls) {
        const size_t n = static_cast<size_t>(list.size());
        data.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = list[static_cast<qsizetype>(i)];
            // Format 0 is text and type 0 leaves the type to the server. A Null keeps these and a
            // zero length, since libpq looks only at its null pointer.
            formats[i] = 0;
            types[i] = 0;
            if (nulls == Server::Nulls::AsQtSql ? Db::isNull(v) : v.isNull()) {
                values[i] = nullptr;
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Long:
                case QMetaType::UInt:
                case QMetaType::Short:
                case QMetaType::Bool:
                    data[i] = QByteArray::number(v.toLongLong());
                    types[i] = kInt8;
                    break;
                // Unsigned 64-bit values can exceed the int8 maximum, for example
                // 18446744073709551615, so they are sent as numeric.
                case QMetaType::ULongLong:
                case QMetaType::ULong:
                    data[i] = QByteArray::number(v.toULongLong());
                    types[i] = kNumeric;
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // Seventeen significant digits let the server parse the text back into the
                    // same double.
                    data[i] = QByteArray::number(v.toDouble(), 'g', 17);
                    types[i] = kFloat8;
                    break;
                case QMetaType::QByteArray:
                    data[i] = v.toByteArray();
                    types[i] = kBytea;
                    // Binary format sends the bytes as they are, with their length, so zero bytes
                    // inside the data are kept.
                    formats[i] = 1;
                    break;
                default:
                    data[i] = v.toString().toUtf8();
                    break;
            }
            values[i] = data[i].constData();
            lengths[i] = static_cast<int>(data[i].size());
        }
    }
};

// Any text that is not in hex form goes to PQunescapeBytea. Its buffer belongs to libpq and is
// freed once copied. For example, "\x0aff" yields the two bytes 0x0a and 0xff.
QByteArray bytesOf(const char* text, int length) {
    // Bytes arrive in the server's hex form, \x followed by two digits a byte.
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
        return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
    }
    size_t size = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    QByteArray out(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size));
    PQfreemem(raw);
    return out;
}

class LinkResult : public QSqlResult {
public:
    explicit LinkResult(const ServerLink* link) : QSqlResult(link), link_(link) {}

protected:
    // at() is the row that fetch last set. Before the first row, Server::value sees an
    // out-of-range row and gives an invalid variant.
    QVariant data(int column) override {
        return Server::value(result_.get(), at(), column);
    }
    bool isNull(int column) override {
        return PQgetisnull(result_.get(), at(), column) != 0;
    }
    bool reset(const QString& query) override { return prepare(query) && exec(); }
    // Nothing is sent here: the text is kept and sent at exec with the values bound then, so a
    // prepared query can run again with new values.
    bool prepare(const QString& query) override {
        sql_ = query;
        setQuery(query);
        return true;
    }
    // A failed statement leaves the query inactive, with its error taken from the DbError and the
    // SQLSTATE as the native code. A statement that returns rows counts as a select; any other is
    // done with no rows.
    bool exec() override {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        try {
            result_ = Server::run(link_->connection(), sql_, boundValues(), Server::Nulls::AsQtSql);
        } catch (const DbError& e) {
            setLastError(QSqlError(e.text(), e.text(), QSqlError::StatementError,
                                   e.nativeCode()));
            return false;
        }
        setSelect(PQresultStatus(result_.get()) == PGRES_TUPLES_OK);
        setActive(true);
        return true;
    }
    // All rows are in memory, so any row can be reached directly. With no result there are zero
    // rows, so every fetch fails.
    bool fetch(int row) override {
        if (row < 0 || row >= result_.rows()) {
            return false;
        }
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    // With no rows this asks for row -1, which fetch refuses.
    bool fetchLast() override { return fetch(result_.rows() - 1); }
    int size() override { return isSelect() ? result_.rows() : -1; }
    // PQcmdTuples gives the count as text, and the text is empty for statements that have no
    // count, which reads as 0.
    int numRowsAffected() override {
        const char* count = PQcmdTuples(result_.get());
        return count && *count ? std::atoi(count) : 0;
    }
    QSqlRecord record() const override {
        QSqlRecord record;
        PGresult* r = result_.get();
        if (!r) {
            return record;
        }
        for (int i = 0; i < PQnfields(r); ++i) {
            record.append(QSqlField(QString::fromUtf8(PQfname(r, i)), typeOf(PQftype(r, i))));
        }
        return record;
    }
    // Frees the rows once Qt no longer needs them; later reads see an empty result.
    void detachFromResultSet() override { result_ = ServerResult(); }

private:
    const ServerLink* link_;
    QString sql_;
    ServerResult result_;
};

}  // namespace

// The connection is already open when it arrives, so the driver is marked open at once.
ServerLink::ServerLink(PGconn* connection) : connection_(connection) {
    setOpen(true);
    setOpenError(false);
}

ServerLink::~ServerLink() {
    close();
}

// Qt asks these to decide how it prepares, binds and sizes queries; any feature not listed reports
// false.
bool ServerLink::hasFeature(DriverFeature feature) const {
    switch (feature) {
        case Transactions:
        case QuerySize:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case PositionalPlaceholders:
        case LowPrecisionNumbers:
            return true;
        default:
            return false;
    }
}

bool ServerLink::open(const QString&, const QString&, const QString&, const QString&, int,
                      const QString&) {
    // The connection is made before the link, where its failure can be told in words.
    return connection_ != nullptr;
}

// Clearing the pointer means a second close, such as the destructor's after an explicit one, does
// not finish the connection again.
void ServerLink::close() {
    if (connection_) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
    setOpen(false);
}

QSqlResult* ServerLink::createResult() const {
    return new LinkResult(this);
}

// Gives the raw PGconn as a void*, for code that needs libpq itself.
QVariant ServerLink::handle() const {
    return QVariant::fromValue(static_cast<void*>(connection_));
}

ServerResult::ServerResult(PGresult* result) : result_(result) {}

ServerResult::~ServerResult() {
    PQclear(result_);
}

// The source is left empty, so only one of the two ever clears the result.
ServerResult::ServerResult(ServerResult&& other) noexcept : result_(other.result_) {
    other.result_ = nullptr;
}

// The held result is freed before the new one is taken; a self-move changes nothing.
ServerResult& ServerResult::operator=(ServerResult&& other) noexcept {
    if (this != &other) {
        PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

int ServerResult::rows() const {
    return result_ ? PQntuples(result_) : 0;
}

int ServerResult::columns() const {
    return result_ ? PQnfields(result_) : 0;
}

namespace Server {

// The final 0 asks for every column in text form, which Server::value then parses. A null result,
// which libpq returns when it cannot allocate one, counts as a fatal error, so raise falls back to
// the connection's message.
ServerResult run(PGconn* connection, const QString& sql, const QVariantList& values,
                 Nulls nulls) {
    const QByteArray text = Dialect::serverStatement(sql);
    const Parameters p(values, nulls);
    PGresult* result = PQexecParams(connection, text.constData(),
                                    static_cast<int>(p.values.size()), p.types.data(),
                                    p.values.data(), p.lengths.data(), p.formats.data(), 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        raise(connection, result);
    }
    return ServerResult(result);
}

// PQexec sends the text without parameters, so it may hold several statements separated by
// semicolons; the result freed here is the last one's.
void runPlain(PGconn* connection, const QByteArray& sql) {
    PGresult* result = PQexec(connection, sql.constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        raise(connection, result);
    }
    PQclear(result);
}

// No result, or a row or column out of range, gives an invalid variant. A Null cell gives a null
// variant of the column's type.
QVariant value(PGresult* result, int row, int column) {
    if (!result || row < 0 || row >= PQntuples(result) || column < 0 ||
        column >= PQnfields(result)) {
        return {};
    }
    if (PQgetisnull(result, row, column)) {
        return QVariant(typeOf(PQftype(result, column)));
    }
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
        case kBool:
            // The server writes truth values in text form as t or f.
            return QVariant::fromValue(static_cast<qlonglong>(text[0] == 't' ? 1 : 0));
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant::fromValue(static_cast<qlonglong>(std::strtoll(text, nullptr, 10)));
        case kFloat4:
        case kFloat8:
            return std::strtod(text, nullptr);
        case kNumeric: {
            // A sum or count of whole numbers comes back as numeric: keep it whole.
            const QByteArrayView digits(text, length);
            // Only plain digits are tried as a whole number. "12" gives 12, while "12.5", "NaN" or
            // a value beyond the qlonglong range falls through to a double.
            if (!digits.contains('.') && !digits.contains('e') && !digits.contains('N')) {
                bool ok = false;
                const qlonglong whole = digits.toLongLong(&ok);
                if (ok) {
                    return QVariant::fromValue(whole);
                }
            }
            return std::strtod(text, nullptr);
        }
        case kBytea:
            return bytesOf(text, length);
        default:
            // Any other type, dates included, comes back as the server's own text.
            return QString::fromUtf8(text, length);
    }
}

QString reason(PGconn* connection) {
    return oneLine(PQerrorMessage(connection));
}

}  // namespace Server
