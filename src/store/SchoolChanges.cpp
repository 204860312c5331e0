#include "store/SchoolChanges.h"

#include <libpq-fe.h>
#include <QSocketNotifier>
#include <QSysInfo>

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Schema.h"

namespace {

// A connection is given this long to be made before it is given up and tried again.
constexpr int kConnectMs = 10000;

}  // namespace

SchoolChanges::SchoolChanges(const Database& database, QObject* parent)
    : QObject(parent), database_(database), connection_(database.path()) {
    for (const QString& table : Schema::tableNames()) {
        tables_.insert(table.toLower());
    }
    giveUp_.setSingleShot(true);
    connect(&giveUp_, &QTimer::timeout, this, &SchoolChanges::failed);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SchoolChanges::connectNow);
    flush_.setSingleShot(true);
    connect(&flush_, &QTimer::timeout, this, &SchoolChanges::flush);
}

SchoolChanges::~SchoolChanges() {
    drop();
}

QString SchoolChanges::awayReason() {
    return QStringLiteral("The school server does not answer, so nothing can be saved until it "
                          "is back. Nothing of this action was kept; the program connects again "
                          "by itself.");
}

void SchoolChanges::start() {
    if (!database_.onServer() || state_ != State::Idle) {
        return;
    }
    connectNow();
}

void SchoolChanges::connectNow() {
    drop();
    if (state_ != State::Lost) {
        state_ = State::Connecting;
    }
    // Its own name keeps this connection out of the list of desks, which counts the working
    // ones.
    link_ = Connection::startServer(
        connection_,
        QString(QStringLiteral("vevudivize-listen@") + QSysInfo::machineHostName()).left(63));
    if (!link_ || PQstatus(link_) == CONNECTION_BAD) {
        failed();
        return;
    }
    // The server's farewell when it stops is this object's to act on, not output.
    PQsetNoticeProcessor(link_, [](void*, const char*) {}, nullptr);
    giveUp_.start(kConnectMs);
    watch(PGRES_POLLING_WRITING);
}

void SchoolChanges::watch(int polling) {
    const int socket = PQsocket(link_);
    if (socket < 0) {
        failed();
        return;
    }
    // libpq may move to another socket while it tries the hosts of a connection string.
    if (socket != socket_) {
        reading_.reset();
        writing_.reset();
        socket_ = socket;
        reading_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        writing_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(reading_.get(), &QSocketNotifier::activated, this, [this] {
            if (state_ == State::Listening) {
                read();
            } else {
                poll();
            }
        });
        connect(writing_.get(), &QSocketNotifier::activated, this, &SchoolChanges::poll);
    }
    reading_->setEnabled(polling == PGRES_POLLING_READING);
    writing_->setEnabled(polling == PGRES_POLLING_WRITING);
}

void SchoolChanges::poll() {
    if (!link_) {
        return;
    }
    const PostgresPollingStatusType polling = PQconnectPoll(link_);
    if (polling == PGRES_POLLING_OK) {
        listen();
    } else if (polling == PGRES_POLLING_FAILED) {
        failed();
    } else {
        watch(polling);
    }
}

void SchoolChanges::listen() {
    giveUp_.stop();
    const QByteArray statement = QByteArrayLiteral("LISTEN ") + Dialect::kChangeChannel;
    PGresult* result = PQexec(link_, statement.constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) {
        failed();
        return;
    }
    writing_->setEnabled(false);
    reading_->setEnabled(true);
    const bool wasLost = state_ == State::Lost;
    state_ = State::Listening;
    if (wasLost) {
        database_.serverAway({});
        // The desk's own connection most likely broke with the server; the next action opens a
        // fresh one instead of finding out by failing.
        database_.close();
        Q_EMIT back();
    }
    // What came with the answer to LISTEN is already in libpq's hands: the socket will not say
    // so again.
    read();
}

void SchoolChanges::read() {
    if (PQconsumeInput(link_) == 0 || PQstatus(link_) == CONNECTION_BAD) {
        failed();
        return;
    }
    // Rows this desk wrote carry the session its windows work on.
    const int own = database_.serverSession();
    while (PGnotify* note = PQnotifies(link_)) {
        if (note->be_pid != own) {
            hear(note->extra);
        }
        PQfreemem(note);
    }
}

void SchoolChanges::hear(const char* payload) {
    // "table id": anything else, or a table the program does not know, is not one of ours.
    const QByteArray text(payload);
    const qsizetype space = text.indexOf(' ');
    if (space <= 0) {
        return;
    }
    const QString table = QString::fromLatin1(text.left(space));
    if (!tables_.contains(table)) {
        return;
    }
    const QByteArray number = text.mid(space + 1);
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    if (!ok || id <= 0 || number.startsWith('+') || number.startsWith(' ')) {
        return;
    }
    pending_.byTable[table].insert(id);
    if (!flush_.isActive()) {
        const qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : kQuietMs;
        flush_.start(since >= kQuietMs ? 0 : int(kQuietMs - since));
    }
}

void SchoolChanges::flush() {
    if (pending_.isEmpty()) {
        return;
    }
    sinceFlush_.restart();
    const ChangedRows rows = std::move(pending_);
    pending_ = {};
    Q_EMIT rowsChanged(rows);
}

void SchoolChanges::drop() {
    giveUp_.stop();
    reading_.reset();
    writing_.reset();
    socket_ = -1;
    if (link_) {
        PQfinish(link_);
        link_ = nullptr;
    }
}

void SchoolChanges::failed() {
    drop();
    // Announcements heard before the loss still reach the lists.
    flush();
    // A listening connection that breaks means the server went away. One that never came
    // while the school itself opened only leaves the lists not following, and is tried again.
    if (state_ == State::Listening) {
        state_ = State::Lost;
        database_.serverAway(awayReason());
        Q_EMIT lost();
    }
    retry_.start(retryMs_);
}
