#include "platform/FileDialogs.h"

#include <QRegularExpression>
#include <QStringList>

QString FileDialogs::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses, separated by spaces.
        entries << description.trimmed() + QStringLiteral(" (") + patterns.trimmed() +
                       QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}
