#pragma once

#include "platform/core/Persistent.h"
#include "platform/db/DBTypes.h"

#include <QList>
#include <QString>
#include <functional>

namespace nuv {

// What a cursor says of one of its columns.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;          // capacity of a string in UTF-8 bytes; 0 otherwise
    bool Required = false; // NOT NULL
    bool ReadOnly = false; // computed by the database (e.g. auto-increment)
    int FieldNo = 0;       // 1-based position among the definitions

    int DataSize() const { return FieldDataSize(DataType, Size); }
};

// The column definitions of a dataset, in cursor order.
class TFieldDefs : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;

    int Count() const { return int(defs_.size()); }
    const TFieldDef& Items(int index) const { return defs_.at(index); }
    // Appends a definition; raises EDatabaseError "Duplicate field name '%s'"
    // when the name (case-insensitive) is taken, leaving the list unchanged.
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    // Index of the definition with this name (case-insensitive), or -1.
    int IndexOf(const QString& name) const;
    const TFieldDef* Find(const QString& name) const;
    void Assign(TPersistentCore* source) override;

private:
    QList<TFieldDef> defs_;
};

enum TIndexOption {
    ixPrimary = 0x1,
    ixUnique = 0x2,
    ixDescending = 0x4,
    ixCaseInsensitive = 0x8,
    ixExpression = 0x10,
};
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

// One index of a table: its name and either a ";"-list of fields or an
// expression.
struct TIndexDef {
    QString Name;
    QString Fields;     // "Last;First"; empty for an expression index
    QString Expression; // set when Options has ixExpression
    TIndexOptions Options;
};

class TIndexDefs : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;

    int Count() const { return int(defs_.size()); }
    const TIndexDef& Items(int index) const { return defs_.at(index); }
    TIndexDef& Add(const QString& name, const QString& fields, TIndexOptions options = {});
    void Clear() { defs_.clear(); }
    // Index definition with this name (case-insensitive), or nullptr.
    const TIndexDef* Find(const QString& name) const;
    // The first index whose field list starts with fields (case-insensitive), or nullptr.
    const TIndexDef* FindIndexForFields(const QString& fields) const;
    void Assign(TPersistentCore* source) override;

    // Reads the definitions again from where they come from (a table sets
    // Updater); without one, nothing happens.
    void Update() {
        if (Updater) Updater(*this);
    }
    std::function<void(TIndexDefs&)> Updater;
    bool Updated = false;

private:
    QList<TIndexDef> defs_;
};

// Splits a ";"-list of field names, trimming each; empty names are dropped.
QStringList SplitFieldNames(const QString& names);

} // namespace nuv
