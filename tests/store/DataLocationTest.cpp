/*
 * Checks how DataLocation::choose picks the database folder: the program's own folder is used only
 * when it exists, can be written and is not an installed layout; otherwise the separate data
 * folder is returned with a reason. The test builds each folder layout in a temporary root and
 * feeds a stubbed writability check so results do not depend on the account running it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "store/DataLocation.h"

namespace {

TEST(DataLocation, TheDatabaseStaysBesideTheProgramOnlyWhereItCanBeWritten) {
    QTemporaryDir root;
    const QString copied = root.filePath(QStringLiteral("copied"));
    const QString locked = root.filePath(QStringLiteral("locked"));
    // Never created, so it stands for a program folder that has disappeared.
    const QString missing = root.filePath(QStringLiteral("missing"));
    QDir().mkpath(copied);
    QDir().mkpath(locked);
    // An installed program: a bin folder with the program's share folder beside it.
    const QString installed = root.filePath(QStringLiteral("prefix/bin"));
    QDir().mkpath(installed);
    QDir().mkpath(root.filePath(QStringLiteral("prefix/share/vevudivize")));
    // Only a path; the test never creates it, yet expects choose to return it unchanged as the
    // fallback.
    const QString data = root.filePath(QStringLiteral("data/vevudivize"));
    // The superuser may write everywhere, so the folder's permissions are given by the test.
    const auto writable = [&](const QString& folder) {
        // Only the locked folder is refused outright; every other folder goes through the real
        // check, so the missing one also fails it.
        return folder != locked && DataLocation::isWritableFolder(folder);
    };
    // Each case gives the folder passed in, the folder and flag expected back, and text the reason
    // must contain.
    const struct {
        const char* what;
        QString programFolder;
        QString expected;
        bool besideProgram;
        const char* reasonSays;
    } cases[] = {
        {"a copied program folder", copied, copied, true, ""},
        {"a folder this account may not write", locked, data, false, "may not write"},
        {"a folder that is gone", missing, data, false, "does not exist"},
        {"an installed program, even in a writable prefix", installed, data, false, "installed"},
    };
    for (const auto& c : cases) {
        const DataLocation::Choice choice = DataLocation::choose(c.programFolder, data, writable);
        // Streaming the case name labels any failure with the case that caused it.
        EXPECT_EQ(choice.folder, c.expected) << c.what;
        EXPECT_EQ(choice.besideProgram, c.besideProgram) << c.what;
        EXPECT_TRUE(choice.reason.contains(QLatin1String(c.reasonSays))) << c.what;
    }
    // The same bin-beside-share layout must also satisfy isInstalled directly.
    EXPECT_TRUE(DataLocation::isInstalled(installed));
    EXPECT_FALSE(DataLocation::isInstalled(copied));
    EXPECT_FALSE(DataLocation::isWritableFolder(missing));
    // Only the last path segment is checked.
    EXPECT_TRUE(DataLocation::userDataFolder().endsWith(QStringLiteral("/vevudivize")));
}

}  // namespace
