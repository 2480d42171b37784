/*
 * Answers per-type questions about field types: the bytes a value takes in a record buffer,
 * whether the type's data lives outside that buffer, and its readable name.
 */
#include "platform/db/DBTypes.h"

namespace nuv {

int FieldDataSize(TFieldType type, int size) {
    switch (type) {
    case ftString:
        // Size counts characters; one takes at most 4 bytes in UTF-8.
        return size * kMaxUtf8CharBytes + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean:
        return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
        return 8;
    default:
        // Blob, memo, graphic and unknown types take no space in the record buffer.
        return 0;
    }
}

bool IsBlobType(TFieldType type) {
    return type == ftBlob || type == ftMemo || type == ftGraphic;
}

QString FieldTypeName(TFieldType type) {
    // Indexed by the enum's value, so its order must follow TFieldType entry by entry.
    static const char* const names[] = {
        "Unknown", "String", "SmallInt", "Integer", "Word",     "Boolean", "Float", "Currency",
        "Date",    "Time",   "DateTime", "AutoInc", "LargeInt", "Blob",    "Memo",  "Graphic",
    };
    int i = int(type);
    // Any value outside the table yields an empty QString.
    return i >= 0 && i < int(std::size(names)) ? QString::fromLatin1(names[i]) : QString();
}

} // namespace nuv
