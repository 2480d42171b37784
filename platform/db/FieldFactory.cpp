/*
 * Maps each field type to the field class that stores its values and creates a new instance with
 * the given owner, which takes it as a child component.
 */
#include "platform/db/FieldFactory.h"

#include "platform/core/Exceptions.h"
#include "platform/db/BlobField.h"
#include "platform/db/BooleanField.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"

namespace nuv {

// Each listed type has its own class; the caller receives the object as its TField base and the
// owner holds it.
TField* CreateFieldForType(TFieldType type, TComponentCore* owner) {
    switch (type) {
    case ftString:
        return new TStringField(owner);
    case ftSmallint:
        return new TSmallintField(owner);
    case ftInteger:
        return new TIntegerField(owner);
    case ftWord:
        return new TWordField(owner);
    case ftBoolean:
        return new TBooleanField(owner);
    case ftFloat:
        return new TFloatField(owner);
    case ftCurrency:
        return new TCurrencyField(owner);
    case ftDate:
        return new TDateField(owner);
    case ftTime:
        return new TTimeField(owner);
    case ftDateTime:
        return new TDateTimeField(owner);
    case ftAutoInc:
        return new TAutoIncField(owner);
    case ftLargeint:
        return new TLargeintField(owner);
    case ftBlob:
        return new TBlobField(owner);
    case ftMemo:
        return new TMemoField(owner);
    case ftGraphic:
        return new TGraphicField(owner);
    case ftUnknown:
        break;
    }
    // ftUnknown, and any value that matches no case (such as an integer cast to the enum), falls
    // out of the switch and raises, with the type's number in the message.
    throw EDatabaseError(SUnknownFieldType, int(type));
}

} // namespace nuv
