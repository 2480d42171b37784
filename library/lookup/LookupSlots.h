#pragma once

#include "platform/db/DBTypes.h"

#include <QList>
#include <QVariant>

namespace nuv {

class TField;

// Where a lookup field keeps one looked-up value in its own data: a 2-byte
// type code (1: Null, the value bytes then meaningless), then Width bytes of
// value: zero-terminated UTF-8 for text and blob entries, the raw bytes of
// the value for the others (2 for small integers, words and Booleans, 4 for
// integers, 8 for large integers, floats, currency and every date and time
// kind, as the date-time double).
struct TLookupSlot {
    int Offset = 0;
    int Width = 0;
    TFieldType Type = ftUnknown;

    bool IsText() const { return Type == ftString || IsBlobType(Type); }
};

// The slot of each entry, one after the other without gaps, and their total
// size (the field's data size).
struct TLookupSlotLayout {
    QList<TLookupSlot> Slots;
    int Size = 0;
};
TLookupSlotLayout LayoutLookupSlots(const QList<TField*>& entries);

// Writes value into the slot of data: its type code, then the value cut to
// the slot (a text and its terminator cut at a character boundary).
void WriteLookupSlot(char* data, const TLookupSlot& slot, const QVariant& value);
// The value of the slot: Null, a text, or a value of the entry's type.
QVariant ReadLookupSlot(const char* data, const TLookupSlot& slot);

} // namespace nuv
