// The settings window and the contact import on a large school, each beside what the same work
// costs without the program: opening the settings window; the sample of a 100,000-record
// address-book file and of a 100,000-card contacts file (two records read); backing up,
// restoring and compacting the database beside a plain copy of the file; importing 10,000
// contacts from a contacts file and from an address-book file beside bare inserts of the same
// rows (the SQLite C API, one prepared statement, one transaction). The database is the one named
// by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded as the program's start-up
// would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "office/ContactImport.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "settings/DatabaseMaintenance.h"
#include "settings/frmSettings.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"

namespace {

// Gives the same instant on every call, so anything the program stamps with the current time comes
// out the same in every run and every round.
class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); }
};

// Names from everywhere, so that the text work is that of a real address book.
const char* const kGiven[] = {"Ann", "Öztürk", "José", "Zoë", "Björn", "Łucja", "Nguyễn",
                              "Ελένη", "Дмитрий", "Søren", "Aoife", "Chloé"};
const char* const kFamily[] = {"Diver", "Müller", "García", "O'Brien", "Ødegård", "Kowalski",
                               "Papadopoulos", "Иванов", "Dubois", "Smith", "Tanaka", "Brown"};

// Picks one of the twelve given names by `i % 12`, so the name repeats every twelve records; for
// example, `i` = 13 gives the second entry.
QString given(int i) {
    return QString::fromUtf8(kGiven[i % 12]);
}
// Steps to the next family name every twelve records and wraps after 144, then appends `i` so
// every name is distinct; for example, `i` = 13 gives index (13 / 12) % 12 = 1, the second entry,
// followed by "13".
QString family(int i) {
    return QString::fromUtf8(kFamily[(i / 12) % 12]) + QString::number(i);
}

// Doubles each embedded quote and wraps the cell in quotes, so `say "hi"` becomes `"say ""hi"""`;
// commas and line breaks inside the cell then stay part of it.
QByteArray csvCell(QString text) {
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

// An address-book file of `n` records with every column filled.
QByteArray addressBook(int n) {
    QByteArray out;
    // The heading row comes from the importer's own column list, joined by bare commas, so the
    // file's columns are the ones the import expects by name.
    QStringList heading = ContactImport::columnNames();
    for (int c = 0; c < heading.size(); ++c) {
        out += (c ? "," : "") + heading[c].toUtf8();
    }
    out += "\r\n";
    for (int i = 0; i < n; ++i) {
        const QString name = given(i) + QLatin1Char(' ') + family(i);
        // The cells must follow the heading's order. The last cell holds quotes, a comma and a
        // CRLF inside one quoted field, so the reader has to handle multi-line cells. Every third
        // record (`i` = 0, 3, 6, …) has a company, and the others leave that cell as an empty
        // quoted string.
        const QStringList cells = {
            name, QStringLiteral("diver%1@reef.test").arg(i), QStringLiteral("%1 Harbour Road").arg(i),
            QStringLiteral("Poole"), QStringLiteral("BH15 1AA"), QStringLiteral("Dorset"),
            QStringLiteral("UK"), QStringLiteral("01202 %1").arg(i), QStringLiteral("01202 9%1").arg(i),
            QStringLiteral("07700 %1").arg(i), QStringLiteral("%1 Quay").arg(i), QStringLiteral("Weymouth"),
            QStringLiteral("DT4 8AA"), QStringLiteral("Dorset"), QStringLiteral("UK"),
            QStringLiteral("01305 %1").arg(i), QStringLiteral("01305 9%1").arg(i),
            i % 3 == 0 ? QStringLiteral("Blue Reef Charters %1").arg(i) : QString(),
            QStringLiteral("Met at the boat show, \"keen\" on wrecks.\r\nCall after six.")};
        for (int c = 0; c < cells.size(); ++c) {
            out += (c ? "," : "") + csvCell(cells[c]);
        }
        out += "\r\n";
    }
    return out;
}

// A contacts file of `n` vCard 3.0 cards with the fields the import reads.
QByteArray contactsFile(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        out += "FN:" + (given(i) + QLatin1Char(' ') + family(i)).toUtf8() + "\r\n";
        out += "N:" + family(i).toUtf8() + ";" + given(i).toUtf8() + ";;;\r\n";
        // Only every third card carries an ORG line, the same records that get a company in the
        // address book.
        if (i % 3 == 0) {
            out += "ORG:Blue Reef Charters " + QByteArray::number(i) + ";Bookings\r\n";
        }
        out += "TEL;TYPE=WORK,VOICE:01305 " + QByteArray::number(i) + "\r\n";
        out += "TEL;TYPE=HOME,VOICE:01202 " + QByteArray::number(i) + "\r\n";
        out += "TEL;TYPE=CELL:07700 " + QByteArray::number(i) + "\r\n";
        out += "TEL;TYPE=WORK,FAX:01305 9" + QByteArray::number(i) + "\r\n";
        out += "EMAIL;TYPE=INTERNET,PREF:diver" + QByteArray::number(i) + "@reef.test\r\n";
        out += "ADR;TYPE=WORK:;;" + QByteArray::number(i) + " Quay;Weymouth;Dorset;DT4 8AA;UK\r\n";
        out += "ADR;TYPE=HOME:;;" + QByteArray::number(i) + " Harbour Road;Poole;Dorset;BH15 1AA;UK\r\n";
        // The C escapes put `\,` and `\n` into the file, which are vCard escapes. The next line
        // starts with whitespace, so a reader that unfolds continuation lines joins it to the NOTE
        // value.
        out += "NOTE:Met at the boat show\\, keen on wrecks.\\nCall after six. A long note that\r\n"
               "  goes on to a folded line.\r\n";
        out += "END:VCARD\r\n";
    }
    return out;
}

// Holds the school and the generated files for the whole run, built once by `world()`. Members are
// set up in declaration order, which matters here.
struct World {
    QtMessages messages{QStringLiteral("bench")};
    FixedClock clock;
    // `messages` and `clock` are declared above `school` because it is built with them, and they
    // must exist by then.
    BenchSchool school{messages, clock, true};
    // A reference into `school`, valid only because `school` is declared and constructed first.
    QTemporaryDir& dir = school.dir;
    Workspace* workspace = school.workspace;
    QString live;
    QString bigCsv;
    QString bigVcf;
    QString csv;
    QString vcf;

    // Writes 220,000 records across four files. `main` builds the world before any benchmark runs,
    // so none of this counts toward a timing.
    World() {
        live = school.path();
        bigCsv = write("big.csv", addressBook(100000));
        bigVcf = write("big.vcf", contactsFile(100000));
        csv = write("book.csv", addressBook(10000));
        vcf = write("book.vcf", contactsFile(10000));
    }
    // Puts the bytes under `name` in the school's temporary directory and returns the full path.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Delivers posted events, then deferred deletions, then anything still queued, so work left over
// from a closed window is finished before the next round.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Only `show` is timed. Closing and settling happen with the clock paused, so each round opens the
// window again.
void OpenSettings(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    for (auto _ : state) {
        ws.show<frmSettings>();
        state.PauseTiming();
        ws.close<frmSettings>();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenSettings)->Unit(benchmark::kMillisecond);

void SampleOf100000RecordAddressBook(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        // The counter records how many entries the sample returns, not how many records the file
        // holds.
        rows = ContactImport::sample(ContactFileKind::Csv, world().bigCsv).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SampleOf100000RecordAddressBook)->Unit(benchmark::kMillisecond);

void SampleOf100000CardContactsFile(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = ContactImport::sample(ContactFileKind::VCard, world().bigVcf).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SampleOf100000CardContactsFile)->Unit(benchmark::kMillisecond);

// The file as it is, copied: what any way of backing up, restoring or compacting must at least
// write.
void PlainCopyOfTheDatabase(benchmark::State& state) {
    const QString target = world().dir.filePath(QStringLiteral("plain.mdb"));
    for (auto _ : state) {
        // `QFile::copy` does not overwrite an existing file, so the previous round's copy is
        // removed first.
        QFile::remove(target);
        QFile::copy(world().live, target);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(world().live).size());
}
// Runs exactly five rounds instead of letting the library choose a count, since each round writes
// the whole database.
BENCHMARK(PlainCopyOfTheDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BackupDatabase(benchmark::State& state) {
    const QString target = world().dir.filePath(QStringLiteral("backup.mdb"));
    for (auto _ : state) {
        // An empty string means the backup succeeded; any other text is reported as the
        // benchmark's error.
        const QString failed = DatabaseMaintenance::backup(world().workspace->database(), target);
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toUtf8().constData());
        }
    }
    // Reports the size of the backup as written by the last round.
    state.counters["bytes"] = static_cast<double>(QFileInfo(target).size());
}
BENCHMARK(BackupDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void RestoreDatabase(benchmark::State& state) {
    // Reads the file that `BackupDatabase` writes, and that benchmark is registered and run before
    // this one.
    const QString source = world().dir.filePath(QStringLiteral("backup.mdb"));
    for (auto _ : state) {
        const QString failed = DatabaseMaintenance::restore(world().workspace->database(), source);
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toUtf8().constData());
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(world().live).size());
}
BENCHMARK(RestoreDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void CompactDatabase(benchmark::State& state) {
    for (auto _ : state) {
        const QString failed = DatabaseMaintenance::compact(world().workspace->database());
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toUtf8().constData());
        }
    }
    // Reports the live file's size after compacting, to set beside the size the plain copy
    // reports.
    state.counters["bytes"] = static_cast<double>(QFileInfo(world().live).size());
}
BENCHMARK(CompactDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

qint64 lastContact() {
    Db db = world().workspace->database().open();
    // `coalesce` gives 0 on an empty table, so `removeContactsAfter` then clears every row.
    return db.scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM contacts")).toLongLong();
}

void removeContactsAfter(qint64 id) {
    Db db = world().workspace->database().open();
    db.exec(QStringLiteral("DELETE FROM contacts WHERE id > ?"), {Db::id(id)});
}

// `before` is taken once. After each round every contact above it is deleted with the clock
// paused, so every round imports into the same table.
void importFile(benchmark::State& state, ContactFileKind kind, const QString& path) {
    const qint64 before = lastContact();
    int added = 0;
    for (auto _ : state) {
        // Opening the connection is inside the timing, so its cost counts toward each import.
        Db db = world().workspace->database().open();
        added = ContactImport::importFile(db, kind, path).added;
        state.PauseTiming();
        removeContactsAfter(before);
        state.ResumeTiming();
    }
    state.counters["rows"] = added;
}

void Import10000ContactsFile(benchmark::State& state) {
    importFile(state, ContactFileKind::VCard, world().vcf);
}
BENCHMARK(Import10000ContactsFile)->Unit(benchmark::kMillisecond);

void Import10000AddressBook(benchmark::State& state) {
    importFile(state, ContactFileKind::Csv, world().csv);
}
BENCHMARK(Import10000AddressBook)->Unit(benchmark::kMillisecond);

// Reading alone: the part of an import that is the file's, not the database's.
void readFile(benchmark::State& state, ContactFileKind kind, const QString& path) {
    int read = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        ContactFileContacts contacts(kind, file, path);
        Contact c;
        // Reset each round, so the counter shows the records from one pass rather than a running
        // total.
        read = 0;
        while (contacts.next(c)) {
            ++read;
        }
    }
    state.counters["rows"] = read;
}

void Read10000ContactsFile(benchmark::State& state) {
    readFile(state, ContactFileKind::VCard, world().vcf);
}
BENCHMARK(Read10000ContactsFile)->Unit(benchmark::kMillisecond);

void Read10000AddressBook(benchmark::State& state) {
    readFile(state, ContactFileKind::Csv, world().csv);
}
BENCHMARK(Read10000AddressBook)->Unit(benchmark::kMillisecond);

// The same rows, read beforehand, put in by the SQLite C API alone.
void bareInserts(benchmark::State& state, ContactFileKind kind, const QString& path) {
    // The file is parsed before timing and each field is kept as UTF-8. The nine fields must stay
    // in the same order as the INSERT column list.
    std::vector<std::array<QByteArray, 9>> rows;
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        ContactFileContacts contacts(kind, file, path);
        Contact c;
        while (contacts.next(c)) {
            rows.push_back({c.displayname.toUtf8(), c.contactname.toUtf8(), c.company.toUtf8(),
                            c.telephone.toUtf8(), c.mobile.toUtf8(), c.fax.toUtf8(),
                            c.email.toUtf8(), c.address.toUtf8(), c.notes.toUtf8()});
        }
    }
    const qint64 before = lastContact();
    sqlite3* bare = nullptr;
    // A connection of its own on the live file, opened read-write. It does not create the file if
    // it is missing.
    sqlite3_open_v2(world().live.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        // `BEGIN IMMEDIATE` takes the write lock at the start, and the single transaction covers
        // all the inserts of one round.
        sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Preparing inside the loop counts the prepare in each round, as the program's import
        // would pay it.
        sqlite3_prepare_v2(bare,
                           "INSERT INTO contacts (displayname, contactname, company, telephone, "
                           "mobile, fax, email, address, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        for (const auto& row : rows) {
            for (int c = 0; c < 9; ++c) {
                // Empty fields are stored as NULL, not as empty text.
                if (row[c].isEmpty()) {
                    sqlite3_bind_null(insert, c + 1);
                } else {
                    // `SQLITE_STATIC` tells SQLite not to copy the text. That holds because `rows`
                    // lives until after the statement is finalized.
                    sqlite3_bind_text(insert, c + 1, row[c].constData(),
                                      static_cast<int>(row[c].size()), SQLITE_STATIC);
                }
            }
            sqlite3_step(insert);
            // Resetting keeps the bound values, and every column is bound again for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Runs only after COMMIT, when the bare connection no longer holds the write lock, so the
        // program's own connection can delete.
        removeContactsAfter(before);
        state.ResumeTiming();
    }
    sqlite3_close(bare);
    state.counters["rows"] = static_cast<double>(rows.size());
}

void BareInsertsOf10000ContactsFileRows(benchmark::State& state) {
    bareInserts(state, ContactFileKind::VCard, world().vcf);
}
BENCHMARK(BareInsertsOf10000ContactsFileRows)->Unit(benchmark::kMillisecond);

void BareInsertsOf10000AddressBookRows(benchmark::State& state) {
    bareInserts(state, ContactFileKind::Csv, world().csv);
}
BENCHMARK(BareInsertsOf10000AddressBookRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the `QApplication` is constructed, because the platform plugin is chosen then;
    // windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the world and its files before any timing starts.
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
