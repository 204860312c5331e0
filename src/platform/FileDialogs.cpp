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

QString FileDialogs::defaultSuffix(const QString& filter) {
    // The patterns of the first entry: after the first '|' when written in our form, else inside
    // the last parentheses as Qt writes one entry ("Excel Files (*.xlsx)").
    QString patterns;
    if (const qsizetype bar = filter.indexOf(QLatin1Char('|')); bar >= 0) {
        patterns = filter.mid(bar + 1).section(QLatin1Char('|'), 0, 0);
    } else {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.indexOf(QLatin1Char(')'), open + 1);
        if (open < 0 || close < 0) {
            return {};
        }
        patterns = filter.mid(open + 1, close - open - 1);
    }
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QString first = patterns.split(separators, Qt::SkipEmptyParts).value(0);
    static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.([^.*?\\[\\]]+)$"));
    const QRegularExpressionMatch match = oneExtension.match(first);
    return match.hasMatch() ? match.captured(1) : QString();
}
