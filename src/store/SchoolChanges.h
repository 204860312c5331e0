#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

class Database;
class QSocketNotifier;
struct pg_conn;

// Rows written at other desks, by table.
struct ChangedRows {
    // Table names in lower case, as the server names them.
    QHash<QString, QSet<qint64>> byTable;

    // The ids written in `table` (any spelling of its name).
    QSet<qint64> of(const QString& table) const { return byTable.value(table.toLower()); }
    bool touches(const QString& table) const { return byTable.contains(table.toLower()); }
    bool isEmpty() const { return byTable.isEmpty(); }
};

// What this desk hears of the other desks' work on a school server. Every row a transaction
// writes is announced by the server when the transaction commits (a rolled-back one announces
// nothing); this listens on a connection of its own, read on the GUI thread when its socket has
// something to read, never by asking the tables.
//
// Announcements are passed on in batches, at most one per `kQuietMs`: the first at once, the
// ones that come while a batch was just passed on together after the rest of that time. Rows
// this desk wrote itself are left out (its windows already follow their own changes), as are
// tables and rows that mean nothing to the program.
//
// When the server stops answering, this says so once (`lost`), the school refuses writes with
// the reason, and a connection is tried again every `retryMs` without ever holding up the
// windows; when one is made, `back` tells every open list to read its rows again, since what
// was announced meanwhile was not heard.
class SchoolChanges : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 100;
    // Above this many rows of one table in a batch, a list reads itself again (keeping its
    // current record) instead of reading each row on its own.
    static constexpr int kRefillAbove = 50;

    enum class State { Idle, Connecting, Listening, Lost };

    explicit SchoolChanges(const Database& database, QObject* parent = nullptr);
    ~SchoolChanges() override;

    // Starts listening; nothing on a school file.
    void start();
    State state() const { return state_; }

    // How long to wait before trying again after the server went away (2 s unless set).
    void setRetryInterval(int milliseconds) { retryMs_ = milliseconds; }

    // The reason writes are refused while the server does not answer.
    static QString awayReason();

Q_SIGNALS:
    void rowsChanged(const ChangedRows& rows);
    void lost();
    void back();

private:
    void connectNow();
    void poll();
    void watch(int polling);
    void listen();
    void read();
    void hear(const char* payload);
    void flush();
    void drop();
    void failed();

    const Database& database_;
    QString connection_;
    State state_ = State::Idle;
    pg_conn* link_ = nullptr;
    int socket_ = -1;
    std::unique_ptr<QSocketNotifier> reading_;
    std::unique_ptr<QSocketNotifier> writing_;
    QTimer giveUp_;
    QTimer retry_;
    int retryMs_ = 2000;
    QSet<QString> tables_;
    ChangedRows pending_;
    QTimer flush_;
    QElapsedTimer sinceFlush_;
};
