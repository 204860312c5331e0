#include "customers/CustomerPrintout.h"

#include <algorithm>

#include "imaging/PictureFit.h"
#include "printing/PrintCanvas.h"
#include "store/Dates.h"

namespace CustomerPrintout {

namespace {

constexpr double kLeft = 500;
constexpr double kRuleEnd = 10500;
constexpr double kPhotoLeft = 8000;
constexpr double kPhotoTop = 2400;
// Where a page after the first starts, and how far above the printable bottom a page ends.
constexpr double kTopOfPage = 500;
constexpr double kBottomMargin = 500;
// Room kept between a column's text and the next column.
constexpr double kGap = 150;
// Room kept at the right of a text, for the overhang of a last letter such as "f".
constexpr double kOverhang = 60;

// The longest start of `text` that fits `width`, with "..." when it had to be cut.
QString fitted(const PrintCanvas& canvas, const QString& text, double width) {
    if (canvas.textWidth(text) <= width) {
        return text;
    }
    const QString ellipsis = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && canvas.textWidth(cut + ellipsis) > width) {
        cut.chop(1);
    }
    return cut + ellipsis;
}

// Prints line by line down the pages, as a printer's current position moves: a line that would
// pass the bottom margin goes to the top of a new page.
class Page {
public:
    Page(PrintCanvas& canvas, double photoBottom)
        : canvas_(canvas),
          bottom_(canvas.metrics().printableHeight - kBottomMargin),
          right_(std::min(kRuleEnd, canvas.metrics().printableWidth - kOverhang)),
          photoBottom_(photoBottom) {}

    double y() const { return y_; }
    double right() const { return right_; }
    double lineHeight() const { return canvas_.textHeight(QStringLiteral("X")); }
    void down(double twips) { y_ += twips; }
    void newLine() { y_ += lineHeight(); }
    // Starts a new page unless `height` fits above the bottom margin.
    void room(double height) {
        if (y_ + height > bottom_ && y_ > kTopOfPage) {
            canvas_.newPage();
            y_ = kTopOfPage;
            ++page_;
        }
    }
    void centred(const QString& text) {
        room(lineHeight());
        const double width = canvas_.metrics().printableWidth;
        const QString shown = fitted(canvas_, text, width);
        canvas_.printText((width - canvas_.textWidth(shown)) / 2, y_, shown);
        newLine();
    }
    // A label at the left margin and its value at column 30, wrapped at the words to stay left
    // of the photograph and the rules.
    void detail(const QString& label, const QString& value) {
        const double x = columnX(canvas_, 30);
        QStringList words = value.split(QLatin1Char(' '));
        QString line;
        QString labelLeft = label;
        const auto put = [&](const QString& text) {
            room(lineHeight());
            canvas_.printText(kLeft, y_, labelLeft);
            canvas_.printText(x, y_, fitted(canvas_, text, edge() - x));
            labelLeft = QStringLiteral(" ");
            newLine();
        };
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString candidate = i == 0 ? words[i] : line + QLatin1Char(' ') + words[i];
            if (i > 0 && canvas_.textWidth(candidate) > edge() - x) {
                put(line);
                line = words[i];
            } else {
                line = candidate;
            }
        }
        put(line);
    }
    // A field of several lines: the first beside the label, the others under it.
    void details(const QString& label, const QString& value) {
        const QStringList all = lines(value);
        for (qsizetype i = 0; i < all.size(); ++i) {
            detail(i == 0 ? label : QStringLiteral(" "), all[i]);
        }
    }
    void rule() { canvas_.drawLine(kLeft, y_, right_, y_, Qt::black); }

private:
    // The right edge of the details on this line: left of the photograph beside it.
    double edge() const {
        if (page_ == 1 && y_ < photoBottom_) {
            return kPhotoLeft - kGap;
        }
        return right_;
    }

    PrintCanvas& canvas_;
    double y_ = 0;
    int page_ = 1;
    double bottom_;
    double right_;
    double photoBottom_;
};

}  // namespace

QStringList lines(const QString& text) {
    QStringList pieces = text.split(QLatin1Char('\n'));
    for (QString& piece : pieces) {
        if (piece.endsWith(QLatin1Char('\r'))) {
            piece.back() = QLatin1Char(' ');
        }
    }
    return pieces;
}

double columnX(const PrintCanvas& canvas, int column) {
    // A column is as wide as the font's average character, which printers take to be the width
    // of a small "x".
    return (column - 1) * canvas.textWidth(QStringLiteral("x"));
}

void print(PrintCanvas& canvas, const CustomerSheet& sheet) {
    canvas.beginDocument();

    // The photograph stands at the top right of the first page.
    double photoBottom = 0;
    if (!sheet.photo.isNull()) {
        const QSizeF size = PictureFit::fitToFrame(
            QSizeF(sheet.photo.size()),
            QSizeF(PictureFit::kPrintedPhotoWidth, PictureFit::kPrintedPhotoHeight));
        canvas.drawImage(kPhotoLeft, kPhotoTop, size.width(), size.height(), sheet.photo);
        photoBottom = kPhotoTop + size.height();
    }
    Page page(canvas, photoBottom);

    canvas.setFontName(QStringLiteral("Arial"));
    canvas.setFontSize(18);
    canvas.setFontBold(true);
    page.down(500);
    page.centred(QStringLiteral("Customer Diving Record for:"));
    page.centred(sheet.firstName + QLatin1Char(' ') + sheet.lastName);
    page.down(1400);
    canvas.setFontBold(false);

    canvas.setFontSize(10);
    page.detail(QStringLiteral("Name:"), sheet.firstName + QLatin1Char(' ') + sheet.lastName);
    page.newLine();
    page.detail(QStringLiteral("Date of Birth:"), sheet.dateOfBirth);
    page.newLine();
    page.details(QStringLiteral("Address:"), sheet.address);
    page.newLine();
    page.detail(QStringLiteral("Country:"), sheet.country);
    page.newLine();
    page.detail(QStringLiteral("Telephone:"), sheet.telephone);
    page.newLine();
    page.detail(QStringLiteral("Email:"), sheet.email);
    page.newLine();
    page.detail(QStringLiteral("Medical:"), sheet.medical);
    page.newLine();
    page.detail(QStringLiteral("Insurance:"), sheet.insurance);
    page.newLine();
    page.details(QStringLiteral("Comments:"), sheet.comments);

    if (sheet.withCourses) {
        const double line = page.lineHeight();
        page.newLine();
        page.newLine();
        // The heading, its rules and the column headings never stand alone at the bottom of a
        // page: they go over with the first course.
        page.room(line + 100 + 100 + line + 100 + 200 + line);
        canvas.setFontBold(true);
        canvas.printText(kLeft, page.y(), QStringLiteral("Courses Completed"));
        page.newLine();
        canvas.setFontBold(false);
        canvas.setFontSize(10);
        page.down(100);
        page.rule();
        page.down(100);

        // The last column ends at the rules; the others are cut to end before the next one.
        const QString dateHeading = QStringLiteral("Date Signed Off");
        double dateWidth = canvas.textWidth(dateHeading);
        for (const PrintedCourse& c : sheet.courses) {
            dateWidth = std::max(dateWidth, canvas.textWidth(Dates::showDate(c.dateSignedOff)));
        }
        const double instructorX = columnX(canvas, 50);
        const double dateX =
            std::max(instructorX + kGap, std::min(columnX(canvas, 100), page.right() - dateWidth));
        const double courseWidth = instructorX - kGap - kLeft;
        const double instructorWidth = dateX - kGap - instructorX;

        canvas.printText(kLeft, page.y(), fitted(canvas, QStringLiteral("Course Name"), courseWidth));
        canvas.printText(instructorX, page.y(),
                         fitted(canvas, QStringLiteral("Instructor"), instructorWidth));
        canvas.printText(dateX, page.y(), dateHeading);
        page.newLine();
        page.down(100);
        page.rule();
        page.down(200);
        for (const PrintedCourse& c : sheet.courses) {
            page.room(line);
            canvas.printText(
                kLeft, page.y(),
                fitted(canvas, c.courseName + QStringLiteral(" (") + c.agency + QLatin1Char(')'),
                       courseWidth));
            canvas.printText(
                instructorX, page.y(),
                fitted(canvas, c.instructor + QStringLiteral(" (") + c.agencyNo + QLatin1Char(')'),
                       instructorWidth));
            canvas.printText(dateX, page.y(), Dates::showDate(c.dateSignedOff));
            page.newLine();
        }
        page.down(100);
        page.room(100);
        page.rule();
        page.down(100);
    }
    canvas.endDocument();
}

}  // namespace CustomerPrintout
