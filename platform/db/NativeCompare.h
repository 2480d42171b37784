#pragma once

#include "platform/db/DBTypes.h"
#include "platform/db/RecordBuffer.h"

namespace nuv {

// Orders two slots (null flag byte followed by the native value) of the
// same type: Null first, then by value; text by code point, or without
// regard to case.
int CompareNativeSlots(TFieldType type, const char* a, const char* b, bool caseInsensitive);

// True when the text slot begins with the prefix slot's text.
bool NativeTextStartsWith(const char* slot, const char* prefixSlot, bool caseInsensitive);

} // namespace nuv
