/*
 * Tests PrinterSelection::find, which turns a QVariant choice into an index in the
 * installed-printer list, or nullopt. A whole number, integer or real, is a position that must be
 * in range. Text is trimmed and matched without case against a device name or a port, and other
 * kinds of value never match.
 */
#include <gtest/gtest.h>

#include "printing/PrinterSelection.h"

namespace {

TEST(PrinterSelection, FindsByPositionDeviceNameOrPort) {
    // The third printer has no port, so the empty-text case would match it if empty ports were
    // compared.
    const QList<InstalledPrinter> printers{
        {QStringLiteral("Office Laser"), QStringLiteral("LPT1:")},
        {QStringLiteral("Label Printer"), QStringLiteral("USB001")},
        {QStringLiteral("Back Room"), QString()},
    };
    const struct {
        const char* what;
        QVariant choice;
        std::optional<int> expected;
    } cases[] = {
        {"first by number", QVariant(0), 0},
        {"last by number", QVariant(2), 2},
        {"number past the end", QVariant(3), std::nullopt},
        {"negative number", QVariant(-1), std::nullopt},
        {"whole real number", QVariant(1.0), 1},
        {"fractional number", QVariant(1.5), std::nullopt},
        {"device name", QVariant(QStringLiteral("Label Printer")), 1},
        {"device name in other case, with blanks", QVariant(QStringLiteral("  office LASER ")), 0},
        {"port", QVariant(QStringLiteral("usb001")), 1},
        {"no match", QVariant(QStringLiteral("Garage")), std::nullopt},
        {"empty text does not match an empty port", QVariant(QString()), std::nullopt},
        {"a number as text is a name", QVariant(QStringLiteral("1")), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
        {"truth value", QVariant(true), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text "1" must not be read as position 1, and a bool must not be read as a number.
        EXPECT_EQ(PrinterSelection::find(c.choice, printers), c.expected);
    }
}

// With no printers installed, neither a position nor a name can match.
TEST(PrinterSelection, NoPrintersNoChoice) {
    EXPECT_EQ(PrinterSelection::find(QVariant(0), {}), std::nullopt);
    EXPECT_EQ(PrinterSelection::find(QVariant(QStringLiteral("x")), {}), std::nullopt);
}

}  // namespace
