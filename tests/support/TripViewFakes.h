#pragma once

#include <QStringList>
#include <QWidget>

#include "shell/HandOffs.h"

// Stands in for the trip roster: counts the reloads it is asked for and keeps the trip it is
// asked to show.
class StandInRoster : public QWidget, public RosterHandOff, public TripViewHandOff {
public:
    StandInRoster() { setObjectName(QStringLiteral("frmTripList")); }
    qint64 currentDiveId() const override { return -1; }
    double defaultTanks() const override { return 2; }
    QString defaultRole() const override { return QStringLiteral("Student"); }
    void popParticipantList(bool) override {}
    void showTrip(const QString& dateKey, const QString& time, qint64 tripTypeId) override {
        shown << dateKey + QLatin1Char('|') + time + QLatin1Char('|') + QString::number(tripTypeId);
    }
    void reloadTrip() override { ++tripReloads; }
    void reloadTripTypes() override { ++typeReloads; }
    QStringList shown;
    int tripReloads = 0;
    int typeReloads = 0;
};

// Stands in for dive logging, the same way.
class StandInDiveLog : public QWidget, public DiveLogHandOff, public TripViewHandOff {
public:
    StandInDiveLog() { setObjectName(QStringLiteral("frmDiveLogging")); }
    void showDive(const QString& dateKey, const QString& time, qint64 tripTypeId,
                  int diveNumber) override {
        shown << dateKey + QLatin1Char('|') + time + QLatin1Char('|') +
                     QString::number(tripTypeId) + QLatin1Char('|') + QString::number(diveNumber);
    }
    void reloadTrip() override { ++tripReloads; }
    void reloadTripTypes() override { ++typeReloads; }
    QStringList shown;
    int tripReloads = 0;
    int typeReloads = 0;
};
