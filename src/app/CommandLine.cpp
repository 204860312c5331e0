/*
 * Turns the process arguments into one Parsed result: run the program, print text and end, or fail
 * with a message. parse walks the arguments once, left to right. It takes the program's own
 * options with their value either after '=' or as the next argument, lets Qt's own options
 * through, and stops at the first help, version or error. After the walk it refuses combinations
 * that name two schools. fail and usage build the texts that main prints.
 */
#include "app/CommandLine.h"

#include <QFileInfo>

#include "shell/AppInfo.h"
#include "store/Database.h"

namespace CommandLine {

namespace {

// Qt's own options: those followed by a value, and those without.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),   QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),
    QStringLiteral("display"),    QStringLiteral("geometry"),
    QStringLiteral("style"),      QStringLiteral("stylesheet"),
    QStringLiteral("title"),      QStringLiteral("name"),
    QStringLiteral("visual"),     QStringLiteral("ncols"),
    QStringLiteral("qmljsdebugger"),
};
// These take no value, so unlike kQtOptionsWithValue they never consume the next argument.
const QStringList kQtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("cmap"),
};

// Only action and output are set, so the other fields stay at their defaults.
Parsed fail(const QString& text) {
    Parsed p;
    p.action = Parsed::Action::Fail;
    p.output = QStringLiteral("vevudivize: ") + text +
               QStringLiteral("\nTry 'vevudivize --help' for the options.\n");
    return p;
}

}  // namespace

// The two %N markers take the program's title and its version.
QString usage() {
    return QStringLiteral(
               "Usage: vevudivize [--database FILE | --server CONNECTION]\n"
               "       vevudivize [--database FILE] --copy-to-server CONNECTION\n"
               "%1 %2: the office of a diving school.\n"
               "\n"
               "Options:\n"
               "  --database FILE  open the school database FILE instead of the usual one\n"
               "                   (vevudivize.mdb beside the program, or in the data folder\n"
               "                   ~/.local/share/vevudivize when the program is installed)\n"
               "  --server CONNECTION\n"
               "                   open the school on a PostgreSQL server: a libpq connection\n"
               "                   string or URI, such as postgresql://office-pc/school or\n"
               "                   service=school\n"
               "  --copy-to-server CONNECTION\n"
               "                   copy the school file into the empty server database\n"
               "                   CONNECTION, check the copy and end (no window; status 0\n"
               "                   only when the copy is checked)\n"
               "  -h, --help       print this help and end\n"
               "  -v, --version    print the version and end\n")
        .arg(AppInfo::title(), AppInfo::version());
}

// Index 0 is the program's own name, so the walk starts at 1. A later --database or --server
// replaces an earlier one of the same option.
Parsed parse(const QStringList& arguments) {
    Parsed parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Help and version end the walk at once, so later arguments are not checked: 'vevudivize
        // --help --bogus' prints the help and ends with status 0.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            parsed.action = Parsed::Action::Print;
            parsed.output = usage();
            return parsed;
        }
        if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            parsed.action = Parsed::Action::Print;
            parsed.output = QStringLiteral("vevudivize %1\n").arg(AppInfo::version());
            return parsed;
        }
        if (a == QLatin1String("--database") || a.startsWith(QLatin1String("--database="))) {
            QString value;
            // Both '--database=FILE' and '--database FILE' are taken. A '--database' last on the
            // line, or '--database=', has no value and fails just below.
            if (a.contains(QLatin1Char('='))) {
                value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            }
            if (value.isEmpty()) {
                return fail(QStringLiteral("--database needs the name of a database file"));
            }
            if (QFileInfo(value).isDir()) {
                return fail(QStringLiteral("%1 is a folder; --database needs a file").arg(value));
            }
            // Made absolute against the current folder, so the path keeps its meaning if the
            // working folder changes later.
            parsed.databasePath = QFileInfo(value).absoluteFilePath();
            continue;
        }
        if (a == QLatin1String("--server") || a.startsWith(QLatin1String("--server=")) ||
            a == QLatin1String("--copy-to-server") ||
            a.startsWith(QLatin1String("--copy-to-server="))) {
            // The option as given, without '=value', so the messages and the choice of field below
            // name it: '--server=x' gives '--server'.
            const QString option = a.section(QLatin1Char('='), 0, 0);
            QString value;
            if (a.contains(QLatin1Char('='))) {
                value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            }
            // A value of only spaces counts as missing.
            if (value.trimmed().isEmpty()) {
                return fail(QStringLiteral("%1 needs a server connection, such as "
                                           "postgresql://office-pc/school")
                                .arg(option));
            }
            // A non-empty problem reported for the connection ends the parse with status 2, before
            // any window or connection is made.
            if (const QString problem = Database::connectionProblem(value); !problem.isEmpty()) {
                return fail(QStringLiteral("%1: the connection cannot be read: %2")
                                .arg(option, problem));
            }
            (option == QLatin1String("--server") ? parsed.server : parsed.copyToServer) = value;
            continue;
        }
        if (a.startsWith(QLatin1Char('-'))) {
            // Qt's options are accepted with one dash or two. '-style fusion' skips 'fusion' as
            // its value; '--style=fusion' skips nothing.
            QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            const bool hasValue = name.contains(QLatin1Char('='));
            name = name.section(QLatin1Char('='), 0, 0);
            if (kQtOptionsWithValue.contains(name)) {
                if (!hasValue) {
                    ++i;  // its value
                }
                continue;
            }
            if (kQtFlags.contains(name)) {
                continue;
            }
            return fail(QStringLiteral("unknown option '%1'").arg(a));
        }
        // A bare argument, such as a file name given without --database, is refused.
        return fail(QStringLiteral("unexpected argument '%1'").arg(a));
    }
    // --database together with --copy-to-server is allowed: there it names the file to copy.
    if (!parsed.server.isEmpty() && !parsed.databasePath.isEmpty()) {
        return fail(QStringLiteral("--database and --server name two schools; give one"));
    }
    if (!parsed.server.isEmpty() && !parsed.copyToServer.isEmpty()) {
        return fail(QStringLiteral("--copy-to-server copies a school file; give --database "
                                   "FILE, or nothing for the usual one"));
    }
    return parsed;
}

}  // namespace CommandLine
