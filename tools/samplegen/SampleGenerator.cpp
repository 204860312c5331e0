#include "samplegen/SampleGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Schema.h"

namespace samplegen {

namespace {

[[noreturn]] void fail(const QString& text) {
    throw DbError(QStringLiteral("-1"), text);
}

// Removes the half-made file unless it was renamed into place.
class WorkFile {
public:
    WorkFile(QString path, const std::function<void(const QString&)>& observer)
        : path_(std::move(path)), observer_(observer) {
        if (observer_) {
            observer_(path_);
        }
    }
    ~WorkFile() {
        if (!kept_) {
            QFile::remove(path_);
            QFile::remove(path_ + QStringLiteral("-journal"));
        }
        if (observer_) {
            observer_(QString());
        }
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const QString& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    QString path_;
    const std::function<void(const QString&)>& observer_;
    bool kept_ = false;
};

}  // namespace

SampleReport generateSample(const QString& output, const SampleOptions& options,
                            const std::function<void(const QString&)>& workFile) {
    QElapsedTimer timer;
    timer.start();
    const QFileInfo target(output);
    if (target.exists() || target.isSymLink()) {
        fail(QStringLiteral("%1 already exists; it is left as it is").arg(target.filePath()));
    }
    if (!QDir().mkpath(target.absolutePath())) {
        fail(QStringLiteral("Cannot make the folder %1").arg(target.absolutePath()));
    }
    // A fresh name beside the target: the same file system, so the final rename is atomic.
    // The placeholder file only picks the name; creating the database refuses any file that
    // should appear under it meanwhile.
    QString name;
    {
        QTemporaryFile placeholder(target.absolutePath() +
                                   QStringLiteral("/.samplegen-XXXXXX.mdb"));
        if (!placeholder.open()) {
            fail(QStringLiteral("Cannot create a file in %1: %2")
                     .arg(target.absolutePath(), placeholder.errorString()));
        }
        name = placeholder.fileName();
    }
    WorkFile work(name, workFile);
    Database::create(work.path());

    SampleReport report;
    {
        Db db(work.path());
        // Safe shortcuts for a file nobody else has yet: a crash only loses this new file.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        {
            Transaction tx(db);
            SampleSchool(db, options).build();
            tx.commit();
        }
        // Back to the rollback journal every connection of the program expects.
        db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        for (const QString& table : Schema::tableNames()) {
            report.counts.push_back(
                {table,
                 db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong()});
        }
    }
    if (!QFile::rename(work.path(), target.absoluteFilePath())) {
        // Someone made the target meanwhile; rename never replaces it.
        fail(QStringLiteral("Cannot move the new database to %1").arg(target.filePath()));
    }
    work.keep();
    report.milliseconds = timer.elapsed();
    return report;
}

}  // namespace samplegen
