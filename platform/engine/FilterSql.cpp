#include "platform/engine/FilterSql.h"

#include "platform/db/FilterParser.h"
#include "platform/engine/Database.h"
#include "platform/engine/SqlValues.h"

#include <QDate>

namespace nuv {

using filter::CompareOp;
using filter::Condition;
using filter::Operand;

QString HighestCharacter() {
    return QString(QChar(QChar::highSurrogate(0x10FFFF))) + QChar(QChar::lowSurrogate(0x10FFFF));
}

namespace {

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

const char* sqlOperator(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "=";
    case CompareOp::NotEqual:
        return "<>";
    case CompareOp::Less:
        return "<";
    case CompareOp::Greater:
        return ">";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::GreaterEqual:
        return ">=";
    }
    return "=";
}

bool isNumeric(TFieldType t) {
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
        return true;
    default:
        return false;
    }
}

class Translator {
public:
    Translator(TFilterOptions options, TDriverKind driver, const TFilterColumnResolver& resolve)
        : options_(options), sqlite_(driver == TDriverKind::SQLite), driver_(driver),
          resolve_(resolve) {}

    // Empty when the condition has no exact SQL form.
    QString Translate(const Condition& c) {
        switch (c.kind) {
        case Condition::Kind::Or:
        case Condition::Kind::And: {
            QStringList parts;
            for (const auto& term : c.terms) {
                QString part = Translate(*term);
                if (part.isEmpty()) return {};
                parts << part;
            }
            return "(" + parts.join(c.kind == Condition::Kind::And ? " AND " : " OR ") + ")";
        }
        case Condition::Kind::Not: {
            QString inner = Translate(*c.terms.front());
            return inner.isEmpty() ? QString() : "(NOT " + inner + ")";
        }
        case Condition::Kind::IsNull:
            return IsNull(c.left, c.negated);
        case Condition::Kind::Operand: {
            if (c.left.kind != Operand::Kind::Field) return {};
            TFilterColumn col = resolve_(c.left.text);
            if (col.Sql.isEmpty() || col.Type != ftBoolean) return {};
            return Definite(sqlite_ ? col.Sql + " <> 0" : col.Sql);
        }
        case Condition::Kind::Compare:
            return Compare(c.left, c.op, c.right);
        }
        return {};
    }

    QVariantList values;

private:
    // A comparison that is false, not unknown, when a value is Null, so that
    // NOT works as the dataset's evaluation does.
    QString Definite(const QString& condition) const {
        return "COALESCE((" + condition + "), " + (sqlite_ ? "0" : "FALSE") + ")";
    }
    QString False() const { return sqlite_ ? "(0 = 1)" : "FALSE"; }

    QString IsNull(const Operand& operand, bool negated) {
        if (operand.IsLiteral())
            return (operand.kind == Operand::Kind::Null) != negated ? "(1 = 1)" : False();
        TFilterColumn col = resolve_(operand.text);
        if (col.Sql.isEmpty()) return {};
        return "(" + col.Sql + (negated ? " IS NOT NULL)" : " IS NULL)");
    }

    QString Compare(const Operand& left, CompareOp op, const Operand& right) {
        if (left.kind == Operand::Kind::Null || right.kind == Operand::Kind::Null) {
            const Operand& other = left.kind == Operand::Kind::Null ? right : left;
            if (op == CompareOp::Equal || op == CompareOp::NotEqual)
                return IsNull(other, op == CompareOp::NotEqual);
            return False();
        }
        if (left.IsLiteral() && right.IsLiteral()) return {}; // rare; the dataset decides
        if (left.IsLiteral()) return Compare(right, filter::Mirrored(op), left);
        TFilterColumn col = resolve_(left.text);
        if (col.Sql.isEmpty()) return {};
        if (right.IsLiteral()) return WithLiteral(col, op, right);
        TFilterColumn other = resolve_(right.text);
        if (other.Sql.isEmpty()) return {};
        bool bothNumbers = isNumeric(col.Type) && isNumeric(other.Type);
        bool bothText = col.Type == ftString && other.Type == ftString && !CaseInsensitive();
        if (!bothNumbers && !bothText) return {};
        return Definite(Text(col.Sql, bothText) + " " + sqlOperator(op) + " " +
                        Text(other.Sql, bothText));
    }

    bool CaseInsensitive() const { return options_.testFlag(foCaseInsensitive); }

    // Text compared by code point: PostgreSQL's default collation sorts by language.
    QString Text(const QString& sql, bool text) const {
        return text && !sqlite_ ? sql + " COLLATE \"C\"" : sql;
    }

    QString Bind(const QVariant& value) {
        values << value;
        return "?";
    }

    QString WithLiteral(const TFilterColumn& col, CompareOp op, const Operand& literal) {
        switch (col.Type) {
        case ftString:
            return WithText(col, op, literal);
        case ftBoolean: {
            bool value;
            if (literal.kind == Operand::Kind::Boolean)
                value = literal.boolean;
            else if (literal.kind == Operand::Kind::String &&
                     literal.text.trimmed().compare("true", Qt::CaseInsensitive) == 0)
                value = true;
            else if (literal.kind == Operand::Kind::String &&
                     literal.text.trimmed().compare("false", Qt::CaseInsensitive) == 0)
                value = false;
            else
                return {};
            return Definite(col.Sql + " " + sqlOperator(op) + " " +
                            Bind(VariantToSql(ftBoolean, value, driver_)));
        }
        case ftDate:
        case ftDateTime: {
            if (literal.kind != Operand::Kind::String) return {};
            QDate date = QDate::fromString(literal.text.trimmed(), Qt::ISODate);
            if (!date.isValid()) return {};
            // Whole days only: a date-time literal with a time stays with the dataset.
            return Definite(col.Sql + " " + sqlOperator(op) + " " +
                            Bind(VariantToSql(col.Type,
                                              col.Type == ftDate
                                                  ? QVariant(date)
                                                  : QVariant(QDateTime(date, QTime(0, 0), Qt::UTC)),
                                              driver_)));
        }
        default:
            break;
        }
        if (!isNumeric(col.Type) || literal.kind != Operand::Kind::Number) return {};
        QVariant value = literal.isInteger ? QVariant(literal.integer) : QVariant(literal.number);
        return Definite(col.Sql + " " + sqlOperator(op) + " " + Bind(value));
    }

    QString WithText(const TFilterColumn& col, CompareOp op, const Operand& literal) {
        if (literal.kind != Operand::Kind::String) return {};
        QString text = literal.text;
        bool prefix =
            op == CompareOp::Equal && !options_.testFlag(foNoPartialCompare) && text.endsWith('*');
        if (prefix) text.chop(1);
        if (CaseInsensitive()) {
            // Engines fold only some letters the way the dataset does: ASCII
            // texts, and equality, are safe.
            if (!isAscii(text) || (op != CompareOp::Equal && op != CompareOp::NotEqual)) return {};
            if (sqlite_) {
                if (prefix) {
                    // Bound in the order the marks appear.
                    QString low = Bind(text);
                    QString high = Bind(text + HighestCharacter());
                    return Definite(col.Sql + " >= " + low + " COLLATE NOCASE AND " + col.Sql +
                                    " < " + high + " COLLATE NOCASE");
                }
                return Definite(col.Sql + " " + sqlOperator(op) + " " + Bind(text) +
                                " COLLATE NOCASE");
            }
            if (prefix)
                return Definite("starts_with(lower(" + col.Sql + "), lower(" + Bind(text) + "))");
            return Definite("lower(" + col.Sql + ") " + sqlOperator(op) + " lower(" + Bind(text) +
                            ")");
        }
        if (prefix) {
            if (!sqlite_) return Definite("starts_with(" + col.Sql + ", " + Bind(text) + ")");
            QString low = Bind(text);
            QString high = Bind(text + HighestCharacter());
            return Definite(col.Sql + " >= " + low + " AND " + col.Sql + " < " + high);
        }
        return Definite(Text(col.Sql, true) + " " + sqlOperator(op) + " " + Bind(text));
    }

    TFilterOptions options_;
    bool sqlite_;
    TDriverKind driver_;
    const TFilterColumnResolver& resolve_;
};

} // namespace

bool FilterToSql(const QString& text, TFilterOptions options, TDriverKind driver,
                 const TFilterColumnResolver& resolve, TFilterSql& result) {
    std::unique_ptr<Condition> tree = filter::ParseFilter(text);
    if (!tree) return false;
    Translator translator(options, driver, resolve);
    QString condition = translator.Translate(*tree);
    if (condition.isEmpty()) return false;
    result.Condition = condition;
    result.Values = translator.values;
    return true;
}

} // namespace nuv
