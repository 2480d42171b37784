#pragma once

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace nuv::test {

// An open in-memory table with one column of every field type, named after
// its type ("String" holds 10 characters), standing on a new appended record.
class AllTypesTable {
public:
    AllTypesTable() {
        for (TFieldType type : Types)
            table.FieldDefs()->Add(FieldTypeName(type), type, type == ftString ? 10 : 0);
        table.Open();
        table.Append();
    }

    TField* Field(TFieldType type) { return table.FieldByName(FieldTypeName(type)); }

    static constexpr TFieldType Types[] = {
        ftString, ftSmallint, ftInteger,  ftWord,    ftBoolean, ftFloat, ftCurrency, ftDate,
        ftTime,   ftDateTime, ftLargeint, ftAutoInc, ftBlob,    ftMemo,  ftGraphic,
    };

    TMemTable table;
};

} // namespace nuv::test
