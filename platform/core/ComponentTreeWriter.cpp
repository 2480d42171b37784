/*
 * Writes component trees. WriteRootComponent sets the root that component references are named
 * against, then writes the signature and the root. WriteComponent writes each component's header,
 * its properties and its children recursively, in the order GetChildren gives them. depth_ and
 * namedInHeader_ are restored on every exit, including one through an exception.
 */
#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

namespace nuv {

void TWriter::WriteSignature() {
    writeBytes(kTreeSignature, 4);
}

void TWriter::WriteRootComponent(TComponentCore* root) {
    SetRoot(root);
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponentCore* component) {
    // With kMaxStreamNesting at 64, the 65th nested level raises before anything of it is written.
    if (depth_ >= kMaxStreamNesting) throw EWriteError(SNestedTooDeep, component->Name());
    ++depth_;
    QObject* const savedNamed = namedInHeader_;
    try {
        WritePropName(component->ClassName());
        WritePropName(component->Name());
        // Marks this component as the one whose name the header already carries, so its properties
        // go out without Name.
        namedInHeader_ = component->AsObject();
        WriteProperties(component);
        // Restored before the children are written, so each child marks itself in turn.
        namedInHeader_ = savedNamed;
        WriteListEnd();
        component->GetChildren([this](TComponentCore* child) { WriteComponent(child); }, Root());
        WriteListEnd();
    } catch (...) {
        namedInHeader_ = savedNamed;
        --depth_;
        throw;
    }
    --depth_;
}

QByteArray WriteComponentToBytes(TComponentCore* root) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteRootComponent(root);
    return stream.Bytes();
}

} // namespace nuv
