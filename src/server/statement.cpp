/*
 * Finds :name placeholders in statement text while skipping quoted text, builds CALL statements,
 * and judges from the called procedure's name whether a call only reads. The driver substitutes
 * values through parsePlaceholders, Query creates its parameters from placeholderNames, and the
 * driver's failure path uses onlyReads.
 */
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
            // A backslash skips the next character inside single or double quotes, but not inside
            // backquotes. A doubled quote closes and reopens the quote, so it needs no case of its
            // own.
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
            // In CALL p(:a, ':b') only :a counts, with start 7 and length 2. A colon not followed
            // by a letter, digit or underscore stays as text.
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
        // Names are compared case-insensitively and the first spelling is kept, so :A and :a make
        // one parameter.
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

QString procedureOf(const QString& text) {
    const QString t = text.trimmed();
    // CALL must be followed by a blank, so CALLp, or any text shorter than five characters, is not
    // a call.
    if (!t.startsWith(QLatin1String("call"), Qt::CaseInsensitive) || t.size() < 5 || !t[4].isSpace()) return {};
    qsizetype i = 4;
    while (i < t.size() && t[i].isSpace()) ++i;
    qsizetype j = i;
    while (j < t.size() && (isNameChar(t[j]) || t[j] == u'`')) ++j;
    QString name = t.mid(i, j - i);
    name.remove(QLatin1Char('`'));
    return name;
}

bool onlyReads(const QString& text) {
    const QString p = procedureOf(text).toLower();
    // Text that is not a CALL counts as changing.
    if (p.isEmpty()) return false;
    for (const char* suffix : {"_tampildata", "_ambildata", "_cekstatus", "_cek_passlama"}) {
        if (p.endsWith(QLatin1String(suffix))) return true;
    }
    return p.startsWith(QLatin1String("pilih")) || p.startsWith(QLatin1String("laporan_")) ||
           p.startsWith(QLatin1String("monitoring_")) || p == QLatin1String("login_cek") ||
           p.startsWith(QLatin1String("app_version_cek"));
}
