#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "dives/TripTypeStore.h"

class QComboBox;
class QWidget;
class Workspace;

// The trip-type list of the windows that show one trip (the roster, dive logging).
namespace TripTypeList {

// Fills the list with the types in their order, keeping `keep` selected (without a signal)
// while it is listed; true when it is.
bool fill(QComboBox* list, const std::vector<TripType>& types, qint64 keep);

// Reads the types again and fills the list, keeping the type it shows. Nothing when the read
// failed (the user has been told); else whether the type shown is still listed.
std::optional<bool> refill(Workspace& workspace, QWidget* parent, QComboBox* list);

}  // namespace TripTypeList
