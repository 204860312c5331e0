/*
 * Fills a trip-type combo box from TripTypeStore rows through PickLists, keeping the current
 * selection where it can. refill reads the types on a newly opened connection and hands them to
 * fill.
 */
#include "dives/TripTypeList.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/Attempt.h"
#include "shell/Workspace.h"
#include "store/Choice.h"
#include "store/Db.h"
#include "widgets/PickLists.h"

namespace TripTypeList {

bool fill(QComboBox* list, const std::vector<TripType>& types, qint64 keep) {
    std::vector<Choice> choices;
    choices.reserve(types.size());
    for (const TripType& t : types) {
        choices.push_back({t.type, t.id});
    }
    PickLists::fill(list, choices);
    // A negative keep skips the lookup and selects nothing. An id no longer listed leaves the list
    // as PickLists::fill left it.
    const int at = keep < 0 ? -1 : PickLists::indexOfId(list, keep);
    if (at >= 0) {
        // Blocked so that restoring the selection emits no change, as if the user had picked it.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(at);
    }
    return at >= 0;
}

std::optional<bool> refill(Workspace& workspace, QWidget* parent, QComboBox* list) {
    std::vector<TripType> types;
    // On failure, attempt has shown the message and the list is left as it was.
    if (!attempt(workspace.services().messages, parent,
                 QStringLiteral("The trip types could not be read from the database."), [&] {
                     Db db = workspace.database().open();
                     types = TripTypeStore(db).types();
                 })) {
        return std::nullopt;
    }
    return fill(list, types, PickLists::currentId(list));
}

}  // namespace TripTypeList
