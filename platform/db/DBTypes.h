#pragma once

#include "platform/core/Alignment.h"

#include <QFlags>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace nuv {

// Enumerations published by dataset and field properties live in one
// meta-object namespace so they stream and read by name.
namespace DB {
Q_NAMESPACE

// Field data types. The native layout of each type in a record buffer is in
// FieldDataSize() and docs/architecture.md.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftLargeint,
    ftBlob,
    ftMemo,
    ftGraphic,
};

Q_ENUM_NS(TFieldType)

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
Q_ENUM_NS(TFieldKind)

} // namespace DB
using namespace DB;

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
};

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl,
};

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };

// Where a buffered record stands: a real record, or the crack before the
// first or after the last record, or a record being inserted.
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

// The cursor's stable identity of a record: it survives inserts, deletes
// and re-sorting, and is never reused for another record of the same cursor.
using TRecordId = std::int64_t;

// An opaque position a dataset can return to. Empty means none.
using TBookmark = QByteArray;

// Bytes a value of the type occupies in a record buffer (without the null
// flag); size is the declared size of string fields, in characters (Unicode
// code points, as VARCHAR(n) counts them).
int FieldDataSize(TFieldType type, int size);
// The most bytes one character takes in UTF-8.
inline constexpr int kMaxUtf8CharBytes = 4;
bool IsBlobType(TFieldType type);
QString FieldTypeName(TFieldType type);

} // namespace nuv
