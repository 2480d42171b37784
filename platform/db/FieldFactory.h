#pragma once

#include "platform/db/DBTypes.h"

namespace nuv {

class TComponentCore;
class TField;

// A new field of the class that holds values of type, owned by owner (the
// dataset, for the fields it makes from its definitions). Raises
// EDatabaseError for ftUnknown or a type no field class holds.
TField* CreateFieldForType(TFieldType type, TComponentCore* owner);

} // namespace nuv
