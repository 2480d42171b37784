// Reads bytes as the stored properties of a component that has every kind of
// property the stream knows. A read either succeeds or raises the platform's
// error; what was read must then write, writing is stable from there on, and
// skipping the values passes the same bytes.
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "tests/platform/core/FilerTestClasses.h"

#include <cstdint>
#include <cstdlib>

using namespace nuv;
using namespace nuv::test;

namespace {

// The root owns a component of each class a reference may name.
struct Scene {
    TComponent root;
    TTestComponent* target = new TTestComponent(&root);
    Scene() {
        root.SetName("Form1");
        (new TComponent(&root))->SetName("QCont");
        (new TTestComponent(&root))->SetName("Sibling");
    }
};

// The bytes of what was read, written again; empty when the read failed.
QByteArray readAndWrite(const QByteArray& bytes) {
    Scene scene;
    try {
        ReadPropertiesFromBytes(bytes, scene.target, &scene.root);
    } catch (const Exception&) {
        return QByteArray();
    }
    return WritePropertiesToBytes(scene.target, &scene.root);
}

// Whether skipping the name-value pairs passes exactly the whole stream.
bool skipsWhole(const QByteArray& bytes) {
    TMemoryStream stream(bytes);
    TReader reader(&stream);
    try {
        while (!reader.EndOfList()) {
            reader.ReadPropName();
            reader.SkipValue();
        }
        reader.ReadListEnd();
    } catch (const Exception&) {
        return false;
    }
    return stream.Position() == stream.Size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray first = readAndWrite(bytes);
    if (first.isEmpty()) return 0;
    // What reads must also be passed over by skipping, value by value.
    if (!skipsWhole(bytes)) std::abort();
    // Text read from the stream may change once on writing (a lone UTF-16
    // surrogate becomes a replacement character); after that it is stable.
    const QByteArray second = readAndWrite(first);
    if (second != first) std::abort();
    return 0;
}
