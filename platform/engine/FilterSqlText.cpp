#include "platform/engine/FilterSqlTerms.h"

namespace nuv {

using filter::CompareOp;
using filter::Operand;
using namespace filtersql;

namespace {

// Text the engines hold as the dataset does: no unpaired surrogate (which
// has no UTF-8 form) and no NUL (which PostgreSQL cannot hold).
bool isPortable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isNull()) return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// The dataset orders text by UTF-16 code units, the engines by code points;
// the two agree unless a text holds a unit from U+D800 up.
bool ordersAlike(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0xD800) return false;
    return true;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// The smallest text above every text that starts with prefix, by code
// point; nullopt when there is none.
std::optional<QString> prefixEnd(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last < 0x10FFFF) {
            points << (last + 1 == 0xD800 ? 0xE000 : last + 1);
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                     points.size());
        }
    }
    return std::nullopt;
}

bool excludesEmpty(CompareOp op) {
    return op == CompareOp::NotEqual || op == CompareOp::Less || op == CompareOp::LessEqual;
}

} // namespace

// Empty text is Null to the dataset, so it matches nothing; an engine may
// hold '' (written by another program), which must not match either.
std::optional<TSqlPart> TFilterTerms::TextWithLiteral(const TFilterColumn& column, CompareOp op,
                                                      const Operand& literal) const {
    if (literal.kind != Operand::Kind::String) return std::nullopt;
    const bool prefix =
        filter::IsPrefixLiteral(op, literal, !options_.testFlag(foNoPartialCompare));
    const QString text = prefix ? literal.text.chopped(1) : literal.text;
    if (!isPortable(text)) return std::nullopt;
    const QString& c = column.Sql;
    // Every value is above the empty text.
    if (text.isEmpty()) return prefix || Holds(op, 1) ? IsNull(column, true) : Constant(false);
    if (options_.testFlag(foCaseInsensitive)) return CaseInsensitiveText(column, op, text, prefix);
    // Ranges and orders by code point; PostgreSQL's default collation orders by language.
    const QString ordered = sqlite_ ? c : c + " COLLATE \"C\"";
    if (prefix) {
        const std::optional<QString> end = prefixEnd(text);
        if (!end) return TSqlPart{ordered + " >= ?", {text}};
        return TSqlPart{"(" + ordered + " >= ? AND " + ordered + " < ?)", {text, *end}};
    }
    if (op != CompareOp::Equal && op != CompareOp::NotEqual && !ordersAlike(text))
        return std::nullopt;
    const QString& subject = op == CompareOp::Equal || op == CompareOp::NotEqual ? c : ordered;
    const QString compared = Compared(subject, op, "?");
    if (excludesEmpty(op)) return TSqlPart{"(" + compared + " AND " + c + " <> '')", {text}};
    return TSqlPart{compared, {text}};
}

// Qt folds case letter by letter; for an ASCII text only ASCII letters and
// two others (KELVIN SIGN and LONG S, folding to k and s) can match it.
std::optional<TSqlPart> TFilterTerms::CaseInsensitiveText(const TFilterColumn& column, CompareOp op,
                                                          const QString& text, bool prefix) const {
    if (!isAscii(text)) return std::nullopt;
    const QString& c = column.Sql;
    QString subject, mark = "?";
    QString value = text;
    if (sqlite_) {
        subject = "replace(replace(" + c + ", char(8490), 'k'), char(383), 's')";
        mark = "? COLLATE NOCASE";
    } else {
        // PostgreSQL folds K and ſ only under some locales and cannot name
        // them in every database encoding: texts that could meet them, and
        // orders, stay with the dataset.
        if (op != CompareOp::Equal && op != CompareOp::NotEqual) return std::nullopt;
        const QString lower = text.toLower();
        if (lower.contains(u'k') || lower.contains(u's')) return std::nullopt;
        subject = "lower(" + c + " COLLATE \"C\")";
        value = lower;
    }
    if (prefix)
        return TSqlPart{
            "substr(" + subject + ", 1, " + QString::number(text.size()) + ") = " + mark, {value}};
    const QString compared = Compared(subject, op, mark);
    if (excludesEmpty(op)) return TSqlPart{"(" + compared + " AND " + c + " <> '')", {value}};
    return TSqlPart{compared, {value}};
}

std::optional<TSqlPart> TFilterTerms::TextsCompared(const TFilterColumn& left, CompareOp op,
                                                    const TFilterColumn& right) const {
    // Orders of arbitrary texts, and equality without case, differ between
    // the dataset and the engines.
    if (options_.testFlag(foCaseInsensitive) ||
        (op != CompareOp::Equal && op != CompareOp::NotEqual))
        return std::nullopt;
    // An explicit collation, so that columns of different collations compare.
    const QString other = sqlite_ ? right.Sql : right.Sql + " COLLATE \"C\"";
    QString text = "(" + Compared(left.Sql, op, other) + " AND " + left.Sql + " <> ''";
    if (op == CompareOp::NotEqual) text += " AND " + right.Sql + " <> ''";
    return TSqlPart{text + ")", {}};
}

} // namespace nuv
