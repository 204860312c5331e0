#pragma once

#include <QList>
#include <QVariant>
#include <optional>

#include "printing/PrintCanvas.h"

// Which installed printer a report's printer choice names: a number is a position in the list,
// a text is a device name or a port (trimmed, in any case). Anything else names none, and the
// current printer stays.
class PrinterSelection {
public:
    static std::optional<int> find(const QVariant& choice, const QList<InstalledPrinter>& printers);
};
