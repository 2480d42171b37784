#pragma once

#include "platform/db/DBTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace nuv {

// A named value of an SQL text (":name"). It is bound as a value, never
// written into the text. A parameter is "bound" once a value (Null too) is
// assigned; an unbound parameter of a query with a DataSource takes the value
// of the master's field of the same name.
class TParam {
public:
    explicit TParam(const QString& name = QString(), TFieldType type = ftUnknown)
        : name_(name), dataType_(type) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // The type the value is bound as; ftUnknown binds the value as it is.
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }

    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value);
    bool IsNull() const;
    bool Bound() const { return bound_; }
    void SetBound(bool bound) { bound_ = bound; }
    // Null and unbound; the data type stays.
    void Clear();

    // Typed access. The setters also set DataType; the getters convert and
    // raise EVariantError when the value does not convert (Null gives the
    // empty value of the type).
    QString AsString() const;
    void SetAsString(const QString& value) { SetTyped(ftString, value); }
    int AsInteger() const;
    void SetAsInteger(int value) { SetTyped(ftInteger, value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetTyped(ftLargeint, value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetTyped(ftFloat, value); }
    void SetAsCurrency(double value) { SetTyped(ftCurrency, value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetTyped(ftBoolean, value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { SetTyped(ftDateTime, value); }
    void SetAsDate(const QDate& value) { SetTyped(ftDate, value); }
    void SetAsTime(const QTime& value) { SetTyped(ftTime, value); }
    void SetAsMemo(const QString& value) { SetTyped(ftMemo, value); }
    void SetAsBlob(const QByteArray& value) { SetTyped(ftBlob, value); }

    // Copies name, type, value and bound state.
    void Assign(const TParam& source);

private:
    void SetTyped(TFieldType type, const QVariant& value);

    QString name_;
    TFieldType dataType_ = ftUnknown;
    QVariant value_;
    bool bound_ = false;
};

// A text whose ":name" placeholders were replaced by positional "?".
struct TParsedSQL {
    QString Text;
    // Parameter names in the order of the placeholders (a name used twice
    // appears twice).
    QStringList Names;
};

// Finds ":name" placeholders (letters, digits, "_" and "$") outside string
// literals, quoted identifiers and comments; "::" (a PostgreSQL cast) is not
// a placeholder.
TParsedSQL ParseSQLParams(const QString& sql);

// The parameters of a query, one per distinct name (compared without regard
// to case), in the order they first appear.
class TParams {
public:
    TParams() = default;
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    int Count() const { return int(items_.size()); }
    TParam* Items(int index) const;
    TParam* operator[](int index) const { return Items(index); }
    // nullptr when there is none.
    TParam* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parameter '%s' not found".
    TParam* ParamByName(const QString& name) const;
    TParam* CreateParam(TFieldType type, const QString& name);
    void Clear() { items_.clear(); }

    // Copies type, value and bound state from the parameters of the same
    // name in source.
    void AssignValues(const TParams& source);
    // Makes the list the distinct names, in order: a parameter whose name
    // remains is kept (the same object, with its value), the others go.
    void SetNames(const QStringList& names);
    // Parses sql and, with createParams, makes the list its parameters
    // (SetNames). Returns the text with "?" placeholders.
    QString ParseSQL(const QString& sql, bool createParams);

private:
    std::vector<std::unique_ptr<TParam>> items_;
};

} // namespace nuv
