/*
 * Maps a printer choice held in a QVariant to a position in the installed printer list, or to
 * none.
 */
#include "printing/PrinterSelection.h"

#include <QMetaType>
#include <cmath>

namespace {

// Every integer and floating type counts, so a choice of 1.0 is read like 1.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<int> PrinterSelection::find(const QVariant& choice,
                                          const QList<InstalledPrinter>& printers) {
    if (isNumber(choice)) {
        const double n = choice.toDouble();
        // With three printers, 2 gives 2, while 2.5 and 3 give none; an empty list gives none for
        // any number, as its last position is -1.
        if (n != std::floor(n) || n < 0 || n > printers.size() - 1) {
            return std::nullopt;
        }
        return static_cast<int>(n);
    }
    if (choice.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString wanted = choice.toString().trimmed();
    // An empty choice must not pick the first printer that happens to have no port.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (int i = 0; i < printers.size(); ++i) {
        const InstalledPrinter& p = printers.at(i);
        // Printers are tried in list order, and the first whose device name or port matches is
        // taken.
        if (p.deviceName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0 ||
            p.port.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return std::nullopt;
}
