#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Db;
class RowView;

// A trip type as the lists offer it.
struct TripType {
    qint64 id = -1;
    QString type;
    qint64 listorder = 0;
    bool operator==(const TripType&) const = default;
};

// A trip of a type with its number of roster entries, read straight from the engine: the texts
// are the stored UTF-8, valid while the row is handed over.
class TripOfTypeView {
public:
    explicit TripOfTypeView(const RowView& row) : row_(row) {}
    qint64 tripId() const;
    QByteArrayView date() const;  // the date key, yyyymmdd
    QByteArrayView time() const;
    qint64 people() const;

private:
    const RowView& row_;
};

// The same, copied out.
struct TripOfType {
    qint64 tripId = -1;
    QString date;
    QString time;
    qint64 people = 0;
    bool operator==(const TripOfType&) const = default;
};

// The trip types (table trip_types) and the trips that carry them, on the connection of one
// operation. Database failures throw DbError.
class TripTypeStore {
public:
    explicit TripTypeStore(Db& db) : db_(db) {}

    // Every type in the user's order.
    std::vector<TripType> types();

    // The type's trips that have at least one roster entry, newest first, each with its number
    // of entries.
    void trips(qint64 typeId, const std::function<void(const TripOfTypeView&)>& row);
    std::vector<TripOfType> trips(qint64 typeId);

    // A typed name as it is checked and stored: without surrounding blanks, each apostrophe a
    // backtick.
    static QString cleanName(const QString& typed);
    enum class NameProblem { None, TooShort, Taken };
    // Whether a cleaned name may be added: at least three characters, and no other type of that
    // name in any case.
    NameProblem checkName(const QString& name);
    // Adds a type at the end of the order (the first type gets position 1); gives its id.
    qint64 add(const QString& name);

    // Moves a type one place up or down the order and numbers the order 1, 2, 3, ... again;
    // gives the type's new place (0 = first), or nothing when it cannot move that way.
    std::optional<int> move(qint64 typeId, bool up);

    enum class Removal { Deleted, HasTrips, LastType, Missing };
    // Deletes a type and its trips, which have no roster entries; all of it or none of it. A
    // type with a trip that has entries, or the only type, is refused.
    Removal remove(qint64 typeId);

private:
    Db& db_;
};
