#pragma once

#include <QFlags>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace nuv {

namespace filter {
class Node;
}

enum TFilterOption { foCaseInsensitive = 0x1, foNoPartialCompare = 0x2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)

// What the expression needs to know of a field when it is compiled.
struct TFilterFieldInfo {
    int index = -1;
    QMetaType::Type type = QMetaType::UnknownType;
};
// Index -1: no such field.
using TFilterFieldResolver = std::function<TFilterFieldInfo(const QString& name)>;

// A dataset filter text compiled once into a tree whose literals already have
// the type of the field they are compared with, so matching a record neither
// parses nor converts literals. Copies share the compiled tree.
class TFilterExpression {
public:
    // Empty: accepts every record.
    TFilterExpression();

    // Raises EDatabaseError naming the problem: a malformed text ("Filter
    // expression incorrectly formed: ..." with the token or position), an
    // unknown field ("Field '%s' not found") or a literal or field of the
    // wrong type ("Type mismatch in expression"). A blank text gives the
    // empty expression.
    static TFilterExpression Compile(const QString& text, const TFilterFieldResolver& resolve,
                                     TFilterOptions options = {});

    bool IsEmpty() const { return !root_; }
    QString Text() const { return text_; }
    TFilterOptions Options() const { return options_; }

    // valueOf(index) gives the record's field value; a null QVariant is Null.
    bool Matches(const std::function<QVariant(int index)>& valueOf) const;

    // The field indexes the expression reads, each once, in order of appearance.
    QList<int> FieldIndexes() const { return fields_; }

private:
    QString text_;
    TFilterOptions options_;
    std::shared_ptr<const filter::Node> root_;
    QList<int> fields_;
};

} // namespace nuv

Q_DECLARE_OPERATORS_FOR_FLAGS(nuv::TFilterOptions)
