#pragma once

#include <QString>
#include <optional>
#include <vector>

class Db;

// One note of the school: a subject and a text filed under a day.
struct Note {
    qint64 id = -1;
    long date = 0;  // date number (yyyymmdd) of the day the note belongs to
    QString subject;
    QString text;
    bool urgent = false;
};

// The notes (table notes), on the connection of one operation. Database failures throw DbError.
class NoteStore {
public:
    explicit NoteStore(Db& db) : db_(db) {}

    // The notes filed under one day, by subject in the user's locale order.
    std::vector<Note> ofDay(long date);
    // Every note, newest day first, then by subject in the user's locale order.
    std::vector<Note> all();
    std::optional<Note> find(qint64 id);

    // Files a new note and gives the id the insert numbered it with.
    qint64 insert(long date, const QString& subject, const QString& text);
    // Writes the note's urgency; false when the note is no longer there.
    bool setUrgent(qint64 id, bool urgent);
    // Deletes a note; false when it was no longer there.
    bool remove(qint64 id);

    // Whether note `a` is listed before note `b` among all notes (newest day first, then by
    // subject in the user's locale order, then in the order they were filed), as all() lists
    // them; so that one note can join an open list in its place.
    static bool listedBefore(const Note& a, const Note& b);
    // The same among the notes of one day.
    static bool listedBeforeOnDay(const Note& a, const Note& b);

private:
    Db& db_;
};
