#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/Choice.h"
#include "store/RowUpdate.h"

class Db;

// The emergency plan: the texts of the dive-emergency organisation's areas (table
// emergency_dan) and of the radio, hyperbaric-chamber and other entries (table emergency). The
// rows come with the database; only their texts change. Database failures throw DbError.
class EmergencyStore {
public:
    // The kinds of entry of table emergency, as stored in its type column (any letter case).
    static constexpr const char* kRadio = "radio";
    static constexpr const char* kHyperbaric = "hyperbaric";
    static constexpr const char* kOther = "other";

    explicit EmergencyStore(Db& db) : db_(db) {}

    // The areas in stored order: name and id.
    std::vector<Choice> areas();
    // An area's text (empty when it has none); nullopt when the area is not there.
    std::optional<QString> areaText(qint64 areaId);
    // The text of the entry of that kind (empty when it has none); nullopt when there is no
    // row of that kind. Of two rows of one kind, the first stored is the entry.
    std::optional<QString> entryText(const char* kind);

    // Write a text; false when the row is not there.
    bool saveArea(qint64 areaId, const QString& text);
    bool saveEntry(const char* kind, const QString& text);
    // The same from a window that read `read`: nothing is written over a text another desk
    // changed since (ChangedElsewhere, with the text stored now), nor to a row gone (Gone).
    RowUpdate::Result saveArea(qint64 areaId, const QString& read, const QString& text);
    RowUpdate::Result saveEntry(const char* kind, const QString& read, const QString& text);

private:
    Db& db_;
};
