#pragma once

#include <QString>
#include <memory>
#include <vector>

// Syntax of dataset filter texts: the lexer and parser turn a text into a
// tree of conditions whose field names are not yet resolved and whose
// literals still have the kind they were written in.
namespace nuv::filter {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// The operator that gives the same result with its operands swapped.
inline CompareOp Mirrored(CompareOp op) {
    switch (op) {
    case CompareOp::Less:
        return CompareOp::Greater;
    case CompareOp::Greater:
        return CompareOp::Less;
    case CompareOp::LessEqual:
        return CompareOp::GreaterEqual;
    case CompareOp::GreaterEqual:
        return CompareOp::LessEqual;
    default:
        return op;
    }
}

// Whether a three-way comparison's result (negative, 0, positive) satisfies op.
inline bool Holds(CompareOp op, int order) {
    switch (op) {
    case CompareOp::Equal:
        return order == 0;
    case CompareOp::NotEqual:
        return order != 0;
    case CompareOp::Less:
        return order < 0;
    case CompareOp::Greater:
        return order > 0;
    case CompareOp::LessEqual:
        return order <= 0;
    case CompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

struct Operand {
    enum class Kind { Field, String, Number, Boolean, Null };
    Kind kind = Kind::Null;
    QString text; // the field name, or the string value with quotes undone
    bool isInteger = false;
    qint64 integer = 0;
    double number = 0;
    bool boolean = false;
    int position = 0; // 1-based character position, for messages

    bool IsLiteral() const { return kind != Kind::Field; }
};

struct Condition {
    enum class Kind { Or, And, Not, Compare, IsNull, Operand };
    Kind kind = Kind::Operand;
    std::vector<std::unique_ptr<Condition>> terms; // Or, And: two or more; Not: one
    CompareOp op = CompareOp::Equal;               // Compare
    bool negated = false;                          // IsNull written "is not null"
    Operand left;                                  // Compare, IsNull, Operand
    Operand right;                                 // Compare
};

// Parses a filter text. A blank text gives null. A malformed text raises
// EDatabaseError naming the problem and where it is.
std::unique_ptr<Condition> ParseFilter(const QString& text);

} // namespace nuv::filter
