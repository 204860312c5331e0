#include "office/NoteStore.h"

#include <QCollator>
#include <algorithm>
#include <cstring>

#include "store/Db.h"
#include "store/TextMatch.h"

namespace {

const QString kColumns = QStringLiteral("SELECT id, date, subject, text, urgent FROM notes ");

Note toNote(const RowView& r) {
    Note n;
    n.id = r.integer(0);
    n.date = static_cast<long>(r.integer(1));
    n.subject = r.text(2);
    n.text = r.text(3);
    // Any stored truth other than 0 counts, as the old engine's True did.
    n.urgent = !r.isNull(4) && r.integer(4) != 0;
    return n;
}

// The order of the engine's locale collation: the collator, then the stored bytes for texts it
// calls equal.
int compareSubjects(const QString& a, const QString& b) {
    static const QCollator collator = TextMatch::collator();
    const int order = collator.compare(a, b);
    if (order != 0) {
        return order;
    }
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    const int common = static_cast<int>(std::min(left.size(), right.size()));
    const int bytes = std::memcmp(left.constData(), right.constData(), static_cast<size_t>(common));
    return bytes != 0 ? bytes : static_cast<int>(left.size() - right.size());
}

}  // namespace

std::vector<Note> NoteStore::ofDay(long date) {
    std::vector<Note> notes;
    db_.each(kColumns + QStringLiteral("WHERE date = ? ORDER BY subject COLLATE divize_locale, id"),
             {QVariant::fromValue(static_cast<qlonglong>(date))},
             [&notes](const RowView& r) { notes.push_back(toNote(r)); });
    return notes;
}

std::vector<Note> NoteStore::all() {
    // Read in stored order and sorted here: walking the date index would look up every row in
    // the table, and the engine's locale collation converts both texts on every comparison.
    std::vector<Note> notes;
    notes.reserve(
        static_cast<size_t>(db_.scalar(QStringLiteral("SELECT count(*) FROM notes")).toLongLong()));
    db_.each(kColumns, {}, [&notes](const RowView& r) { notes.push_back(toNote(r)); });
    std::sort(notes.begin(), notes.end(), &NoteStore::listedBefore);
    return notes;
}

std::optional<Note> NoteStore::find(qint64 id) {
    std::optional<Note> found;
    db_.each(kColumns + QStringLiteral("WHERE id = ?"), {Db::id(id)},
             [&found](const RowView& r) { found = toNote(r); });
    return found;
}

qint64 NoteStore::insert(long date, const QString& subject, const QString& text) {
    return db_.insert(
        QStringLiteral("INSERT INTO notes (date, subject, text, urgent) VALUES (?, ?, ?, 0)"),
        {QVariant::fromValue(static_cast<qlonglong>(date)), subject, text});
}

bool NoteStore::setUrgent(qint64 id, bool urgent) {
    return db_.exec(QStringLiteral("UPDATE notes SET urgent = ? WHERE id = ?"),
                    {urgent ? -1 : 0, Db::id(id)}) > 0;
}

bool NoteStore::remove(qint64 id) {
    return db_.exec(QStringLiteral("DELETE FROM notes WHERE id = ?"), {Db::id(id)}) > 0;
}

bool NoteStore::listedBeforeOnDay(const Note& a, const Note& b) {
    const int bySubject = compareSubjects(a.subject, b.subject);
    if (bySubject != 0) {
        return bySubject < 0;
    }
    return a.id < b.id;
}

bool NoteStore::listedBefore(const Note& a, const Note& b) {
    if (a.date != b.date) {
        return a.date > b.date;
    }
    return listedBeforeOnDay(a, b);
}
