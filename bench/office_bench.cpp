// The office tools on a large school, each action beside the bare SQL (the SQLite C API on a
// connection of its own) that returns the same rows: the diary of the school's busiest day, the
// notes window with every note and one note added, flagged, expanded and deleted there, the
// contacts window with the school's contacts and with 10,000, saving a contact, and opening the
// emergency plan. The database is the one named by DIVIZE_BENCH_DB (samplegen --size large); a
// copy is used, upgraded as the program's start-up would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "office/ContactStore.h"
#include "office/NoteGrid.h"
#include "office/NoteStore.h"
#include "office/frmContactDetails.h"
#include "office/frmContacts.h"
#include "office/frmDiary.h"
#include "office/frmNotes.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"

namespace {

// Today is the busiest day, so that its overdue lends and hires are looked for.
class BusyDayClock final : public Clock {
public:
    // Answers the chosen day at 10:00 every time. `day` stays a default QDate until World's
    // constructor body sets it, which is after BenchSchool has been built with this clock.
    QDateTime now() const override { return QDateTime(day, QTime(10, 0)); }
    QDate day;
};

// The member order matters. messages and clock are declared before school, so they exist when
// BenchSchool is built with references to them. workspace and bare are copied from school, so they
// must come after it.
struct World {
    QtMessages messages{QStringLiteral("bench")};
    BusyDayClock clock;
    BenchSchool school{messages, clock, true};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

    // The query counts, for each date, the dives that have at least one triplist row. It takes the
    // date with the highest count and breaks ties by the later date. For example, two dates with 5
    // trips each resolve to the later one. The stored key text is then turned back into a QDate.
    World() {
        // The day with the most trips, of those the latest.
        Db db = workspace->database().open();
        clock.day = Dates::fromDateKey(
            db.scalar(QStringLiteral("SELECT x.date FROM dives x JOIN triplist t ON "
                                     "t.dive_id = x.id GROUP BY x.date "
                                     "ORDER BY count(DISTINCT x.id) DESC, x.date DESC LIMIT 1"))
                .toString());
    }
};

// There is one World for the whole run. It is built on the first call to world() and dropped by
// main before QApplication goes.
std::unique_ptr<World> theWorld;

// main calls this once before any benchmark runs. That keeps the cost of copying and opening the
// school out of the first benchmark's timing.
World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Holds one value for one '?' of a statement. bareRows reads only the field that matches kind.
struct Binding {
    enum Kind { Integer, Text } kind;
    qint64 integer = 0;
    QByteArray text;
};
// Builds an integer binding; the text part is left empty.
Binding number(qint64 n) {
    return {Binding::Integer, n, {}};
}
// Builds a text binding; the integer part is left at 0.
Binding text(const QByteArray& t) {
    return {Binding::Text, 0, t};
}

// Runs `sql` on the bare connection and reads every column of every row; gives the row count.
int bareRows(const char* sql, std::initializer_list<Binding> bindings = {}) {
    sqlite3_stmt* statement = nullptr;
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    // SQLite numbers its parameters from 1. The bindings are applied in the order they are listed,
    // so the first binding fills the first '?'.
    int place = 1;
    for (const Binding& b : bindings) {
        if (b.kind == Binding::Integer) {
            sqlite3_bind_int64(statement, place++, b.integer);
        } else {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray only needs to live
            // until this call returns.
            sqlite3_bind_text(statement, place++, b.text.constData(),
                              static_cast<int>(b.text.size()), SQLITE_TRANSIENT);
        }
    }
    int rows = 0;
    // The loop stops at the first result that is not a row, whether SQLITE_DONE or an error.
    // Statements that return no rows, such as INSERT, UPDATE and DELETE, give 0.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // Every column is fetched as text so that each value is really read and converted, as
            // a program showing it would do. DoNotOptimize keeps the compiler from dropping the
            // call.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        ++rows;
    }
    // Releases the statement. Each call prepares its SQL afresh, so preparing is part of every
    // timed bare query.
    sqlite3_finalize(statement);
    return rows;
}

// What the program's event loop does between two user actions; not part of the timed action.
void settle() {
    // Called with no event type, sendPostedEvents does not deliver DeferredDelete. The second call
    // is what destroys objects scheduled with deleteLater, such as closed windows. processEvents
    // then handles whatever is left, such as painting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
// Lets a benchmark settle after each action with the settling left out of the measured time.
void settle(benchmark::State& state) {
    state.PauseTiming();
    settle();
    state.ResumeTiming();
}

// Sends only a key press, with no release, and delivers it at once through sendEvent rather than
// through the event queue.
void press(QWidget* widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

frmDiary* diaryOnBusiestDay() {
    // Shows the diary window and moves its date picker to the busiest day. The diary benchmark
    // then times only popDiary itself.
    auto* diary = world().workspace->show<frmDiary>();
    diary->findChild<QDateEdit*>(QStringLiteral("dtDate"))->setDate(world().clock.day);
    return diary;
}

// Each iteration refills the diary for the same day. The row counter is the diary grid's row count
// after the last fill.
void DiaryOfTheBusiestDay(benchmark::State& state) {
    frmDiary* diary = diaryOnBusiestDay();
    for (auto _ : state) {
        diary->popDiary();
        settle(state);
    }
    state.counters["rows"] = diary->findChild<NoteGrid*>(QStringLiteral("lstDiary"))->rowCount();
}
BENCHMARK(DiaryOfTheBusiestDay)->Unit(benchmark::kMillisecond);

// There are five queries, one per part of the diary: open lends and open hires started before the
// day (enddate -1), notes dated that day, stock with a service due by that day, and the day's
// trips. dives.date is compared with the text key. The other tables are compared with the numeric
// day from Dates::dateNumber. The counter is the sum of all five row counts.
void BareSqlDiaryOfTheBusiestDay(benchmark::State& state) {
    const QDate day = world().clock.day;
    const qint64 n = Dates::dateNumber(day);
    const QByteArray key = Dates::dateKey(day).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT t.type, s.model, s.shop_id, l.lendto, l.date, l.days FROM "
            "Equipment_lend l JOIN Equipment_Stock s ON l.equipment_stock_id = s.id "
            "JOIN Equipment_type t ON t.id = s.equipment_type WHERE l.date < ? AND "
            "s.deleted = 0 AND l.enddate = -1",
            {number(n)});
        rows += bareRows(
            "SELECT t.type, s.model, s.shop_id, l.hireto, l.date, l.days FROM "
            "Equipment_hire l JOIN Equipment_Stock s ON l.equipment_stock_id = s.id "
            "JOIN Equipment_type t ON t.id = s.equipment_type WHERE l.date < ? AND "
            "s.deleted = 0 AND l.enddate = -1",
            {number(n)});
        rows += bareRows(
            "SELECT id, date, subject, text, urgent FROM notes WHERE date = ? "
            "ORDER BY subject",
            {number(n)});
        rows += bareRows(
            "SELECT t.type, s.model, s.shop_id, s.service_due FROM Equipment_type t "
            "JOIN Equipment_Stock s ON t.id = s.equipment_type WHERE s.service_due "
            "<= ? AND s.service_due <> 0 ORDER BY s.equipment_type",
            {number(n)});
        rows += bareRows(
            "SELECT t.type, d.time, (SELECT count(*) FROM triplist l WHERE l.dive_id = d.id), "
            "d.nodives, s1.name, s2.name, s3.name, s4.name FROM dives d JOIN trip_types t ON "
            "t.id = d.trip_type LEFT JOIN dive_sites s1 ON s1.id = d.divesite1 LEFT JOIN "
            "dive_sites s2 ON s2.id = d.divesite2 LEFT JOIN dive_sites s3 ON s3.id = d.divesite3 "
            "LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 WHERE d.date = ? ORDER BY t.listorder",
            {text(key)});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlDiaryOfTheBusiestDay)->Unit(benchmark::kMillisecond);

// Only showing the window is timed. Counting its rows, closing it and settling are paused, so
// every iteration opens a fresh window.
void OpenNotes(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    int rows = 0;
    for (auto _ : state) {
        auto* notes = ws.show<frmNotes>();
        state.PauseTiming();
        rows = notes->findChild<NoteGrid*>(QStringLiteral("lstDiary"))->rowCount();
        ws.close<frmNotes>();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(OpenNotes)->Unit(benchmark::kMillisecond);

void BareSqlOpenNotes(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // Newest date first, then subject, with id as the final tie-breaker so that equal rows
        // keep a fixed order.
        rows = bareRows(
            "SELECT id, date, subject, text, urgent FROM notes "
            "ORDER BY date DESC, subject, id");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlOpenNotes)->Unit(benchmark::kMillisecond);

// Shows the notes window, or returns the one already shown, and gives its grid. The note
// benchmarks all share this window. It stays open until OpenContacts closes it.
NoteGrid* notesGrid() {
    return world().workspace->show<frmNotes>()->findChild<NoteGrid*>(QStringLiteral("lstDiary"));
}

// Types a note into the notes window's dialog; the timed part is the click on "Add Note".
QPushButton* typedNote(frmNotes* notes) {
    // The dialog is looked up as a child of the notes window right after the click, so the click
    // must leave it there. The Add button is returned unclicked, so the caller decides whether the
    // click is timed.
    notes->findChild<QPushButton*>(QStringLiteral("cmdAddNote"))->click();
    auto* dialog = notes->findChild<QDialog*>(QStringLiteral("frmAddNote2"));
    dialog->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->setText(QStringLiteral("Bench"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtText"))
        ->setPlainText(QStringLiteral("A note added while the benchmark runs."));
    return dialog->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
}

// Gives the highest note id, taken here as the note just added through the window.
qint64 lastNoteId() {
    Db db = world().workspace->database().open();
    return db.scalar(QStringLiteral("SELECT max(id) FROM notes")).toLongLong();
}

// Selects the Subject cell of the row and then clicks the Delete button found on the grid's parent
// widget, the way a user would.
void deleteNoteAt(NoteGrid* grid, int row) {
    grid->setCurrentIndex(grid->model()->index(row, NoteGrid::Subject));
    grid->parentWidget()->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
}

// Only the click on Add is timed. The new note is then found by its id and deleted, outside the
// timing, so every iteration starts from the same number of notes.
void AddNoteInNotes(benchmark::State& state) {
    NoteGrid* grid = notesGrid();
    auto* notes = world().workspace->find<frmNotes>();
    for (auto _ : state) {
        state.PauseTiming();
        QPushButton* add = typedNote(notes);
        state.ResumeTiming();
        add->click();
        state.PauseTiming();
        settle();
        deleteNoteAt(grid, grid->findNote(lastNoteId()));
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = grid->rowCount();
}
BENCHMARK(AddNoteInNotes)->Unit(benchmark::kMillisecond);

void BareSqlAddNote(benchmark::State& state) {
    for (auto _ : state) {
        // The date is a fixed literal. The untimed delete of the highest id afterwards keeps the
        // table at its starting size.
        bareRows(
            "INSERT INTO notes (date, subject, text, urgent) VALUES (20261223, 'Bench', "
            "'A note added while the benchmark runs.', 0)");
        state.PauseTiming();
        bareRows("DELETE FROM notes WHERE id = (SELECT max(id) FROM notes)");
        state.ResumeTiming();
    }
}
BENCHMARK(BareSqlAddNote)->Unit(benchmark::kMillisecond);

void FlagNoteInNotes(benchmark::State& state) {
    NoteGrid* grid = notesGrid();
    // Uses the middle row, for example row 250 of 500. BareSqlFlagNote picks the same note as long
    // as the row count has not changed.
    const int row = grid->rowCount() / 2;
    const QRect cell = grid->visualRect(grid->model()->index(row, NoteGrid::Urgency));
    grid->scrollTo(grid->model()->index(row, NoteGrid::Urgency));
    for (auto _ : state) {
        // The signal is emitted directly, so what is timed is whatever is connected to it, not the
        // mouse handling of a double click.
        Q_EMIT grid->urgencyDoubleClicked(row);
        settle(state);
    }
    benchmark::DoNotOptimize(cell);
    state.counters["rows"] = grid->rowCount();
}
BENCHMARK(FlagNoteInNotes)->Unit(benchmark::kMillisecond);

void BareSqlFlagNote(benchmark::State& state) {
    NoteGrid* grid = notesGrid();
    // Reads the note's id from the grid's middle row, so the bare update touches the note the
    // window flagged.
    const qint64 id = grid->entry(grid->rowCount() / 2).noteId;
    int urgent = 0;
    for (auto _ : state) {
        // Alternates the value on each pass, first -1 and then 0. Every UPDATE therefore changes
        // the row.
        urgent = urgent == 0 ? -1 : 0;
        bareRows("UPDATE notes SET urgent = ? WHERE id = ?", {number(urgent), number(id)});
    }
}
BENCHMARK(BareSqlFlagNote)->Unit(benchmark::kMillisecond);

void ExpandNoteInNotes(benchmark::State& state) {
    NoteGrid* grid = notesGrid();
    // Uses the row a third of the way down and makes it current, so each Return press acts on that
    // note.
    const int row = grid->rowCount() / 3;
    grid->setCurrentIndex(grid->model()->index(row, NoteGrid::Subject));
    for (auto _ : state) {
        press(grid, Qt::Key_Return);
        settle(state);
    }
    state.counters["rows"] = grid->rowCount();
}
BENCHMARK(ExpandNoteInNotes)->Unit(benchmark::kMillisecond);

// Each iteration first adds a note through the dialog and selects it, untimed. Only the click on
// Delete and nothing before it is timed, and the note count ends where it began.
void DeleteNoteInNotes(benchmark::State& state) {
    NoteGrid* grid = notesGrid();
    auto* notes = world().workspace->find<frmNotes>();
    for (auto _ : state) {
        state.PauseTiming();
        typedNote(notes)->click();
        settle();
        const int row = grid->findNote(lastNoteId());
        grid->setCurrentIndex(grid->model()->index(row, NoteGrid::Subject));
        auto* button = notes->findChild<QPushButton*>(QStringLiteral("cmdDelete"));
        state.ResumeTiming();
        button->click();
        settle(state);
    }
    state.counters["rows"] = grid->rowCount();
}
BENCHMARK(DeleteNoteInNotes)->Unit(benchmark::kMillisecond);

void BareSqlDeleteNote(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bareRows(
            "INSERT INTO notes (date, subject, text, urgent) VALUES (20261223, 'Bench', "
            "'x', 0)");
        // Gives the rowid of the insert just made on this same connection, so the timed DELETE
        // removes exactly that note.
        const qint64 id = sqlite3_last_insert_rowid(world().bare);
        state.ResumeTiming();
        bareRows("DELETE FROM notes WHERE id = ?", {number(id)});
    }
}
BENCHMARK(BareSqlDeleteNote)->Unit(benchmark::kMillisecond);

// The contacts view has two levels: each top row is a group and the contacts are its children.
// Only the children are counted. For example, groups holding 4, 0 and 2 contacts give 6.
int listedContacts(frmContacts* contacts) {
    auto* model = contacts->findChild<QTreeView*>(QStringLiteral("grdMatrix"))->model();
    int rows = 0;
    for (int g = 0; g < model->rowCount(); ++g) {
        rows += model->rowCount(model->index(g, 0));
    }
    return rows;
}

void OpenContacts(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    // The notes window left open by the note benchmarks is closed first, so it does not stay open
    // during the contact timings.
    ws.close<frmNotes>();
    settle();
    int rows = 0;
    for (auto _ : state) {
        auto* contacts = ws.show<frmContacts>();
        state.PauseTiming();
        rows = listedContacts(contacts);
        ws.close<frmContacts>();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BareSqlOpenContacts(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT id, displayname, telephone, mobile FROM contacts "
            "ORDER BY displayname");
    }
    state.counters["rows"] = rows;
}

// Brings the address book to 10,000 contacts, with names from everywhere.
void TenThousandContacts() {
    Db db = world().workspace->database().open();
    const int have = db.scalar(QStringLiteral("SELECT count(*) FROM contacts")).toInt();
    const QStringList first = {"Harbour", "Reef",   "Öztürk", "Émile", "Blue",   "7 Seas",
                               "Anchor",  "Zodiac", "Łukasz", "Nuñez", "Marine", "(Boat)"};
    const QStringList second = {"Supplies", "Divers", "Charters", "Repairs", "Travel", "Club"};
    Transaction tx(db);
    ContactStore store(db);
    for (int i = have; i < 10000; ++i) {
        Contact c;
        c.displayname = first[i % first.size()] + QLatin1Char(' ') +
                        second[(i / first.size()) % second.size()] + QLatin1Char(' ') +
                        QString::number(i);
        c.telephone = i % 3 == 0 ? QString() : QStringLiteral("+00 504 555 %1").arg(i);
        c.mobile = QStringLiteral("077 %1").arg(i);
        store.insert(c);
    }
    tx.commit();
}

void OpenTenThousandContacts(benchmark::State& state) {
    TenThousandContacts();
    OpenContacts(state);
}
void BareSqlOpenTenThousandContacts(benchmark::State& state) {
    TenThousandContacts();
    BareSqlOpenContacts(state);
}

// The lowest contact id. The two save benchmarks use the same contact.
qint64 firstContactId() {
    Db db = world().workspace->database().open();
    return db.scalar(QStringLiteral("SELECT min(id) FROM contacts")).toLongLong();
}

// The contact is loaded once and chkLocked is toggled once, both outside the loop. Each iteration
// sets a new telephone number untimed, so every save writes a changed value, and only the click on
// Save is timed.
void SaveContact(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    auto* contacts = ws.show<frmContacts>();
    const qint64 id = firstContactId();
    auto* details = new frmContactDetails(ws, contacts);
    details->LoadContact(id);
    details->findChild<QCheckBox*>(QStringLiteral("chkLocked"))->click();
    auto* telephone = details->findChild<QLineEdit*>(QStringLiteral("txtTelephone"));
    auto* save = details->findChild<QPushButton*>(QStringLiteral("cmdSave"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        telephone->setText(QStringLiteral("+00 504 555 %1").arg(++i));
        state.ResumeTiming();
        save->click();
        settle(state);
    }
    state.counters["rows"] = listedContacts(contacts);
    // The dialog is rejected and the contacts window closed, so later benchmarks open their
    // windows fresh.
    details->done(QDialog::Rejected);
    ws.close<frmContacts>();
    settle();
}

void BareSqlSaveContact(benchmark::State& state) {
    const qint64 id = firstContactId();
    int i = 0;
    for (auto _ : state) {
        // An update of the telephone followed by a read of the row stands for one save. The
        // counter i makes each number different.
        bareRows("UPDATE contacts SET telephone = ? WHERE id = ?",
                 {text(QByteArray("+00 504 555 ") + QByteArray::number(++i)), number(id)});
        bareRows("SELECT id, displayname, telephone, mobile FROM contacts WHERE id = ?",
                 {number(id)});
    }
}

void OpenEmergencyPlan(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    for (auto _ : state) {
        // The window is shown and closed by its registered name rather than by type; only showing
        // it is timed.
        ws.show(QStringLiteral("frmEmergency"));
        state.PauseTiming();
        ws.close(QStringLiteral("frmEmergency"));
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenEmergencyPlan)->Unit(benchmark::kMillisecond);

void BareSqlOpenEmergencyPlan(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // Lists the emergency_dan entries and reads the text of the first one. It then reads the
        // first emergency entry of each of three types, matching the type without regard to case
        // through lower(). The counter sums all the row counts.
        rows = bareRows("SELECT id, name FROM emergency_dan ORDER BY id");
        rows += bareRows(
            "SELECT text FROM emergency_dan WHERE id = (SELECT min(id) FROM "
            "emergency_dan)");
        for (const char* kind : {"radio", "hyperbaric", "other"}) {
            rows += bareRows(
                "SELECT text FROM emergency WHERE id = (SELECT min(id) FROM "
                "emergency WHERE lower(type) = ?)",
                {text(kind)});
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlOpenEmergencyPlan)->Unit(benchmark::kMillisecond);

// The school's own contacts first, then the same with 10,000.
BENCHMARK(OpenContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqlOpenContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveContact)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqlSaveContact)->Unit(benchmark::kMillisecond);
// The ten-thousand contact pair is registered last. TenThousandContacts adds rows to the copy for
// good, and the earlier contact benchmarks must see only the school's own contacts.
BENCHMARK(OpenTenThousandContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqlOpenTenThousandContacts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the windows run without a display. Any value already in
    // the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes its own options out of argc and argv, so benchmark::Initialize only sees
    // what is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the school before any timing starts.
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
