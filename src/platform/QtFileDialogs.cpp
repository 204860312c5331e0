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
    return QFileDialog::getSaveFileName(parent, QString(), start, toQtFilter(filter));
}
