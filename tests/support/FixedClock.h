#pragma once

#include "store/Clock.h"

// A clock that always says the same moment, until a test moves it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(10, 0)))
        : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void setToday(const QDate& date) { now_ = QDateTime(date, now_.time()); }

private:
    QDateTime now_;
};
