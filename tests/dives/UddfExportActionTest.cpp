/*
 * Checks the message the UDDF export action shows, and whether it writes the file, when some dives
 * of a customer's log lack the times the format needs. Each case builds a fresh world with one
 * customer whose dives are numbered complete first, then incomplete, presets the path the save
 * prompt returns, runs the export and compares the last message and the file's existence.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "dives/UddfExportAction.h"
#include "store/Db.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"

// What the school is told when dives of a log cannot go into the file: which ones, so that it
// can complete them in the dive log.
namespace {

TEST(UddfExportAction, DivesLeftOutOfTheFileAreNamed) {
    const struct {
        const char* name;
        int complete;    // dives logged in full
        int incomplete;  // dives logged without times (dive numbers after the complete ones)
        Messages::Icon icon;
        QString text;  // %1: the file
        bool written;
    } cases[] = {
        {"one of two", 1, 1, Messages::Icon::Information,
         QStringLiteral("The dive log of Ana Kim was exported to %1: 1 dive.\n\nLeft out, as a "
                        "UDDF file needs the date, time in, time out and maximum depth of every "
                        "dive: 02/01/2026 dive 2."),
         true},
        {"all", 0, 2, Messages::Icon::Warning,
         QStringLiteral("The dive log of Ana Kim was not exported, as a UDDF file needs the "
                        "date, time in, time out and maximum depth of every dive. Missing for: "
                        "02/01/2026 dive 1, 02/01/2026 dive 2."),
         false},
        {"more than ten", 1, 12, Messages::Icon::Information,
         QStringLiteral("The dive log of Ana Kim was exported to %1: 1 dive.\n\nLeft out, as a "
                        "UDDF file needs the date, time in, time out and maximum depth of every "
                        "dive: 02/01/2026 dive 2, 02/01/2026 dive 3, 02/01/2026 dive 4, "
                        "02/01/2026 dive 5, 02/01/2026 dive 6, 02/01/2026 dive 7, 02/01/2026 "
                        "dive 8, 02/01/2026 dive 9, 02/01/2026 dive 10, 02/01/2026 dive 11 and 2 "
                        "more."),
         true},
        {"none left out", 2, 0, Messages::Icon::Information,
         QStringLiteral("The dive log of Ana Kim was exported to %1: 2 dives."), true},
    };
    // SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, so no dive or file from an earlier case is seen.
        TestWorld world;
        qint64 ana = -1;
        {
            Db db = world.database().open();
            SchoolRows rows(db);
            ana = rows.customer();
            // With no complete dives the first dive is logged with empty time in and out, so dive
            // 1 is incomplete too, as the "all" case expects.
            const auto first =
                c.complete > 0
                    ? rows.loggedDive({.customer = ana})
                    : rows.loggedDive({.customer = ana, .timeIn = QString(), .timeOut = QString()});
            // Dives 2 up to complete plus incomplete go on the first dive's entry; numbers up to
            // complete get 11:00 to 11:40 and depth 12, the rest no times, so in "one of two" only
            // dive 2 lacks them.
            for (int n = 2; n <= c.complete + c.incomplete; ++n) {
                if (n <= c.complete) {
                    rows.logAnotherDive(first.entry, n, QStringLiteral("11:00"),
                                        QStringLiteral("11:40"), 12);
                } else {
                    rows.logAnotherDive(first.entry, n, {}, {}, 12);
                }
            }
        }
        const QString file = world.path(QStringLiteral("ana.uddf"));
        // The save prompt will return this path without asking.
        world.files.choose(file);
        exportDiveLogUddf(world.workspace(), &world.area(), UddfExport::Whose::Customer, ana,
                          QStringLiteral("Ana Kim"));
        ASSERT_NE(world.messages.last(), nullptr);
        EXPECT_EQ(world.messages.last()->icon, c.icon);
        // %1 is filled only where the file is written; a refused export names no file. With twelve
        // left out, ten are named and the rest counted as "and 2 more".
        EXPECT_EQ(world.messages.last()->text, c.written ? c.text.arg(file) : c.text);
        // The file must exist exactly when the export reports writing it.
        EXPECT_EQ(QFile::exists(file), c.written);
    }
}

}  // namespace
