/*
 * Holds the format texts for errors from the dataset and field layer. The %s, %d and %g
 * placeholders are filled in the order they appear, so callers must pass arguments in that order.
 * In the field code, SFieldNoDataSet, SNoBlobStream and SInvalidFieldValue take the field's
 * DisplayName(). SNotABoolean takes the text that failed to convert.
 */
#pragma once

// Texts the dataset layer raises.
namespace nuv {

// DatabaseError() puts "Name: " in front when the component has a name.
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
// Arguments in order: the rejected value, the field name, then the lowest and highest allowed
// values.
inline constexpr const char* SFieldRangeError =
    "%g is not a valid value for field '%s'. The allowed range is %g to %g";
inline constexpr const char* SInvalidFieldValue = "Invalid value for field '%s'";
// Arguments in order: the field name, then the character limit as an int.
inline constexpr const char* STextTooLong =
    "Text too long for field '%s'. At most %d characters are allowed";
inline constexpr const char* SNotAnInteger = "'%s' is not a valid integer value";
inline constexpr const char* SNotAFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SNotABoolean = "'%s' is not a valid boolean value";
inline constexpr const char* SNotADate = "'%s' is not a valid date";
inline constexpr const char* SNotATime = "'%s' is not a valid time";
inline constexpr const char* SNotADateTime = "'%s' is not a valid date and time";
// Arguments in order: the field name, the expected type name, then the actual type name.
inline constexpr const char* SFieldTypeMismatch =
    "Type mismatch for field '%s', expecting: %s actual: %s";
inline constexpr const char* SFieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr const char* SLookupSelfReference =
    "Field '%s' cannot look up values in its own dataset";
inline constexpr const char* SFieldNoDataSet = "Field '%s' has no dataset";
// The size comes first and the field name second, which is the reverse of most texts here.
inline constexpr const char* SInvalidFieldSize = "Invalid field size %d for field '%s'";
// Takes the numeric value of the field type, not its name.
inline constexpr const char* SUnknownFieldType = "No field class holds values of type %d";
inline constexpr const char* SNoBlobStream = "No stream given for field '%s'";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SInvalidBookmark = "Invalid bookmark";
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SKeyViolation = "Key violation";
inline constexpr const char* SFieldIndexError = "Field index out of range";
inline constexpr const char* SNoFieldDefs = "No fields defined for %s";
// Takes a description of the filter problem rather than a field name.
inline constexpr const char* SFilterSyntax = "Filter expression incorrectly formed: %s";

} // namespace nuv
