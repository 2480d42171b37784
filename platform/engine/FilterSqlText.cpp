#include "platform/db/TextOrder.h"
#include "platform/engine/FilterSqlTerms.h"

#include <QMultiHash>
#include <algorithm>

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

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// ASCII, or ASCII followed by the highest character (the end of a prefix
// range): nothing folds to or from that character.
bool isAsciiUpToHighest(const QString& text) {
    const QString highest = HighestTextCharacter();
    return isAscii(text.endsWith(highest) ? QStringView(text).chopped(highest.size()) : text);
}

// Whether an ASCII text has a letter that KELVIN SIGN or LONG S fold to.
bool hasFoldTarget(const QString& text) {
    const QString lower = text.toLower();
    return lower.contains(u'k') || lower.contains(u's');
}

QString asciiLower(const QString& text) {
    QString lower = text;
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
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

// "from <= subject < end" with the bounds bound (and mark added to each).
TSqlPart range(const QString& subject, const QString& from, const std::optional<QString>& end,
               const QString& mark = "?") {
    if (!end) return TSqlPart{subject + " >= " + mark, {from}};
    return TSqlPart{"(" + subject + " >= " + mark + " AND " + subject + " < " + mark + ")",
                    {from, *end}};
}

// The texts whose ASCII letters, lowered, begin with the prefix: SQLite's
// NOCASE range, which folds its bounds too. Lowered texts hold no 'A' to
// 'Z', so an end that lands there ('@' + 1) moves on to '['.
TSqlPart noCasePrefixRange(const QString& column, const QString& prefix) {
    const QString from = asciiLower(prefix);
    std::optional<QString> end = prefixEnd(from);
    if (end && end->back() >= u'A' && end->back() <= u'Z') end->back() = u'[';
    return range(column, from, end, "? COLLATE NOCASE");
}

bool excludesEmpty(CompareOp op) {
    return op == CompareOp::NotEqual || op == CompareOp::Less || op == CompareOp::LessEqual;
}

TSqlPart both(const TSqlPart& a, const TSqlPart& b) {
    return TSqlPart{"(" + a.text + " AND " + b.text + ")", a.values + b.values};
}

// Every code point Qt folds to each folded form other than itself.
const QMultiHash<char32_t, char32_t>& foldedFrom() {
    static const QMultiHash<char32_t, char32_t> sources = [] {
        QMultiHash<char32_t, char32_t> result;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded != c) result.insert(folded, c);
        }
        return result;
    }();
    return sources;
}

// The code points that fold as c does, c among them.
QList<char32_t> foldVariants(char32_t c) {
    const char32_t folded = QChar::toCaseFolded(c);
    QList<char32_t> variants = foldedFrom().values(folded);
    variants << folded;
    return variants;
}

} // namespace

bool FoldsAsTheEngineDoes(const QString& text) {
    return isAscii(text) && !hasFoldTarget(text);
}

QString TFilterTerms::CodePointOrdered(const TFilterColumn& column) const {
    // PostgreSQL orders by language under other collations; "C" orders by
    // code point but keeps an index on the column from serving.
    return sqlite_ || column.CodePointOrder ? column.Sql : column.Sql + " COLLATE \"C\"";
}

// Lowered ASCII letters, the rest kept: SQLite's NOCASE, and PostgreSQL's
// lower() under the "C" collation.
QString TFilterTerms::AsciiLowered(const TFilterColumn& column) const {
    return column.CodePointOrder ? "lower(" + column.Sql + ")"
                                 : "lower(" + column.Sql + " COLLATE \"C\")";
}

std::optional<TSqlPart> TFilterTerms::PrefixHint(const TFilterColumn& column,
                                                 const QString& prefix) const {
    if (sqlite_) return noCasePrefixRange(column.Sql, prefix);
    if (!column.CodePointOrder) return std::nullopt; // lower() may fold more than ASCII
    const QString from = asciiLower(prefix);
    return range(AsciiLowered(column), from, prefixEnd(from));
}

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
    // The dataset orders by code point too.
    const QString ordered = CodePointOrdered(column);
    if (prefix) {
        // A text that begins with the prefix begins with it also after
        // lowering ASCII letters: a case-insensitive index serves that.
        const TSqlPart exact = range(ordered, text, prefixEnd(text));
        const std::optional<TSqlPart> hint = PrefixHint(column, text);
        return hint ? both(exact, *hint) : exact;
    }
    const QString& subject = op == CompareOp::Equal || op == CompareOp::NotEqual ? c : ordered;
    const QString compared = Compared(subject, op, "?");
    if (excludesEmpty(op)) return TSqlPart{"(" + compared + " AND " + c + " <> '')", {text}};
    return TSqlPart{compared, {text}};
}

// Qt folds case letter by letter; for an ASCII text only ASCII letters and
// two others (KELVIN SIGN and LONG S, folding to k and s) can match it.
std::optional<TSqlPart> TFilterTerms::CaseInsensitiveText(const TFilterColumn& column, CompareOp op,
                                                          const QString& text, bool prefix) const {
    if (prefix) {
        // Without k and s, lowering ASCII letters is the dataset's folding,
        // so a case-insensitive index answers the prefix; other prefixes
        // spelt out in their case forms, as long as they are few.
        if (FoldsAsTheEngineDoes(text))
            if (std::optional<TSqlPart> indexed = PrefixHint(column, text)) return indexed;
        bool exact = false;
        std::optional<TSqlPart> spelt = CaseInsensitivePrefixSuperset(column, text, &exact);
        if (spelt && exact) return spelt;
    }
    if (!isAsciiUpToHighest(text)) return std::nullopt;
    const QString& c = column.Sql;
    if (prefix && !isAscii(text)) return std::nullopt; // substr counts characters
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
        if (!isAscii(text) || hasFoldTarget(text)) return std::nullopt;
        subject = AsciiLowered(column);
        value = text.toLower();
    }
    if (prefix) {
        const TSqlPart exact{
            "substr(" + subject + ", 1, " + QString::number(text.size()) + ") = " + mark, {value}};
        const std::optional<TSqlPart> hint = CaseInsensitivePrefixSuperset(column, text);
        return hint ? both(exact, *hint) : exact;
    }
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

std::optional<TSqlPart> TFilterTerms::PrefixRangeHint(const TFilterColumn& column,
                                                      const QString& from,
                                                      const QString& through) const {
    if (through != from + HighestTextCharacter() || from.isEmpty() || !isPortable(from))
        return std::nullopt;
    // Without case the range is a prefix of folded texts; lowering ASCII
    // letters folds them alike only without k and s.
    if (options_.testFlag(foCaseInsensitive) && (!isAscii(from) || hasFoldTarget(from)))
        return CaseInsensitivePrefixSuperset(column, from);
    return PrefixHint(column, from);
}

// The prefix's characters in each of the forms Qt folds alike, up to
// kMaxPrefixForms combinations (ASCII letters count once: the engine's
// folding takes their other case), lowered; whole when every character was
// spelt out. PostgreSQL may hold texts in an encoding without a form
// (KELVIN SIGN for k): a form beyond Latin-1 that the prefix does not name
// itself leaves it to the dataset (nullopt).
std::optional<QStringList> TFilterTerms::SpeltForms(const QString& prefix, bool& whole) const {
    constexpr qsizetype kMaxPrefixForms = 16;
    whole = false;
    if (prefix.isEmpty() || !isPortable(prefix)) return std::nullopt;
    QStringList forms{QString()};
    const QList<uint> points = prefix.toUcs4();
    qsizetype spelt = 0;
    for (; spelt < points.size(); ++spelt) {
        QStringList variants;
        for (char32_t variant : foldVariants(points[spelt])) {
            if (!sqlite_ && variant > 0xFF && !points.contains(variant)) return std::nullopt;
            const QString lowered = asciiLower(QString::fromUcs4(&variant, 1));
            if (!variants.contains(lowered)) variants << lowered;
        }
        if (forms.size() * variants.size() > kMaxPrefixForms) break;
        QStringList longer;
        for (const QString& form : std::as_const(forms))
            for (const QString& variant : std::as_const(variants))
                longer << form + variant;
        forms = longer;
    }
    if (spelt == 0) return std::nullopt;
    whole = spelt == points.size();
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return CompareTextByCodePoint(a, b) < 0; });
    return forms;
}

// Each form a range of lowered texts.
std::optional<TSqlPart> TFilterTerms::CaseInsensitivePrefixSuperset(const TFilterColumn& column,
                                                                    const QString& prefix,
                                                                    bool* exact,
                                                                    bool throughHighest) const {
    bool whole = false;
    const std::optional<QStringList> forms = SpeltForms(prefix, whole);
    if (exact) *exact = forms && whole;
    if (!forms) return std::nullopt;
    const QString subject = sqlite_ ? column.Sql : AsciiLowered(column);
    const QString mark = sqlite_ ? "? COLLATE NOCASE" : "?";
    TSqlPart any;
    for (const QString& form : *forms) {
        TSqlPart part;
        if (whole && throughHighest)
            part = TSqlPart{"(" + subject + " >= " + mark + " AND " + subject + " <= " + mark + ")",
                            {form, form + HighestTextCharacter()}};
        else
            part = sqlite_ ? noCasePrefixRange(column.Sql, form)
                           : range(subject, form, prefixEnd(form));
        any.text += (any.text.isEmpty() ? "(" : " OR ") + part.text;
        any.values += part.values;
    }
    any.text += ")";
    return any;
}

std::optional<TSqlPart> TFilterTerms::CaseInsensitivePrefixBounds(const TFilterColumn& column,
                                                                  const QString& prefix) const {
    bool whole = false;
    const std::optional<QStringList> forms = SpeltForms(prefix, whole);
    if (!forms) return std::nullopt;
    if (sqlite_) {
        TSqlPart first = noCasePrefixRange(column.Sql, forms->first());
        const TSqlPart last = noCasePrefixRange(column.Sql, forms->last());
        if (last.values.size() < 2)
            return TSqlPart{column.Sql + " >= ? COLLATE NOCASE", {first.values[0]}};
        return TSqlPart{"(" + column.Sql + " >= ? COLLATE NOCASE AND " + column.Sql +
                            " < ? COLLATE NOCASE)",
                        {first.values[0], last.values[1]}};
    }
    return range(AsciiLowered(column), forms->first(), prefixEnd(forms->last()));
}

} // namespace nuv
