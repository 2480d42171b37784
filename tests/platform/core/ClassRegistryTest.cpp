/*
 * Tests the class registry. Registering a meta-object makes its class findable and creatable by
 * name without regard to case, and registering the same class again is ignored. A different class
 * with a taken name, or a class without an invokable owner constructor, is refused with a message.
 * The last test writes component streams by hand to check that reading refuses a root class that
 * does not fit the root object, and refuses a component nested inside a plain component.
 */
#include "platform/core/ClassRegistry.h"

#include "platform/core/Filer.h"
#include "tests/platform/core/FilerTestClasses.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace other {

// A class with the name of one registered already.
class TTestComponent : public nuv::TComponent {
    Q_OBJECT
public:
    // This class has the invokable owner constructor that registration requires, so it is refused
    // only because its name is taken.
    Q_INVOKABLE explicit TTestComponent(nuv::TComponentCore* owner = nullptr) : TComponent(owner) {}
};

} // namespace other

TEST(ClassRegistry, CreatesRegisteredClassesByNameWithoutRegardToCase) {
    RegisterClass(&TTestComponent::staticMetaObject);
    RegisterClass(&TTestComponent::staticMetaObject); // again: nothing happens
    EXPECT_EQ(FindClass("ttestCOMPONENT"), &TTestComponent::staticMetaObject);

    TComponent owner;
    TComponentCore* made = CreateComponent("TTESTCOMPONENT", &owner);
    EXPECT_TRUE(dynamic_cast<TTestComponent*>(made));
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(ErrorOf([&] { CreateComponent("TNoSuchClass", &owner); }),
              "Class TNoSuchClass not found");
    // The failed creation of an unknown class adds nothing to the owner, so only the one component
    // made above is counted.
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(ClassRegistry, RefusesANameTakenAndAClassWithoutOwnerConstructor) {
    RegisterClass(&TTestComponent::staticMetaObject);
    EXPECT_EQ(ErrorOf([] { RegisterClass(&other::TTestComponent::staticMetaObject); }),
              "A class named TTestComponent already exists");
    EXPECT_EQ(FindClass("TTestComponent"), &TTestComponent::staticMetaObject);
    EXPECT_EQ(ErrorOf([] { RegisterClass(&TTestFont::staticMetaObject); }),
              "Class TTestFont has no invokable constructor taking an owner");
    EXPECT_EQ(FindClass("TTestFont"), nullptr);
}

// The stream's root class must be the root's (or a base of it), and plain
// components hold no others.
TEST(ComponentTree, RootClassAndNestingAreChecked) {
    RegisterClass(&TTestComponent::staticMetaObject);
    // Writes a stream whose root has the given class and the name Root, with one TTestComponent
    // child named A, and, when nested is given, a component of that class named B inside A. Each
    // WriteListEnd closes either a property list or a list of children, innermost first.
    auto tree = [](const QByteArray& rootClass, const QByteArray& nested) {
        TMemoryStream stream;
        TWriter writer(&stream);
        writer.WriteSignature();
        for (const QByteArray& name : {rootClass, QByteArray("Root")})
            writer.WritePropName(QString::fromLatin1(name));
        writer.WriteListEnd();
        writer.WritePropName("TTestComponent");
        writer.WritePropName("A");
        writer.WriteListEnd();
        if (!nested.isEmpty()) {
            writer.WritePropName(QString::fromLatin1(nested));
            writer.WritePropName("B");
            writer.WriteListEnd();
            writer.WriteListEnd();
        }
        writer.WriteListEnd();
        writer.WriteListEnd();
        return stream.Bytes();
    };
    TComponent root;
    EXPECT_EQ(ErrorOf([&] { ReadComponentFromBytes(tree("TTestComponent", ""), &root); }),
              "Cannot read a TTestComponent into a TComponent");
    EXPECT_EQ(ErrorOf([&] { ReadComponentFromBytes(tree("TComponent", "TTestComponent"), &root); }),
              "TTestComponent cannot be placed inside TTestComponent");
    // Neither refused read leaves a child behind in the root.
    EXPECT_EQ(root.ComponentCount(), 0);
    // The same tree without the nesting reads.
    ReadComponentFromBytes(tree("tcomponent", ""), &root);
    EXPECT_EQ(root.Name(), "Root");
    ASSERT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(root.Components(0)->Name(), "A");
}

#include "ClassRegistryTest.moc"
