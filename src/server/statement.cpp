#include "server/statement.h"

static bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

QList<Placeholder> parsePlaceholders(const QString& text) {
    QList<Placeholder> out;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == u'\\' && quote != u'`') {
                ++i;
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u':' && i + 1 < text.size() && isNameChar(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < text.size() && isNameChar(text[j])) ++j;
            out.append({text.mid(i + 1, j - i - 1), i, j - i});
            i = j - 1;
        }
    }
    return out;
}

QStringList placeholderNames(const QString& text) {
    QStringList names;
    for (const auto& p : parsePlaceholders(text)) {
        bool seen = false;
        for (const auto& n : names) seen = seen || n.compare(p.name, Qt::CaseInsensitive) == 0;
        if (!seen) names.append(p.name);
    }
    return names;
}

QString callText(const QString& procedure, const QStringList& params, bool trailingBlank) {
    QStringList marks;
    for (const QString& p : params) marks << QLatin1Char(':') + p;
    QString text = QStringLiteral("CALL `") + procedure + QStringLiteral("`(") + marks.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
    if (trailingBlank) text += QLatin1Char(' ');
    return text;
}
