#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "printing/PrintFailureHandler.h"
#include "printing/PrintProgressDisplay.h"
#include "printing/ReportGrid.h"

// "r<row>c<col>": every cell of a test grid says where it is.
inline QString cellText(int row, int col) {
    return QStringLiteral("r%1c%2").arg(row).arg(col);
}

// A grid of named cells. A grid width of 943.3 twips prints as 1000 (with the 56.7 of air the
// printer adds to every column); the grid font is 10 points, which the recording canvas
// measures as 100 twips a character and 200 a line.
inline ReportGrid textGrid(int rows, int cols, double width = 943.3, double height = 400,
                           int fixedRows = 1, int fixedCols = 0) {
    ReportGrid grid(rows, cols, fixedRows, fixedCols);
    grid.setFontName(QStringLiteral("Arial"));
    grid.setFontSize(10);
    for (int c = 0; c < cols; ++c) {
        grid.setColWidth(c, width);
    }
    for (int r = 0; r < rows; ++r) {
        grid.setRowHeight(r, height);
        for (int c = 0; c < cols; ++c) {
            grid.setText(r, c, cellText(r, c));
        }
    }
    return grid;
}

// Answers the engine's failure questions from a script (Abort when it runs out) and keeps them.
class ScriptedFailures final : public PrintFailureHandler {
public:
    Choice unexpectedError(const QString& text) override {
        errors << text;
        if (answers.empty()) {
            return Choice::Abort;
        }
        const Choice c = answers.front();
        answers.pop_front();
        return c;
    }
    void printerProblem(const QString& text) override { problems << text; }

    std::deque<Choice> answers;
    QStringList errors;
    QStringList problems;
};

// Keeps what the engine shows of its progress.
class RecordingProgress final : public PrintProgressDisplay {
public:
    void showProgress(int pages) override {
        shownWith = pages;
        events << QStringLiteral("show %1").arg(pages);
    }
    void setProgress(int page, const QString& label) override {
        events << label;
        if (onPage) {
            onPage(page);
        }
    }
    void hideProgress() override { events << QStringLiteral("hide"); }

    int shownWith = -1;
    QStringList events;
    std::function<void(int)> onPage;
};
