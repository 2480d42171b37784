/*
 * Text helpers for SQL. SqlCodeMask blanks literals, quoted identifiers and comments so that later
 * scans see only code, at the original positions. RewriteTableNames uses that mask to find bare
 * name.db identifiers while copying from the original text. quotedEnd and isEscapeStringPrefix
 * decide where each quoted part ends.
 */
#include "platform/engine/SqlNames.h"

namespace nuv {

namespace {

const QLatin1String kExtension(".db");

bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// '$' and digits may continue an identifier but not start one.
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// End (exclusive) of a quoted part that starts at `start` with `open` and
// ends with `close`; a doubled closing character stands for itself unless
// the two are different. Backslashes escape in PostgreSQL's E'...' strings.
qsizetype quotedEnd(const QString& sql, qsizetype start, QChar open, QChar close,
                    bool backslashEscapes) {
    // For 'it''s' the doubled quote is skipped and the end lies just past the final quote; an
    // unterminated part ends at the end of the text.
    const qsizetype n = sql.size();
    qsizetype i = start + 1;
    while (i < n) {
        const QChar c = sql[i];
        // A backslash skips the character after it, so an escaped quote in E'...' does not end the
        // string.
        if (backslashEscapes && c == u'\\') {
            i += 2;
            continue;
        }
        if (c == close) {
            if (open == close && i + 1 < n && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

// An E or e standing alone right before the quote makes an escape string.
bool isEscapeStringPrefix(const QString& sql, qsizetype quote) {
    if (quote < 1 || (sql[quote - 1] != u'E' && sql[quote - 1] != u'e')) return false;
    // The E must not end a longer word: in typeE'a' the quote opens an ordinary string.
    return quote < 2 || !isIdentifierChar(sql[quote - 2]);
}

} // namespace

QString TableNameOf(const QString& name) {
    // The name must be longer than the extension, so ".db" alone stays a name, while "People.DB"
    // gives "People".
    if (name.size() > kExtension.size() && name.endsWith(kExtension, Qt::CaseInsensitive))
        return name.chopped(kExtension.size());
    return name;
}

QString SqlCodeMask(const QString& sql) {
    QString mask = sql;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i;
        // Only a single-quoted string can be an escape string; double quotes, backticks and
        // brackets never treat backslashes specially.
        if (c == u'\'')
            end = quotedEnd(sql, i, c, c, isEscapeStringPrefix(sql, i));
        else if (c == u'"' || c == u'`')
            end = quotedEnd(sql, i, c, c, false);
        else if (c == u'[')
            end = quotedEnd(sql, i, c, u']', false);
        else if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i);
            if (end < 0) end = n;
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        }
        // A character that opens nothing is kept, and the scan moves on by one.
        if (end == i) {
            ++i;
            continue;
        }
        for (qsizetype k = i; k < end; ++k)
            mask[k] = u' ';
        i = end;
    }
    return mask;
}

QString RewriteTableNames(const QString& sql) {
    const QString code = SqlCodeMask(sql);
    const qsizetype n = code.size();
    QString result;
    result.reserve(n);
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        // Words are found in the mask, so names inside literals, quoted identifiers and comments
        // are never rewritten.
        const bool startsWord = i == 0 || !isIdentifierChar(code[i - 1]);
        if (!startsWord || !isIdentifierStart(code[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isIdentifierChar(code[end]))
            ++end;
        const qsizetype after = end + kExtension.size();
        // The identifier must be followed by .db in any case and then by a non-identifier
        // character, so "Cont.db where" is rewritten and "Cont.dbx" is not. The original text up
        // to the identifier's end is copied and the extension is skipped.
        if (QStringView(code)
                    .mid(end, kExtension.size())
                    .compare(kExtension, Qt::CaseInsensitive) == 0 &&
            (after == n || !isIdentifierChar(code[after]))) {
            result += QStringView(sql).mid(copied, end - copied);
            copied = after;
        }
        i = end;
    }
    result += QStringView(sql).mid(copied);
    return result;
}

} // namespace nuv
