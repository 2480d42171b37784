/*
 * Keeps a dataset's column and index definitions as plain value lists, with names looked up
 * case-insensitively. Field definitions number themselves as they are appended, so FieldNo matches
 * the 1-based position while the list only grows, is cleared, or is copied whole. SplitFieldNames
 * turns ";"-lists into trimmed names, and FindIndexForFields uses it to match a wanted field list
 * against the front of each index's list.
 */
#include "platform/db/FieldDefs.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"

namespace nuv {

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
    if (IndexOf(name) >= 0) throw EDatabaseError(SDuplicateFieldName, name);
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    // Only strings keep a capacity; e.g. Add("Id", ftInteger, 10) stores Size 0.
    def.Size = type == ftString ? size : 0;
    def.Required = required;
    def.ReadOnly = type == ftAutoInc;
    // Numbered before the append, so the third definition added gets FieldNo 3.
    def.FieldNo = Count() + 1;
    defs_.append(def);
    // The reference points into the list, so it holds only until the list next grows or is
    // cleared.
    return defs_.last();
}

int TFieldDefs::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (defs_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& name) const {
    int i = IndexOf(name);
    return i >= 0 ? &defs_[i] : nullptr;
}

// Another TFieldDefs has its definitions copied wholesale; any other source goes to the base
// Assign.
void TFieldDefs::Assign(TPersistentCore* source) {
    if (auto* other = dynamic_cast<TFieldDefs*>(source)) {
        defs_ = other->defs_;
        return;
    }
    TPersistent::Assign(source);
}

TIndexDef& TIndexDefs::Add(const QString& name, const QString& fields, TIndexOptions options) {
    TIndexDef def;
    def.Name = name;
    // An expression index leaves Fields empty, so SplitFieldNames yields nothing for it and
    // FindIndexForFields never picks it.
    if (options.testFlag(ixExpression))
        def.Expression = fields;
    else
        def.Fields = fields;
    def.Options = options;
    defs_.append(def);
    return defs_.last();
}

const TIndexDef* TIndexDefs::Find(const QString& name) const {
    for (const TIndexDef& d : defs_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const TIndexDef* TIndexDefs::FindIndexForFields(const QString& fields) const {
    const QStringList wanted = SplitFieldNames(fields);
    if (wanted.isEmpty()) return nullptr;
    for (const TIndexDef& d : defs_) {
        const QStringList have = SplitFieldNames(d.Fields);
        // Prefix match: wanted "Last" finds an index on "Last;First", but wanted "Last;First;Mid"
        // skips that index because it is shorter.
        if (have.size() < wanted.size()) continue;
        bool match = true;
        for (qsizetype i = 0; i < wanted.size() && match; ++i)
            match = have[i].compare(wanted[i], Qt::CaseInsensitive) == 0;
        if (match) return &d;
    }
    return nullptr;
}

void TIndexDefs::Assign(TPersistentCore* source) {
    if (auto* other = dynamic_cast<TIndexDefs*>(source)) {
        defs_ = other->defs_;
        // The Updated flag is copied along with the definitions.
        Updated = other->Updated;
        return;
    }
    TPersistent::Assign(source);
}

QStringList SplitFieldNames(const QString& names) {
    QStringList result;
    // Blank parts and spaces drop out, e.g. " a; ;b " gives ["a", "b"].
    for (const QString& part : names.split(';')) {
        QString name = part.trimmed();
        if (!name.isEmpty()) result << name;
    }
    return result;
}

} // namespace nuv
