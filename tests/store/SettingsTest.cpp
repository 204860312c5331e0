/*
 * Tests check Settings against an ini file in a temporary folder. They cover the defaults for
 * absent keys, and show that each setter writes at once under its own section and key, so a fresh
 * Settings on the same file reads it. They also check how stored texts are read back: an empty
 * configuration value reads as "False", and only "1" turns tips on. Each test gets its own folder
 * and file, so nothing carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "store/Settings.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before its path is taken here; both go
    // away after each test.
    QString file = dir.filePath(QStringLiteral("settings.ini"));
};

// A new file holds no keys, so each getter falls back to its own default.
TEST_F(SettingsTest, AbsentKeysReadAsTheirDefaults) {
    const Settings s(file);
    EXPECT_TRUE(s.showTipsAtStartup());
    EXPECT_EQ(s.bgImage(), QString());
    EXPECT_EQ(s.measurement(), QStringLiteral("metric"));
    EXPECT_FALSE(s.isImperial());
    EXPECT_EQ(s.defaultTanks(), QStringLiteral("2"));
    EXPECT_EQ(s.defaultType(), QStringLiteral("Student"));
    EXPECT_EQ(s.printColour(), QStringLiteral("Yes"));
    // Absent, "Hide Out" reads "False", the same as a stored empty value in the test below.
    EXPECT_EQ(s.readConfigSetting(QStringLiteral("Hide Out")), QStringLiteral("False"));
}

TEST_F(SettingsTest, ValuesAreWrittenAtOnceUnderTheirSectionsAndKeys) {
    {
        Settings s(file);
        s.setShowTipsAtStartup(false);
        s.setBgImage(QStringLiteral("/pictures/reef.jpg"));
        s.setMeasurement(QStringLiteral("imperial"));
        s.setDefaultTanks(QStringLiteral("3"));
        s.setDefaultType(QStringLiteral("Fun Diver"));
        s.setPrintColour(QStringLiteral("No"));
        // A second reader of the same file sees the value before the writer goes away.
        EXPECT_FALSE(Settings(file).showTipsAtStartup());
    }
    const Settings s(file);
    // The raw stored forms: the tips flag as "0", measurement under "localized", and trip defaults
    // under "TripOptions".
    EXPECT_EQ(s.value(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup")),
              QStringLiteral("0"));
    EXPECT_EQ(s.value(QStringLiteral("Setup"), QStringLiteral("BGImage")),
              QStringLiteral("/pictures/reef.jpg"));
    EXPECT_EQ(s.value(QStringLiteral("localized"), QStringLiteral("measurement")),
              QStringLiteral("imperial"));
    EXPECT_TRUE(s.isImperial());
    EXPECT_EQ(s.value(QStringLiteral("TripOptions"), QStringLiteral("DefaultTanks")),
              QStringLiteral("3"));
    EXPECT_EQ(s.value(QStringLiteral("TripOptions"), QStringLiteral("DefaultType")),
              QStringLiteral("Fun Diver"));
    EXPECT_EQ(s.value(QStringLiteral("TripOptions"), QStringLiteral("PrintColour")),
              QStringLiteral("No"));
}

TEST_F(SettingsTest, ReadConfigSettingReadsEmptyAsFalse) {
    Settings s(file);
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {{"", "False"}, {"True", "True"}, {"False", "False"}, {"-1", "-1"}};
    for (const auto& c : cases) {
        s.setValue(QStringLiteral("Configuration"), QStringLiteral("Hide Out"),
                   QLatin1String(c.stored));
        EXPECT_EQ(s.readConfigSetting(QStringLiteral("Hide Out")), QLatin1String(c.read))
            << c.stored;
    }
}

TEST_F(SettingsTest, OnlyTheWordOneTurnsTipsOn) {
    Settings s(file);
    // "yes" and "2" read as off just like "0" and empty, so the check is for the exact text "1".
    for (const char* v : {"0", "", "yes", "2"}) {
        s.setValue(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup"),
                   QLatin1String(v));
        EXPECT_FALSE(s.showTipsAtStartup()) << v;
    }
    s.setValue(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup"),
               QStringLiteral("1"));
    EXPECT_TRUE(s.showTipsAtStartup());
}

}  // namespace
