#include "customers/CustomerPrintout.h"

#include "imaging/PictureFit.h"
#include "printing/PrintCanvas.h"
#include "store/Dates.h"

namespace CustomerPrintout {

namespace {

constexpr double kLeft = 500;
constexpr double kRuleEnd = 10500;
constexpr double kPhotoLeft = 8000;
constexpr double kPhotoTop = 2400;

// Prints line by line down the page, as a printer's current position moves.
class Page {
public:
    explicit Page(PrintCanvas& canvas) : canvas_(canvas) {}

    double y() const { return y_; }
    void down(double twips) { y_ += twips; }
    void newLine() { y_ += canvas_.textHeight(QStringLiteral("X")); }
    void centred(const QString& text) {
        const double width = canvas_.metrics().printableWidth;
        canvas_.printText((width - canvas_.textWidth(text)) / 2, y_, text);
        newLine();
    }
    // A label at the left margin and its value at column 30, then the next line.
    void detail(const QString& label, const QString& value) {
        canvas_.printText(kLeft, y_, label);
        canvas_.printText(columnX(canvas_, 30), y_, value);
        newLine();
    }
    // A field of several lines: the first beside the label, the others under it.
    void details(const QString& label, const QString& value) {
        const QStringList all = lines(value);
        for (qsizetype i = 0; i < all.size(); ++i) {
            detail(i == 0 ? label : QStringLiteral(" "), all[i]);
        }
    }
    void rule() { canvas_.drawLine(kLeft, y_, kRuleEnd, y_, Qt::black); }

private:
    PrintCanvas& canvas_;
    double y_ = 0;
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
    Page page(canvas);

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

    if (sheet.withCourses && !sheet.courses.empty()) {
        page.newLine();
        page.newLine();
        canvas.setFontBold(true);
        canvas.printText(kLeft, page.y(), QStringLiteral("Courses Completed"));
        page.newLine();
        canvas.setFontBold(false);
        canvas.setFontSize(10);
        page.down(100);
        page.rule();
        page.down(100);
        canvas.printText(kLeft, page.y(), QStringLiteral("Course Name"));
        canvas.printText(columnX(canvas, 50), page.y(), QStringLiteral("Instructor"));
        canvas.printText(columnX(canvas, 100), page.y(), QStringLiteral("Date Signed Off"));
        page.newLine();
        page.down(100);
        page.rule();
        page.down(200);
        for (const PrintedCourse& c : sheet.courses) {
            canvas.printText(kLeft, page.y(),
                             c.courseName + QStringLiteral(" (") + c.agency + QLatin1Char(')'));
            canvas.printText(columnX(canvas, 50), page.y(),
                             c.instructor + QStringLiteral(" (") + c.agencyNo + QLatin1Char(')'));
            canvas.printText(columnX(canvas, 100), page.y(), Dates::showDate(c.dateSignedOff));
            page.newLine();
        }
        page.down(100);
        page.rule();
        page.down(100);
    }

    if (!sheet.photo.isNull()) {
        const QSizeF fitted = PictureFit::fitToFrame(
            QSizeF(sheet.photo.size()),
            QSizeF(PictureFit::kPrintedPhotoWidth, PictureFit::kPrintedPhotoHeight));
        canvas.drawImage(kPhotoLeft, kPhotoTop, fitted.width(), fitted.height(), sheet.photo);
    }
    canvas.endDocument();
}

}  // namespace CustomerPrintout
