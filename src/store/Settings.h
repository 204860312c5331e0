#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store: text values by section and key, kept in an INI file. The program
// uses the file in the user's configuration folder; tests give each test its own file.
class Settings {
public:
    static constexpr auto kApplication = "Zudezod Uvozuza Razuriru";

    explicit Settings(const QString& iniPath);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The settings file in this user's configuration folder.
    static QString userFilePath();

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Why the last values could not be written to the file; empty when they were.
    QString writeProblem() const;
    QString filePath() const;

    // Every key the program reads, with its default when absent.
    bool showTipsAtStartup() const;  // "Setup" / "Show Tips at Startup", default "1"
    void setShowTipsAtStartup(bool show);
    QString bgImage() const;  // "Setup" / "BGImage", default empty (built-in picture)
    void setBgImage(const QString& path);
    QString measurement() const;  // "localized" / "measurement", default "metric"
    void setMeasurement(const QString& value);
    bool isImperial() const { return measurement() != QLatin1String("metric"); }
    QString defaultTanks() const;  // "TripOptions" / "DefaultTanks", default "2"
    void setDefaultTanks(const QString& value);
    QString defaultType() const;  // "TripOptions" / "DefaultType", default "Student"
    void setDefaultType(const QString& value);
    // "SchoolServer" / "Connection": the libpq connection of the school server this desk uses,
    // empty for the school file. Never holds a password (libpq's ~/.pgpass keeps those).
    QString schoolServer() const;
    void setSchoolServer(const QString& connection);
    QString printColour() const;  // "TripOptions" / "PrintColour", default "Yes"
    void setPrintColour(const QString& value);

    // A value of section "Configuration"; absent or empty reads as "False".
    QString readConfigSetting(const QString& key) const;

private:
    std::unique_ptr<QSettings> store_;
};
