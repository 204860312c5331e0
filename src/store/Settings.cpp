/*
 * Keeps the program's settings in an INI file through QSettings. Each pair of section and key
 * becomes the single key "section/key", and every value is stored and read as text. Each typed
 * getter and setter fixes the section, key and default for one setting. Every write is synced at
 * once, so writeProblem, which reads the QSettings status, reports on the latest sync or read.
 */
#include "store/Settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// Section names shared by the getters and setters below.
const QString kSetup = QStringLiteral("Setup");
const QString kLocalized = QStringLiteral("localized");
const QString kTripOptions = QStringLiteral("TripOptions");
const QString kConfiguration = QStringLiteral("Configuration");
}  // namespace

// The file is read from the given path. A missing file holds no values, so every getter returns
// its fallback.
Settings::Settings(const QString& iniPath)
    : store_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

Settings::~Settings() = default;

// Built from the user's configuration folder, a folder named kApplication and a file of that name
// ending in .ini.
QString Settings::userFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/") + QLatin1String(kApplication) + QStringLiteral("/") +
           QLatin1String(kApplication) + QStringLiteral(".ini");
}

QString Settings::filePath() const {
    return store_->fileName();
}

QString Settings::value(const QString& section, const QString& key, const QString& fallback) const {
    return store_->value(section + QLatin1Char('/') + key, fallback).toString();
}

void Settings::setValue(const QString& section, const QString& key, const QString& value) {
    store_->setValue(section + QLatin1Char('/') + key, value);
    // Written at once, so that a crash or a second reader never sees an old value.
    store_->sync();
}

// Any status other than the two named errors also gives an empty text.
QString Settings::writeProblem() const {
    switch (store_->status()) {
        case QSettings::NoError:
            return {};
        case QSettings::AccessError:
            return QStringLiteral("The settings file %1 cannot be written by this account.")
                .arg(store_->fileName());
        case QSettings::FormatError:
            return QStringLiteral("The settings file %1 is not a settings file any more.")
                .arg(store_->fileName());
    }
    return {};
}

// A missing value means tips are shown. Only the text "1" counts as true, so "true" or "yes" turns
// tips off.
bool Settings::showTipsAtStartup() const {
    return value(kSetup, QStringLiteral("Show Tips at Startup"), QStringLiteral("1")) ==
           QLatin1String("1");
}

void Settings::setShowTipsAtStartup(bool show) {
    setValue(kSetup, QStringLiteral("Show Tips at Startup"),
             show ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Settings::bgImage() const {
    return value(kSetup, QStringLiteral("BGImage"));
}

void Settings::setBgImage(const QString& path) {
    setValue(kSetup, QStringLiteral("BGImage"), path);
}

QString Settings::measurement() const {
    return value(kLocalized, QStringLiteral("measurement"), QStringLiteral("metric"));
}

void Settings::setMeasurement(const QString& v) {
    setValue(kLocalized, QStringLiteral("measurement"), v);
}

QString Settings::defaultTanks() const {
    return value(kTripOptions, QStringLiteral("DefaultTanks"), QStringLiteral("2"));
}

void Settings::setDefaultTanks(const QString& v) {
    setValue(kTripOptions, QStringLiteral("DefaultTanks"), v);
}

QString Settings::defaultType() const {
    return value(kTripOptions, QStringLiteral("DefaultType"), QStringLiteral("Student"));
}

void Settings::setDefaultType(const QString& v) {
    setValue(kTripOptions, QStringLiteral("DefaultType"), v);
}

// There is no fallback: an empty text means no school server has been set.
QString Settings::schoolServer() const {
    return value(QStringLiteral("SchoolServer"), QStringLiteral("Connection"));
}

void Settings::setSchoolServer(const QString& connection) {
    setValue(QStringLiteral("SchoolServer"), QStringLiteral("Connection"), connection);
}

QString Settings::printColour() const {
    return value(kTripOptions, QStringLiteral("PrintColour"), QStringLiteral("Yes"));
}

void Settings::setPrintColour(const QString& v) {
    setValue(kTripOptions, QStringLiteral("PrintColour"), v);
}

// Any Configuration key reads as "False" when it is absent or empty, so callers compare texts
// rather than test for a missing key.
QString Settings::readConfigSetting(const QString& key) const {
    const QString v = value(kConfiguration, key);
    return v.isEmpty() ? QStringLiteral("False") : v;
}
