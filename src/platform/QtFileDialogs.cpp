#include "platform/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

QString QtFileDialogs::openFileName(QWidget* parent, const QString& filter,
                                    const QString& startFolder) {
    return QFileDialog::getOpenFileName(parent, QString(), startFolder, toQtFilter(filter));
}

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& filter,
                                    const QString& startFolder, const QString& proposedName) {
    QString start = startFolder;
    if (!proposedName.isEmpty()) {
        start = startFolder.isEmpty() ? proposedName : QDir(startFolder).filePath(proposedName);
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
    return dialog.selectedFiles().value(0);
}
