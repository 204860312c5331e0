#pragma once

#include <QDate>
#include <QDateTime>

// What today is. Nothing asks the system for the date except through a Clock, so that tests can
// fix the day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};
