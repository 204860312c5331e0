// divize_makedb [--if-missing] PATH
// Makes a new school database at PATH. It never replaces a file: with --if-missing an existing
// file is left alone and the tool succeeds; without it an existing file is an error.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "store/Database.h"
#include "store/DbError.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: divize_makedb [--if-missing] PATH\n";
        return 2;
    }
    const QString path = args.first();
    if (QFileInfo::exists(path)) {
        if (ifMissing) {
            return 0;
        }
        err << "divize_makedb: " << path << " already exists; it is left as it is\n";
        return 1;
    }
    try {
        Database::create(path);
    } catch (const DbError& e) {
        err << "divize_makedb: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
