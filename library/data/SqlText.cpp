/*
 * Finds, reads and rewrites the order-by clause of SQL text, with field lists separated by ";".
 * FindOrderBy gives a 1-based position (0 for none) that GetOrderByFields reads from and
 * ReplaceOrderBy cuts at.
 */
#include "library/data/SqlText.h"

#include "platform/db/FieldDefs.h"

namespace nuv {

namespace {

// Blanks, tabs and line breaks: every character up to the blank.
bool isBlank(QChar c) {
    // Control characters count as blanks too, not only space, tab, CR and LF.
    return c.unicode() <= 32;
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString QuoteSqlName(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

int FindOrderBy(const QString& sql, bool returnStart) {
    const qsizetype length = sql.size();
    qsizetype from = 0;
    // Quote state of the text before `scanned`, carried forward as the
    // search moves on. Each kind of quote is plain text inside the other.
    qsizetype scanned = 0;
    bool inSingle = false, inDouble = false;
    while (from < length) {
        qsizetype at = sql.indexOf(QLatin1String("order"), from, Qt::CaseInsensitive);
        if (at < 0) return 0;
        // scanned only moves forward, so each character toggles the quote state once, however many
        // "order"s are tried.
        for (; scanned < at; ++scanned) {
            if (sql[scanned] == u'\'' && !inDouble)
                inSingle = !inSingle;
            else if (sql[scanned] == u'"' && !inSingle)
                inDouble = !inDouble;
        }
        from = at + 5;
        if (inSingle || inDouble) continue;
        while (from < length && isBlank(sql[from]))
            ++from;
        // Both results are 1-based: in "select * from t order by x", "order" is at index 16 and
        // "by" at 22, giving 17 with returnStart, else 25, the blank just after "by".
        if (sql.mid(from, 2).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0)
            return int(returnStart ? at + 1 : from + 3);
    }
    return 0;
}

QString GetOrderByFields(const QString& sql) {
    int position = FindOrderBy(sql, false);
    if (position == 0) return QString();
    // position - 1 makes the 1-based result an index, so the text starts right after "by".
    const QString text = trimBlanks(sql.mid(position - 1));
    const qsizetype length = text.size();
    QString result;
    bool taking = true;
    qsizetype i = 0;
    while (i < length) {
        while (i < length) {
            QChar c = text[i];
            if (c == u'"') {
                qsizetype close = text.indexOf(u'"', i + 1);
                // A name whose closing quote is missing runs to the end of the text.
                if (close < 0) close = length;
                if (taking) result += text.mid(i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
            if (isBlank(c) || c == u',' || c == u';') break;
            if (taking) result += c;
            ++i;
        }
        if (i < length && text[i] == u';') break;
        // Words after the first of an item, such as "desc", are skipped until a comma, which adds
        // ";" and starts the next name.
        taking = false;
        while (i < length && (isBlank(text[i]) || text[i] == u',')) {
            if (text[i] == u',') {
                result += u';';
                taking = true;
            }
            ++i;
        }
    }
    return result;
}

QString ReplaceOrderBy(const QString& sql, const QString& fields, bool quote) {
    QString order;
    if (quote) {
        QStringList names;
        for (const QString& name : SplitFieldNames(fields))
            names << QuoteSqlName(name);
        order = names.join(u',');
    } else {
        // Unquoted, the ";"-list becomes a comma list as it stands.
        order = QString(fields).replace(u';', u',');
    }
    QString head;
    int start = FindOrderBy(sql, true);
    if (start > 0) {
        // Everything from "order" to the end is dropped, including any text after the clause.
        head = sql.left(start - 1);
    } else {
        head = trimBlanks(sql);
        // Without a clause, trailing blanks and one final ";" go, so the new clause is appended to
        // the statement itself.
        if (head.endsWith(u';')) head.chop(1);
    }
    if (order.isEmpty()) return head;
    return head + QStringLiteral("\r\norder by ") + order;
}

} // namespace nuv
