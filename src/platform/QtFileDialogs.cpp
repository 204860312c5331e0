#include "platform/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QtFileDialogs::QtFileDialogs(QString documents) : documents_(std::move(documents)) {}

QString QtFileDialogs::documentsFolder() {
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

QString QtFileDialogs::startingFolder(const QString& asked) const {
    if (isFolder(asked)) {
        return asked;
    }
    if (isFolder(lastUsed_)) {
        return lastUsed_;
    }
    return documents_;
}

void QtFileDialogs::used(const QString& file) {
    if (!file.isEmpty()) {
        lastUsed_ = QFileInfo(file).absolutePath();
    }
}

QString QtFileDialogs::openFileName(QWidget* parent, const QString& filter,
                                    const QString& startFolder) {
    const QString file = QFileDialog::getOpenFileName(parent, QString(),
                                                      startingFolder(startFolder),
                                                      toQtFilter(filter));
    used(file);
    return file;
}

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& filter,
                                    const QString& startFolder, const QString& proposedName) {
    QString start = startingFolder(startFolder);
    if (!proposedName.isEmpty()) {
        start = QDir(start).filePath(proposedName);
    }
    QFileDialog dialog(parent, QString(), start, toQtFilter(filter));
    dialog.setObjectName(QStringLiteral("QtSaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog completes a typed name with the default suffix before it asks whether the
    // file may be replaced; a desktop's native dialog asks about the name as typed, and the
    // suffix is added after it has answered, so "report" would replace "report.xlsx" unasked.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(defaultSuffix(filter));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& chosen) { dialog.setDefaultSuffix(defaultSuffix(chosen)); });
    // As QFileDialog::getSaveFileName does: the dialog runs its own loop until it is answered.
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QString file = dialog.selectedFiles().value(0);
    used(file);
    return file;
}
