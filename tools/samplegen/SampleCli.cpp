/*
 * Parses samplegen's arguments into SampleOptions, runs generateSample for the output path and
 * prints the rows made in each table and in all of them, with the time taken. A wrong command line
 * writes the problem and the usage to err and gives 2, a DbError from making the school gives 1,
 * success 0. workFile is handed to generateSample unchanged.
 */
#include "samplegen/SampleCli.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include "samplegen/SampleGenerator.h"
#include "store/DbError.h"

namespace samplegen {

namespace {

const char* const kUsage =
    "usage: samplegen --size demo|large [--seed N] [--today yyyy-mm-dd] OUTPUT.mdb\n"
    "Makes a new database of an invented diving school. OUTPUT must not exist.\n";

}  // namespace

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   const std::function<void(const QString&)>& workFile) {
    SampleOptions options;
    options.today = QDate::currentDate();
    bool sizeGiven = false;
    QString output;
    auto usage = [&](const QString& problem) {
        err << "samplegen: " << problem << "\n" << kUsage;
        err.flush();
        return 2;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        // Both "--seed=7" and "--seed 7" work: with '=' the value follows it, without it the next
        // argument is taken.
        const bool option = name.startsWith(QLatin1String("--"));
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            out << kUsage;
            out.flush();
            return 0;
        }
        if (option) {
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            if (equals > 0) {
                value = name.mid(equals + 1);
                name = name.left(equals);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken even when it starts with "--": "--seed --size" reads
                // "--size" as the seed and then fails as no whole number.
                value = arguments[++i];
            } else {
                return usage(QStringLiteral("%1 needs a value").arg(name));
            }
        }
        if (name == QLatin1String("--size")) {
            if (value == QLatin1String("demo")) {
                options.size = SampleSize::Demo;
            } else if (value == QLatin1String("large")) {
                options.size = SampleSize::Large;
            } else {
                return usage(QStringLiteral("unknown size \"%1\"").arg(value));
            }
            sizeGiven = true;
        } else if (name == QLatin1String("--seed")) {
            bool ok = false;
            options.seed = value.toULongLong(&ok);
            if (!ok) {
                return usage(QStringLiteral("the seed \"%1\" is not a whole number").arg(value));
            }
        } else if (name == QLatin1String("--today")) {
            options.today = QDate::fromString(value, Qt::ISODate);
            if (!options.today.isValid()) {
                return usage(QStringLiteral("\"%1\" is not a date yyyy-mm-dd").arg(value));
            }
        } else if (option) {
            return usage(QStringLiteral("unknown option %1").arg(name));
        } else if (output.isEmpty()) {
            output = name;
        } else {
            return usage(QStringLiteral("only one OUTPUT file, please"));
        }
    }
    // Checked after the loop, so the options may come in any order around OUTPUT.
    if (!sizeGiven) {
        return usage(QStringLiteral("--size is required"));
    }
    if (output.isEmpty()) {
        return usage(QStringLiteral("OUTPUT is required"));
    }

    SampleReport report;
    try {
        report = generateSample(output, options, workFile);
    } catch (const DbError& e) {
        err << "samplegen: " << e.text() << "\n";
        err.flush();
        return 1;
    }
    // British grouping of thousands, fixed whatever the system locale: 1234567 prints as
    // "1,234,567".
    const QLocale numbers(QLocale::English, QLocale::UnitedKingdom);
    out << "samplegen: " << (options.size == SampleSize::Large ? "large" : "demo")
        << " school, seed " << QString::number(options.seed) << ", today "
        << options.today.toString(Qt::ISODate) << "\n";
    qint64 total = 0;
    for (const TableCount& count : report.counts) {
        out << QStringLiteral("  %1 %2\n")
                   .arg(count.table, -26)
                   .arg(numbers.toString(count.rows), 10);
        total += count.rows;
    }
    out << QStringLiteral("  %1 %2\n")
               .arg(QStringLiteral("all tables"), -26)
               .arg(numbers.toString(total), 10);
    out << "Written to " << QFileInfo(output).filePath() << " in "
        << QString::number(report.milliseconds / 1000.0, 'f', 1) << " s\n";
    out.flush();
    return 0;
}

}  // namespace samplegen
