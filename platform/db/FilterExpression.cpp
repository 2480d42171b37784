/*
 * Compiles a filter text once into a tree of evaluation nodes, then tests records against that
 * tree. ParseFilter produces the syntax tree. Compiler resolves each field name to an index and
 * type, converts literals to the field's type up front, chooses one comparison order per field
 * type, and records which field indexes the filter reads. Matches walks the nodes and pulls each
 * value by index through the caller's ValueSource, so a record is read only as far as the nodes
 * need it. A Null or empty-text value fails every comparison; only the IS NULL tests can pass on
 * it.
 */
#include "platform/db/FilterExpression.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/FilterLiterals.h"
#include "platform/db/FilterParser.h"
#include "platform/db/TextOrder.h"

#include <QDateTime>

namespace nuv {

namespace filter {

using ValueSource = std::function<QVariant(int index)>;

// One compiled condition; Eval asks valueOf for the fields it needs and returns whether the record
// passes.
class Node {
public:
    virtual ~Node() = default;
    virtual bool Eval(const ValueSource& valueOf) const = 0;
};

} // namespace filter

namespace {

using namespace filter;
using NodePtr = std::unique_ptr<Node>;

constexpr const char* SFilterTypeMismatch = "Type mismatch in expression";

[[noreturn]] void raiseTypeMismatch() {
    throw EDatabaseError(QString::fromLatin1(SFilterTypeMismatch));
}

// Uses only operator<, so any type with a less-than works; e.g. sign(3, 5) is -1 and sign(5, 5) is
// 0.
template <typename T> int sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// ---- Reading record values without conversions that allocate ----

// Empty text is Null, as string fields store it; a text read from a
// database that holds '' is no exception.
bool isNullValue(const QVariant& value) {
    // Reads the string in place without a copy: "" counts as Null; other types defer to VarIsNull.
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString*>(value.constData())->isEmpty();
    return VarIsNull(value);
}

// Returns the variant's own string when it holds one; otherwise converts into scratch, which must
// outlive the returned reference.
const QString& textOf(const QVariant& value, QString& scratch) {
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    scratch = value.toString();
    return scratch;
}

// Dates, date-times and times of day of a record as moments.
Moment momentOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return MomentOf(*static_cast<const QDate*>(value.constData()));
    case QMetaType::QTime:
        // A time of day becomes a moment on day 0; e.g. 01:00 gives {0, 3600000}.
        return {0, static_cast<const QTime*>(value.constData())->msecsSinceStartOfDay()};
    case QMetaType::QDateTime: {
        const auto* moment = static_cast<const QDateTime*>(value.constData());
        return MomentOf(moment->date(), moment->time());
    }
    default: {
        const QDateTime moment = value.toDateTime();
        return MomentOf(moment.date(), moment.time());
    }
    }
}

// Each order returns -1, 0 or 1 for Holds, comparing a record value with a literal already in
// native form or with another record value.
struct IntegerOrder {
    int operator()(const QVariant& a, qint64 b) const { return sign(a.toLongLong(), b); }
    int operator()(const QVariant& a, const QVariant& b) const {
        return sign(a.toLongLong(), b.toLongLong());
    }
};

struct FloatOrder {
    int operator()(const QVariant& a, double b) const { return sign(a.toDouble(), b); }
    int operator()(const QVariant& a, const QVariant& b) const {
        return sign(a.toDouble(), b.toDouble());
    }
};

struct BooleanOrder {
    int operator()(const QVariant& a, bool b) const { return sign(a.toBool(), b); }
    int operator()(const QVariant& a, const QVariant& b) const {
        return sign(a.toBool(), b.toBool());
    }
};

struct MomentOrder {
    int operator()(const QVariant& a, const Moment& b) const { return sign(momentOf(a), b); }
    int operator()(const QVariant& a, const QVariant& b) const {
        return sign(momentOf(a), momentOf(b));
    }
};

// By code point, as the engines order text, so that a bound such as
// 'ab' + HighestTextCharacter() holds in both. A case-insensitive literal is
// folded once; the record's text is folded as it is compared.
struct TextOrder {
    Qt::CaseSensitivity sensitivity;
    int operator()(const QVariant& a, const QString& b) const {
        QString scratch;
        // The record's text is compared in place when it is a string; only other types are
        // converted into scratch.
        return CompareTextByCodePoint(textOf(a, scratch), b, sensitivity);
    }
    int operator()(const QVariant& a, const QVariant& b) const {
        QString scratchA, scratchB;
        return CompareTextByCodePoint(textOf(a, scratchA), textOf(b, scratchB), sensitivity);
    }
};

// Fields of types the filter does not know are compared the way keys are.
struct VariantOrder {
    bool caseInsensitive;
    // Fields of unknown kinds compare as VarCompare orders them, with the filter's case option.
    int operator()(const QVariant& a, const QVariant& b) const {
        return VarCompare(a, b, caseInsensitive);
    }
};

// ---- Evaluation nodes ----

class ConstantNode : public Node {
public:
    // A condition whose result is known at compile time, such as a comparison of two literals or
    // of a value with Null.
    explicit ConstantNode(bool value) : value_(value) {}
    bool Eval(const ValueSource&) const override { return value_; }

private:
    bool value_;
};

class NotNode : public Node {
public:
    explicit NotNode(NodePtr term) : term_(std::move(term)) {}
    bool Eval(const ValueSource& valueOf) const override { return !term_->Eval(valueOf); }

private:
    NodePtr term_;
};

// "and" (all terms hold) or "or" (any term holds), stopping at the first term that decides.
class JoinNode : public Node {
public:
    JoinNode(std::vector<NodePtr> terms, bool all) : terms_(std::move(terms)), all_(all) {}
    bool Eval(const ValueSource& valueOf) const override {
        for (const NodePtr& term : terms_)
            if (term->Eval(valueOf) != all_) return !all_;
        return all_;
    }

private:
    std::vector<NodePtr> terms_;
    bool all_;
};

class IsNullNode : public Node {
public:
    IsNullNode(int field, bool negated) : field_(field), negated_(negated) {}
    bool Eval(const ValueSource& valueOf) const override {
        // Comparing with negated_ flips the test: negated gives IS NOT NULL.
        return isNullValue(valueOf(field_)) != negated_;
    }

private:
    int field_;
    bool negated_;
};

class BooleanFieldNode : public Node {
public:
    explicit BooleanFieldNode(int field) : field_(field) {}
    bool Eval(const ValueSource& valueOf) const override {
        const QVariant value = valueOf(field_);
        // A Null boolean field counts as false.
        return !isNullValue(value) && value.toBool();
    }

private:
    int field_;
};

class PrefixNode : public Node {
public:
    PrefixNode(int field, QString prefix, Qt::CaseSensitivity sensitivity)
        : field_(field), prefix_(std::move(prefix)), sensitivity_(sensitivity) {}
    bool Eval(const ValueSource& valueOf) const override {
        const QVariant value = valueOf(field_);
        // Null never matches a prefix; startsWith applies the filter's case option.
        if (isNullValue(value)) return false;
        QString scratch;
        return textOf(value, scratch).startsWith(prefix_, sensitivity_);
    }

private:
    int field_;
    QString prefix_;
    Qt::CaseSensitivity sensitivity_;
};

template <typename Order, typename Literal> class FieldLiteralNode : public Node {
public:
    FieldLiteralNode(int field, CompareOp op, Literal literal, Order order)
        : field_(field), op_(op), literal_(std::move(literal)), order_(order) {}
    bool Eval(const ValueSource& valueOf) const override {
        const QVariant value = valueOf(field_);
        // Null is checked before the order runs, so a Null or empty-text value fails every
        // operator, including <>.
        return !isNullValue(value) && Holds(op_, order_(value, literal_));
    }

private:
    int field_;
    CompareOp op_;
    Literal literal_;
    Order order_;
};

template <typename Order> class FieldFieldNode : public Node {
public:
    FieldFieldNode(int left, CompareOp op, int right, Order order)
        : left_(left), right_(right), op_(op), order_(order) {}
    bool Eval(const ValueSource& valueOf) const override {
        const QVariant left = valueOf(left_);
        // The right value is read only when the left one is not Null.
        if (isNullValue(left)) return false;
        const QVariant right = valueOf(right_);
        return !isNullValue(right) && Holds(op_, order_(left, right));
    }

private:
    int left_, right_;
    CompareOp op_;
    Order order_;
};

template <typename Order, typename Literal>
NodePtr fieldWithLiteral(int field, CompareOp op, Literal literal, Order order = {}) {
    return std::make_unique<FieldLiteralNode<Order, Literal>>(field, op, std::move(literal), order);
}

template <typename Order>
NodePtr fieldWithField(int left, CompareOp op, int right, Order order = {}) {
    return std::make_unique<FieldFieldNode<Order>>(left, op, right, order);
}

// ---- Converting literals to a field's type ----

enum class Kind { Integer, Float, String, Boolean, Date, DateTime, Time, Other };

// Integer and float types are checked first; the rest map by type, and anything unknown becomes
// Other, which falls back to VarCompare.
Kind kindOf(QMetaType::Type type) {
    if (IsIntegerType(type)) return Kind::Integer;
    if (IsFloatType(type)) return Kind::Float;
    switch (type) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Kind::String;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QTime:
        return Kind::Time;
    default:
        return Kind::Other;
    }
}

bool isNumber(Kind kind) {
    return kind == Kind::Integer || kind == Kind::Float;
}

bool isCalendar(Kind kind) {
    return kind == Kind::Date || kind == Kind::DateTime;
}

// Literals in the field's type; a literal of another type raises.
template <typename T> T orMismatch(std::optional<T> value) {
    // A literal that does not convert to the field's type arrives as nullopt and raises instead of
    // being compared.
    if (!value) raiseTypeMismatch();
    return *value;
}

// Any kind other than string, number or boolean gives an invalid QVariant.
QVariant variantOf(const Operand& literal) {
    switch (literal.kind) {
    case Operand::Kind::String:
        return literal.text;
    case Operand::Kind::Number:
        return literal.isInteger ? QVariant(literal.integer) : QVariant(literal.number);
    case Operand::Kind::Boolean:
        return literal.boolean;
    default:
        return QVariant();
    }
}

// ---- Compiling the syntax tree ----

class Compiler {
public:
    Compiler(const TFilterFieldResolver& resolve, TFilterOptions options)
        : resolve_(resolve), options_(options) {}

    NodePtr Compile(const Condition& condition) {
        switch (condition.kind) {
        case Condition::Kind::Or:
        case Condition::Kind::And: {
            std::vector<NodePtr> terms;
            for (const auto& term : condition.terms)
                terms.push_back(Compile(*term));
            return std::make_unique<JoinNode>(std::move(terms),
                                              condition.kind == Condition::Kind::And);
        }
        case Condition::Kind::Not:
            return std::make_unique<NotNode>(Compile(*condition.terms.front()));
        case Condition::Kind::Compare:
            return compare(condition.left, condition.op, condition.right);
        case Condition::Kind::IsNull:
            return isNull(condition.left, condition.negated);
        case Condition::Kind::Operand:
            return alone(condition.left);
        }
        // Reached only when the kind is none of those handled above.
        raiseTypeMismatch();
    }

    // Distinct field indexes in the order the filter first mentions them.
    QList<int> Fields() const { return fields_; }

private:
    struct Field {
        int index;
        Kind kind;
    };

    Qt::CaseSensitivity sensitivity() const {
        return options_.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }

    Field field(const Operand& operand) {
        // Without a resolver every name counts as unknown; an index below 0 raises SFieldNotFound
        // with the name.
        const TFilterFieldInfo info = resolve_ ? resolve_(operand.text) : TFilterFieldInfo();
        if (info.index < 0) throw EDatabaseError(SFieldNotFound, operand.text);
        if (!fields_.contains(info.index)) fields_.append(info.index);
        return {info.index, kindOf(info.type)};
    }

    NodePtr compare(const Operand& left, CompareOp op, const Operand& right) {
        // "= NULL" and "<> NULL" become IS NULL and IS NOT NULL tests. Any other operator against
        // Null is constant false, but a field operand is still resolved, so an unknown name raises
        // and the field is listed.
        if (left.kind == Operand::Kind::Null || right.kind == Operand::Kind::Null) {
            const Operand& other = left.kind == Operand::Kind::Null ? right : left;
            if (op == CompareOp::Equal || op == CompareOp::NotEqual)
                return isNull(other, op == CompareOp::NotEqual);
            if (other.kind == Operand::Kind::Field) field(other);
            return std::make_unique<ConstantNode>(false);
        }
        if (left.IsLiteral() && right.IsLiteral()) return compareLiterals(left, op, right);
        // A literal on the left is swapped to the right with the operator mirrored, so 5 < Qty
        // compiles as Qty > 5.
        if (left.IsLiteral()) return compare(right, Mirrored(op), left);
        const Field subject = field(left);
        if (right.IsLiteral()) return compareWithLiteral(subject, op, right);
        return compareFields(subject, op, field(right));
    }

    // IsPrefixLiteral decides whether the literal is a partial-compare pattern; foNoPartialCompare
    // turns that off. Callers drop the pattern's last character with chopped(1) before matching.
    bool isPrefix(CompareOp op, const Operand& literal) const {
        return IsPrefixLiteral(op, literal, !options_.testFlag(foNoPartialCompare));
    }

    QString folded(const QString& text) const {
        return sensitivity() == Qt::CaseInsensitive ? text.toCaseFolded() : text;
    }

    NodePtr compareWithLiteral(Field field, CompareOp op, const Operand& literal) {
        switch (field.kind) {
        case Kind::Integer: {
            // A whole-number literal compares as integers (Qty > 5); a fractional one compares as
            // doubles, so Qty 6 > 5.5 holds.
            const Number number = orMismatch(NumberLiteral(literal));
            if (number.isInteger)
                return fieldWithLiteral<IntegerOrder>(field.index, op, number.integer);
            return fieldWithLiteral<FloatOrder>(field.index, op, number.value);
        }
        case Kind::Float:
            return fieldWithLiteral<FloatOrder>(field.index, op,
                                                orMismatch(NumberLiteral(literal)).value);
        case Kind::String:
            if (literal.kind != Operand::Kind::String) raiseTypeMismatch();
            // A prefix pattern becomes a startsWith test on the folded text that precedes its last
            // character.
            if (isPrefix(op, literal))
                return std::make_unique<PrefixNode>(field.index, folded(literal.text.chopped(1)),
                                                    sensitivity());
            // The literal is folded once here when the filter ignores case.
            return fieldWithLiteral(field.index, op, folded(literal.text),
                                    TextOrder{sensitivity()});
        case Kind::Boolean:
            return fieldWithLiteral<BooleanOrder>(field.index, op,
                                                  orMismatch(BooleanLiteral(literal)));
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time:
            // Time fields take a time literal, while dates and date-times take a calendar literal;
            // both become Moments, so a Date field can be compared with a date-time literal.
            return fieldWithLiteral<MomentOrder>(field.index, op,
                                                 orMismatch(field.kind == Kind::Time
                                                                ? TimeLiteral(literal)
                                                                : CalendarLiteral(literal)));
        case Kind::Other:
            break;
        }
        // Other field kinds compare the literal as a variant through VarCompare.
        return fieldWithLiteral(field.index, op, variantOf(literal),
                                VariantOrder{sensitivity() == Qt::CaseInsensitive});
    }

    NodePtr compareFields(Field left, CompareOp op, Field right) {
        // If either side is of an unknown kind, both are compared as variants.
        if (left.kind == Kind::Other || right.kind == Kind::Other)
            return fieldWithField(left.index, op, right.index,
                                  VariantOrder{sensitivity() == Qt::CaseInsensitive});
        if (left.kind == Kind::Integer && right.kind == Kind::Integer)
            return fieldWithField<IntegerOrder>(left.index, op, right.index);
        // An integer field with a float field compares as doubles.
        if (isNumber(left.kind) && isNumber(right.kind))
            return fieldWithField<FloatOrder>(left.index, op, right.index);
        // Dates and date-times mix, while times compare only with times; a Time against a Date
        // reaches the mismatch below.
        if ((isCalendar(left.kind) && isCalendar(right.kind)) ||
            (left.kind == Kind::Time && right.kind == Kind::Time))
            return fieldWithField<MomentOrder>(left.index, op, right.index);
        if (left.kind != right.kind) raiseTypeMismatch();
        if (left.kind == Kind::Boolean)
            return fieldWithField<BooleanOrder>(left.index, op, right.index);
        // Only two string fields remain here.
        return fieldWithField(left.index, op, right.index, TextOrder{sensitivity()});
    }

    // Two literals give the same answer for every record.
    NodePtr compareLiterals(const Operand& left, CompareOp op, const Operand& right) {
        // Literals of different kinds raise even if their values could be compared, e.g. '5' = 5.
        if (left.kind != right.kind) raiseTypeMismatch();
        const bool caseInsensitive = sensitivity() == Qt::CaseInsensitive;
        // Either side may be the pattern, and the right one is used when both are; e.g. with
        // pattern 'ab' plus its marker on the right, 'abc' tests "abc".startsWith("ab"), which
        // holds.
        if (isPrefix(op, right) || isPrefix(op, left)) {
            const Operand& pattern = isPrefix(op, right) ? right : left;
            const Operand& text = isPrefix(op, right) ? left : right;
            return std::make_unique<ConstantNode>(
                text.text.startsWith(pattern.text.chopped(1), sensitivity()));
        }
        // Strings are ordered by code point, as field text is; numbers and booleans by VarCompare.
        const int order = left.kind == Operand::Kind::String
                              ? CompareTextByCodePoint(left.text, right.text, sensitivity())
                              : VarCompare(variantOf(left), variantOf(right), caseInsensitive);
        return std::make_unique<ConstantNode>(Holds(op, order));
    }

    NodePtr isNull(const Operand& operand, bool negated) {
        // For a literal, only Null is null: 5 IS NULL is constant false, and NULL IS NOT NULL is
        // also false.
        if (operand.IsLiteral())
            return std::make_unique<ConstantNode>((operand.kind == Operand::Kind::Null) != negated);
        return std::make_unique<IsNullNode>(field(operand).index, negated);
    }

    // A condition of one operand: a boolean field or literal.
    NodePtr alone(const Operand& operand) {
        // A lone boolean literal is constant; any other lone literal, or a field that is not
        // boolean, raises.
        if (operand.kind == Operand::Kind::Boolean)
            return std::make_unique<ConstantNode>(operand.boolean);
        if (operand.kind != Operand::Kind::Field) raiseTypeMismatch();
        const Field subject = field(operand);
        if (subject.kind != Kind::Boolean) raiseTypeMismatch();
        return std::make_unique<BooleanFieldNode>(subject.index);
    }

    // Held by reference to the caller's resolver, so a Compiler must not outlive the Compile call
    // that made it.
    const TFilterFieldResolver& resolve_;
    TFilterOptions options_;
    QList<int> fields_;
};

} // namespace

TFilterExpression::TFilterExpression() = default;

TFilterExpression TFilterExpression::Compile(const QString& text,
                                             const TFilterFieldResolver& resolve,
                                             TFilterOptions options) {
    TFilterExpression expression;
    expression.text_ = text;
    expression.options_ = options;
    const std::unique_ptr<Condition> syntax = ParseFilter(text);
    // When the parser returns no tree, root_ stays empty and Matches passes every record.
    if (!syntax) return expression;
    Compiler compiler(resolve, options);
    expression.root_ = compiler.Compile(*syntax);
    // Read after compiling, so it lists every field the tree reads, including those in
    // constant-false Null comparisons.
    expression.fields_ = compiler.Fields();
    return expression;
}

bool TFilterExpression::Matches(const std::function<QVariant(int index)>& valueOf) const {
    // An expression without a root accepts every record; otherwise the tree decides.
    return !root_ || root_->Eval(valueOf);
}

} // namespace nuv
