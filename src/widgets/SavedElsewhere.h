#pragma once

#include <QString>
#include <QStringList>

#include "store/RowUpdate.h"

namespace SavedElsewhere {

// "This customer was changed at another desk since you opened it: Telephone. Your changes were
// not saved.\n\nStored now:\nTelephone: 555-1000"
inline QString changedAndStored(const QString& record, const RowUpdate::Result& result,
                                const QStringList& captions) {
    QStringList names;
    QStringList values;
    for (int k = 0; k < result.columns.size(); ++k) {
        const QString& caption = captions.value(result.columns[k]);
        names << caption;
        values << caption + QStringLiteral(": ") + result.storedNow.value(k).toString();
    }
    return record +
           QStringLiteral(" was changed at another desk since you opened it: %1. Your changes "
                          "were not saved.\n\nStored now:\n%2")
               .arg(names.join(QStringLiteral(", ")), values.join(QLatin1Char('\n')));
}

}  // namespace SavedElsewhere

// What a record window says when its save met a change made at another desk: the fields changed
// elsewhere by their captions, what they hold now, and that what was typed is kept for a second
// Save made on purpose. `record` starts the sentence ("This customer").
inline QString changedElsewhereMessage(const QString& record, const RowUpdate::Result& result,
                                       const QStringList& captions) {
    return SavedElsewhere::changedAndStored(record, result, captions) +
           QStringLiteral("\n\nWhat you typed is still here; Save again to store it over these.");
}

// The same for a window that stores each pick as it is made: there is no Save to press again,
// so the window shows what is stored now, and picking again stores the user's choice over it.
inline QString changedElsewherePickMessage(const QString& record, const RowUpdate::Result& result,
                                           const QStringList& captions) {
    return SavedElsewhere::changedAndStored(record, result, captions) +
           QStringLiteral("\n\nThe window now shows what is stored; pick again to store your "
                          "choice over it.");
}
