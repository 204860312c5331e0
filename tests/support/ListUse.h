#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <stdexcept>
#include <string>

#include "widgets/ReportList.h"

// What a user does to a list before acting on it, by mouse and keyboard as on a screen: click a
// column heading, click a row, press keys. Tests of a window's actions move, sort or refresh its
// lists with these first, then act, and check which record the action reached.
namespace ListUse {

// A click on a column heading (a sortable list sorts; clicked again, it reverses).
inline void clickHeading(QTableView* list, int column) {
    QHeaderView* header = list->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A click on a cell, brought into sight first as the user scrolls to it.
inline void clickCell(QAbstractItemView* list, const QModelIndex& cell) {
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}

inline void clickRow(QTableView* list, int row, int column = 1) {
    clickCell(list, list->model()->index(row, column));
}

// Keys pressed in the list, which has the focus.
inline void press(QWidget* list, Qt::Key key) {
    list->setFocus();
    QTest::keyClick(list, key);
}

inline void press(QWidget* list, std::initializer_list<Qt::Key> keys) {
    for (const Qt::Key key : keys) {
        press(list, key);
    }
}

// The texts of one column, top to bottom as shown; "-" stands for a separator.
inline QStringList column(const ReportList* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->rowCount(); ++i) {
        texts << (list->isSeparator(i) ? QStringLiteral("-") : list->text(i, c));
    }
    return texts;
}

// The shown row whose cell in `c` reads `text`; a readable failure when there is none.
inline int rowOf(const ReportList* list, int c, const QString& text) {
    for (int i = 0; i < list->rowCount(); ++i) {
        if (!list->isSeparator(i) && list->text(i, c) == text) {
            return i;
        }
    }
    throw std::runtime_error("list '" + list->objectName().toStdString() + "' shows no row '" +
                             text.toStdString() + "'");
}

// The text in `c` of the current record's row, or "-" when no record is current.
inline QString current(const ReportList* list, int c) {
    const int row = list->currentRow();
    return row < 0 ? QStringLiteral("-") : list->text(row, c);
}

// The rows highlighted, whole or by a cell, as the user sees them.
inline QList<int> highlighted(const QAbstractItemView* list) {
    QList<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedIndexes()) {
        if (!rows.contains(i.row())) {
            rows << i.row();
        }
    }
    return rows;
}

}  // namespace ListUse
