/*
 * Streams one object's properties as a plain property list ended by vaNull, with no signature or
 * header. The root passed in is the one component references are named and resolved against. A
 * component is read between BeginLoading and EndLoading, so its Loaded runs once, whether the read
 * succeeds or fails.
 */
#include "platform/core/Filer.h"

#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

namespace nuv {

QByteArray WritePropertiesToBytes(TPersistentCore* instance, TComponentCore* root) {
    TMemoryStream stream;
    TWriter writer(&stream);
    // Component references are written as names relative to this root.
    writer.SetRoot(root);
    writer.WriteProperties(instance);
    writer.WriteListEnd();
    return stream.Bytes();
}

void ReadPropertiesFromBytes(const QByteArray& bytes, TPersistentCore* instance,
                             TComponentCore* root) {
    TMemoryStream stream(bytes);
    TReader reader(&stream);
    reader.SetRoot(root);
    TComponentCore* component = ComponentOf(instance->AsObject());
    if (component) component->BeginLoading();
    try {
        // A component reads through ReadState, so its overrides can derive state; any other
        // persistent reads its properties directly.
        if (component)
            component->ReadState(&reader);
        else
            reader.ReadProperties(instance);
        reader.ReadListEnd();
        // Bytes left after the end marker mean the data held more than one property list.
        if (stream.Position() != stream.Size()) throw EReadError(SInvalidImage);
        reader.FixupReferences();
    } catch (...) {
        // The component must not stay in the loading state; the read error
        // is what the caller needs to see.
        if (component) {
            try {
                // An error from Loaded is swallowed here, so that the read error rethrown below is
                // the one the caller sees.
                component->EndLoading();
            } catch (...) {
            }
        }
        throw;
    }
    if (component) component->EndLoading();
}

} // namespace nuv
