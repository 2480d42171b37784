/*
 * Message texts for exceptions and errors. The %s and %d placeholders are filled when the text is
 * passed to an Exception constructor along with arguments.
 */
#pragma once

// Texts the platform layer shows or raises.
namespace nuv {

// The message EAbort carries when it is raised by Abort().
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
// Raised for a wrong tree signature and for bytes left after a tree or property stream that had to
// end there.
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidVarCast = "Invalid variant type conversion";
// %s is the name of the component whose nesting passed the limit.
inline constexpr const char* SNestedTooDeep = "Objects nested too deep to stream at %s";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SDuplicateClass = "A class named %s already exists";
inline constexpr const char* SNoOwnerConstructor =
    "Class %s has no invokable constructor taking an owner";
inline constexpr const char* SNotAComponent = "Class %s is not a component";
// The first %s is the class name in the stream, the second the class of the root it was to be read
// into.
inline constexpr const char* SWrongRootClass = "Cannot read a %s into a %s";
inline constexpr const char* SInvalidParentComponent = "%s cannot be placed inside %s";

} // namespace nuv
