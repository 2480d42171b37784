#include "platform/engine/FilterSql.h"

#include "platform/db/FilterParser.h"
#include "platform/db/TextOrder.h"
#include "platform/engine/FilterSqlTerms.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace nuv {

using filter::CompareOp;
using filter::Condition;
using filter::Operand;

namespace {

// SQLite's parser stack (of 100 entries) overflows at 28 to 40 nested
// parentheses, depending on what they hold, and its expression trees at
// 1000 levels; a filter that would nest deeper stays with the dataset. So
// do filters with more values than SQLite binds.
constexpr int kMaxNesting = 20;
constexpr qsizetype kMaxValues = 30000;
// Terms joined by one "and" or "or" are written in groups of this many, so
// a long list nests a few levels deep instead of one level per term.
constexpr size_t kGroupSize = 8;

// A condition in negation normal form: "not" applies to single conditions
// only, so no Null under a "not" can turn false into true. Terms with Null
// then act as false wherever they stand, as in the dataset.
struct Formula {
    enum class Kind { Term, All, Any };
    Kind kind = Kind::Term;
    TSqlPart term;
    std::vector<Formula> parts;
};

class Translator {
public:
    Translator(TFilterOptions options, TDriverKind driver, const TFilterColumnResolver& resolve)
        : terms_(driver, options), resolve_(resolve) {}

    std::optional<Formula> Translate(const Condition& c, bool negated) {
        switch (c.kind) {
        case Condition::Kind::Not:
            return Translate(*c.terms.front(), !negated);
        case Condition::Kind::Or:
        case Condition::Kind::And: {
            // De Morgan: a negated "and" is an "or" of negations.
            const bool all = (c.kind == Condition::Kind::And) != negated;
            Formula joined;
            joined.kind = all ? Formula::Kind::All : Formula::Kind::Any;
            std::vector<const Condition*> terms, paired;
            for (const auto& term : c.terms)
                terms.push_back(term.get());
            if (all && !negated) SpeltPrefixRanges(terms, joined, paired);
            for (const auto& term : c.terms) {
                if (std::find(paired.begin(), paired.end(), term.get()) != paired.end()) continue;
                std::optional<Formula> part = Translate(*term, negated);
                if (!part) return std::nullopt;
                if (part->kind == joined.kind)
                    std::move(part->parts.begin(), part->parts.end(),
                              std::back_inserter(joined.parts));
                else
                    joined.parts.push_back(std::move(*part));
            }
            if (all && !negated) AddPrefixRangeHints(terms, joined, paired);
            return joined;
        }
        case Condition::Kind::IsNull:
            return Single(IsNull(c.left, c.negated != negated), false);
        case Condition::Kind::Operand:
            return Single(Alone(c.left), negated);
        case Condition::Kind::Compare:
            return Single(Compare(c.left, c.op, c.right), negated);
        }
        return std::nullopt;
    }

    // A case-insensitive prefix condition the engine cannot select exactly
    // (c alone, or a prefix range among conjuncts), as a superset.
    std::optional<TSqlPart> PrefixSuperset(const Condition& c) const {
        if (c.kind != Condition::Kind::Compare || c.negated) return std::nullopt;
        const bool fieldFirst = c.left.kind == Operand::Kind::Field;
        const Operand& field = fieldFirst ? c.left : c.right;
        const Operand& literal = fieldFirst ? c.right : c.left;
        if (field.kind != Operand::Kind::Field ||
            !filter::IsPrefixLiteral(c.op, literal, !terms_.Options().testFlag(foNoPartialCompare)))
            return std::nullopt;
        return StringSuperset(field.text, literal.text.chopped(1));
    }
    std::vector<Formula> PrefixRangeSupersets(const std::vector<const Condition*>& terms) const {
        std::vector<Formula> found;
        for (const PrefixRange& r : PrefixRanges(terms))
            if (std::optional<TSqlPart> superset =
                    terms_.CaseInsensitivePrefixSuperset(r.column, r.text)) {
                Formula f;
                f.term = std::move(*superset);
                found.push_back(std::move(f));
            }
        return found;
    }

private:
    struct TextBound {
        QString field, text;
        CompareOp op;
    };
    // "field op 'text'" with the field first.
    static std::optional<TextBound> Bound(const Condition& c) {
        if (c.kind != Condition::Kind::Compare || c.negated) return std::nullopt;
        const bool fieldFirst = c.left.kind == Operand::Kind::Field;
        const Operand& field = fieldFirst ? c.left : c.right;
        const Operand& literal = fieldFirst ? c.right : c.left;
        if (field.kind != Operand::Kind::Field || literal.kind != Operand::Kind::String)
            return std::nullopt;
        return TextBound{field.text, literal.text, fieldFirst ? c.op : filter::Mirrored(c.op)};
    }
    std::optional<TSqlPart> StringSuperset(const QString& field, const QString& prefix) const {
        const std::optional<TFilterColumn> column = ColumnNamed(field);
        if (!column || column->Type != ftString || prefix.isEmpty()) return std::nullopt;
        return terms_.CaseInsensitivePrefixSuperset(*column, prefix);
    }

    // A single condition, negated so that Null counts as false before the
    // negation, as it does for the dataset.
    static std::optional<Formula> Single(std::optional<TSqlPart> part, bool negated) {
        if (!part) return std::nullopt;
        if (negated) part->text = "(" + part->text + ") IS NOT TRUE";
        Formula f;
        f.term = std::move(*part);
        return f;
    }

    // "F >= 'T' and F <= 'T<highest character>'" among terms: the texts
    // that begin with T (up to that character).
    struct PrefixRange {
        const Condition* from;
        const Condition* through;
        TFilterColumn column;
        QString text;
    };
    std::vector<PrefixRange> PrefixRanges(const std::vector<const Condition*>& terms) const {
        std::vector<PrefixRange> found;
        for (const Condition* low : terms)
            for (const Condition* high : terms) {
                const auto from = Bound(*low), through = Bound(*high);
                if (!from || !through || from->op != CompareOp::GreaterEqual ||
                    through->op != CompareOp::LessEqual ||
                    through->field.compare(from->field, Qt::CaseInsensitive) != 0 ||
                    through->text != from->text + HighestTextCharacter())
                    continue;
                const std::optional<TFilterColumn> column = ColumnNamed(from->field);
                if (column && column->Type == ftString && !from->text.isEmpty())
                    found.push_back({low, high, *column, from->text});
            }
        return found;
    }

    // Without case, such a pair spelt out in its case forms selects those
    // texts exactly, through the case-insensitive index alone.
    void SpeltPrefixRanges(const std::vector<const Condition*>& terms, Formula& joined,
                           std::vector<const Condition*>& paired) const {
        if (!terms_.Options().testFlag(foCaseInsensitive)) return;
        for (const PrefixRange& r : PrefixRanges(terms)) {
            bool exact = false;
            std::optional<TSqlPart> spelt =
                terms_.CaseInsensitivePrefixSuperset(r.column, r.text, &exact, true);
            if (!spelt || !exact) continue;
            Formula f;
            f.term = std::move(*spelt);
            joined.parts.push_back(std::move(f));
            paired.push_back(r.from);
            paired.push_back(r.through);
        }
    }

    // Otherwise what the engine's case-insensitive index knows of those
    // texts joins the pair, so that index can answer.
    void AddPrefixRangeHints(const std::vector<const Condition*>& terms, Formula& joined,
                             const std::vector<const Condition*>& paired) const {
        for (const PrefixRange& r : PrefixRanges(terms)) {
            if (std::find(paired.begin(), paired.end(), r.from) != paired.end()) continue;
            if (std::optional<TSqlPart> hint =
                    terms_.PrefixRangeHint(r.column, r.text, r.text + HighestTextCharacter())) {
                Formula f;
                f.term = std::move(*hint);
                joined.parts.push_back(std::move(f));
            }
        }
    }

    std::optional<TFilterColumn> ColumnNamed(const QString& name) const {
        TFilterColumn column = resolve_(name);
        if (column.Sql.isEmpty()) return std::nullopt; // a field the engine does not hold
        return column;
    }
    std::optional<TFilterColumn> Column(const Operand& operand) const {
        return ColumnNamed(operand.text);
    }

    std::optional<TSqlPart> IsNull(const Operand& operand, bool negated) const {
        if (operand.IsLiteral())
            return TFilterTerms::Constant((operand.kind == Operand::Kind::Null) != negated);
        const std::optional<TFilterColumn> column = Column(operand);
        if (!column) return std::nullopt;
        return terms_.IsNull(*column, negated);
    }

    std::optional<TSqlPart> Alone(const Operand& operand) const {
        if (operand.kind == Operand::Kind::Boolean) return TFilterTerms::Constant(operand.boolean);
        if (operand.kind != Operand::Kind::Field) return std::nullopt;
        const std::optional<TFilterColumn> column = Column(operand);
        if (!column) return std::nullopt;
        return terms_.IsTrue(*column);
    }

    std::optional<TSqlPart> Compare(const Operand& left, CompareOp op, const Operand& right) const {
        if (left.kind == Operand::Kind::Null || right.kind == Operand::Kind::Null) {
            const Operand& other = left.kind == Operand::Kind::Null ? right : left;
            if (op == CompareOp::Equal || op == CompareOp::NotEqual)
                return IsNull(other, op == CompareOp::NotEqual);
            if (other.kind == Operand::Kind::Field && !Column(other)) return std::nullopt;
            return TFilterTerms::Constant(false);
        }
        if (left.IsLiteral() && right.IsLiteral()) return std::nullopt; // rare; the dataset decides
        if (left.IsLiteral()) return Compare(right, filter::Mirrored(op), left);
        const std::optional<TFilterColumn> column = Column(left);
        if (!column) return std::nullopt;
        if (right.IsLiteral()) return terms_.WithLiteral(*column, op, right);
        const std::optional<TFilterColumn> other = Column(right);
        if (!other) return std::nullopt;
        return terms_.WithColumn(*column, op, *other);
    }

    TFilterTerms terms_;
    const TFilterColumnResolver& resolve_;
};

void write(const Formula& f, TSqlPart& out);

void writeGroup(const Formula& f, size_t from, size_t to, TSqlPart& out) {
    const size_t count = to - from;
    const QString joint = f.kind == Formula::Kind::All ? " AND " : " OR ";
    out.text += '(';
    if (count <= kGroupSize) {
        for (size_t i = from; i < to; ++i) {
            if (i > from) out.text += joint;
            write(f.parts[i], out);
        }
    } else {
        // kGroupSize groups of nearly equal size.
        for (size_t g = 0; g < kGroupSize; ++g) {
            if (g > 0) out.text += joint;
            writeGroup(f, from + count * g / kGroupSize, from + count * (g + 1) / kGroupSize, out);
        }
    }
    out.text += ')';
}

void write(const Formula& f, TSqlPart& out) {
    if (f.kind == Formula::Kind::Term) {
        out.text += f.term.text;
        out.values += f.term.values;
        return;
    }
    writeGroup(f, 0, f.parts.size(), out);
}

// The deepest nesting of parentheses outside quoted constants.
int nesting(const QString& sql) {
    int depth = 0, deepest = 0;
    bool quoted = false;
    for (QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            deepest = std::max(deepest, ++depth);
        else if (!quoted && c == u')')
            --depth;
    }
    return deepest;
}

// The "and"ed conditions at the top of a filter.
void conjuncts(const Condition& c, std::vector<const Condition*>& out) {
    if (c.kind != Condition::Kind::And) {
        out.push_back(&c);
        return;
    }
    for (const auto& term : c.terms)
        conjuncts(*term, out);
}

bool finish(const Formula& formula, TFilterSql& result) {
    // Parenthesised as a whole, as the engine joins it to other conditions.
    TSqlPart sql;
    write(formula, sql);
    if (formula.kind == Formula::Kind::Term) sql.text = '(' + sql.text + ')';
    if (nesting(sql.text) > kMaxNesting || sql.values.size() > kMaxValues) return false;
    result.Condition = sql.text;
    result.Values = sql.values;
    return true;
}

} // namespace

bool FilterToSql(const QString& text, TFilterOptions options, TDriverKind driver,
                 const TFilterColumnResolver& resolve, TFilterSql& result) {
    std::unique_ptr<Condition> tree = filter::ParseFilter(text);
    if (!tree) return false;
    Translator translator(options, driver, resolve);
    const std::optional<Formula> formula = translator.Translate(*tree, false);
    if (!formula) return false;
    return finish(*formula, result);
}

bool FilterSupersetToSql(const QString& text, TFilterOptions options, TDriverKind driver,
                         const TFilterColumnResolver& resolve, TFilterSql& result) {
    if (!options.testFlag(foCaseInsensitive)) return false;
    std::unique_ptr<Condition> tree = filter::ParseFilter(text);
    if (!tree) return false;
    std::vector<const Condition*> terms;
    conjuncts(*tree, terms);
    Translator translator(options, driver, resolve);
    Formula all;
    all.kind = Formula::Kind::All;
    bool narrowed = false;
    for (const Condition* c : terms) {
        std::optional<Formula> part = translator.Translate(*c, false);
        if (!part) {
            std::optional<TSqlPart> superset = translator.PrefixSuperset(*c);
            if (!superset) continue;
            narrowed = true;
            part.emplace();
            part->term = std::move(*superset);
        }
        all.parts.push_back(std::move(*part));
    }
    for (Formula& superset : translator.PrefixRangeSupersets(terms)) {
        narrowed = true;
        all.parts.push_back(std::move(superset));
    }
    return narrowed && finish(all, result);
}

} // namespace nuv
