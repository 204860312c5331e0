#pragma once

#include <QComboBox>
#include <QVariant>
#include <vector>

#include "store/Choice.h"

// Drop-down lists whose entries stand for records: the record id rides as the entry's data.
namespace PickLists {

inline QVariant idData(qint64 id) {
    return QVariant::fromValue(static_cast<qlonglong>(id));
}

// The entry that stands for the record, or -1.
inline int indexOfId(const QComboBox* combo, qint64 id) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == id) {
            return i;
        }
    }
    return -1;
}

// The record of the chosen entry; -1 when nothing is chosen or a placeholder is.
inline qint64 currentId(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toLongLong();
}

// Fills the list and chooses its first entry; with no record the list holds the placeholder
// alone (standing for -1), or nothing when there is no placeholder. Sends no signals.
inline void fill(QComboBox* combo, const std::vector<Choice>& choices,
                 const QString& placeholder = {}) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const Choice& c : choices) {
        combo->addItem(c.text, idData(c.value));
    }
    if (choices.empty() && !placeholder.isEmpty()) {
        combo->addItem(placeholder, idData(-1));
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// Chooses the stored text. A stored value that the list does not offer (in exactly that
// spelling) is put at the top of the list, so that saving the record keeps it rather than
// silently putting another entry in its place. Sends no signals.
inline void selectKeepingUnlisted(QComboBox* combo, const QString& stored) {
    const QSignalBlocker quiet(combo);
    const int index = combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->insertItem(0, stored);
    combo->setCurrentIndex(0);
}

}  // namespace PickLists
