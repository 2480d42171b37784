/*
 * Tests the name-based property helpers on Subject, a component that publishes text, number, bool,
 * list, component, flag-set and event properties. Values written by name must read back unchanged,
 * and inherited properties are found too. Absent or differently typed properties give empty
 * results from the typed readers. Failed writes throw EPropertyError and leave the stored value
 * unchanged. Event properties are read, replaced by a handler that chains to the old one, and
 * cleared.
 */
#include "platform/core/PropertyAccess.h"

#include "platform/core/Component.h"

#include <gtest/gtest.h>

namespace nuv::test {

using TActionEvent = std::function<void(QObject* sender, bool& allow)>;

class Subject : public TComponent {
    Q_OBJECT
public:
    // Single bits, so a set is their OR: the default daInsert | daEdit is 0x1 | 0x4 = 5, and
    // GetSetProp lists it as daInsert then daEdit.
    enum TAction { daInsert = 0x1, daDelete = 0x2, daEdit = 0x4 };
    Q_DECLARE_FLAGS(TActions, TAction)
    Q_FLAG(TActions)

private:
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(int Width MEMBER width)
    Q_PROPERTY(bool ReadOnly MEMBER readOnly)
    Q_PROPERTY(QStringList Lines MEMBER lines)
    Q_PROPERTY(nuv::TComponent* Link MEMBER link)
    // Sets and events need accessors: moc cannot compare std::function members.
    Q_PROPERTY(TActions Actions READ Actions WRITE SetActions)
    Q_PROPERTY(nuv::test::TActionEvent OnAction READ OnAction WRITE SetOnAction)

public:
    using TComponent::TComponent;
    TActions Actions() const { return actions; }
    void SetActions(TActions value) { actions = value; }
    TActionEvent OnAction() const { return onAction; }
    void SetOnAction(const TActionEvent& value) { onAction = value; }
    QString caption;
    int width = 0;
    bool readOnly = false;
    QStringList lines;
    TComponent* link = nullptr;
    TActions actions = TActions(daInsert | daEdit);
    TActionEvent onAction;
};

} // namespace nuv::test

// Registers the std::function type with the meta-type system so the OnAction property can carry it
// inside a QVariant.
Q_DECLARE_METATYPE(nuv::test::TActionEvent)

using namespace nuv;
using nuv::test::Subject;

TEST(PropertyAccess, ReadsAndWritesEachKindByName) {
    Subject s;
    TComponent other;
    SetPropValue(&s, "Caption", "People");
    SetPropValue(&s, "Width", 12);
    SetPropValue(&s, "ReadOnly", true);
    SetPropValue(&s, "Lines", QStringList{"a", "b"});
    SetObjectProp(&s, "Link", &other);

    EXPECT_EQ(GetStrProp(&s, "Caption"), "People");
    EXPECT_EQ(GetOrdProp(&s, "Width"), 12);
    EXPECT_TRUE(GetBoolProp(&s, "ReadOnly"));
    EXPECT_EQ(GetPropValue(&s, "Lines").toStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(GetObjectProp<TComponent>(&s, "Link"), &other);
    EXPECT_EQ(GetOrdProp(&s, "Actions"), Subject::daInsert | Subject::daEdit);
    EXPECT_EQ(GetSetProp(&s, "Actions"), (QStringList{"daInsert", "daEdit"}));
    EXPECT_TRUE(IsPublishedPropOfType<TComponent*>(&s, "Link"));
    EXPECT_FALSE(IsPublishedPropOfType<QString>(&s, "Link"));
    // Inherited published properties are found too.
    EXPECT_EQ(GetOrdProp(&s, "Tag"), 0);
}

TEST(PropertyAccess, AbsentPropertiesGiveEmptyResults) {
    Subject s;
    EXPECT_FALSE(IsPublishedProp(&s, "SQL"));
    EXPECT_FALSE(GetPropValue(&s, "SQL").isValid());
    EXPECT_EQ(GetStrProp(&s, "SQL"), "");
    EXPECT_EQ(GetOrdProp(&s, "SQL"), 0);
    EXPECT_EQ(GetObjectProp(&s, "SQL"), nullptr);
    EXPECT_TRUE(GetSetProp(&s, "SQL").isEmpty());
    EXPECT_FALSE(GetEventProp<test::TActionEvent>(&s, "SQL"));
    // A property of another type reads as absent for the typed readers.
    EXPECT_EQ(GetStrProp(&s, "Width"), "");
    EXPECT_EQ(GetObjectProp(&s, "Caption"), nullptr);
    EXPECT_EQ(GetStrProp(nullptr, "Caption"), "");
}

TEST(PropertyAccess, WritingErrorsLeaveTheValue) {
    Subject s;
    s.width = 5;
    try {
        SetPropValue(&s, "Height", 1);
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Height does not exist");
    }
    // A QStringList cannot be written into the int Width, so the call throws and width keeps its
    // value of 5.
    EXPECT_THROW(SetPropValue(&s, "Width", QVariant::fromValue(QStringList{"x"})), EPropertyError);
    EXPECT_EQ(s.width, 5);
    QObject notAComponent;
    // A QObject that is not a TComponent is refused for the TComponent* Link, which stays null.
    EXPECT_THROW(SetObjectProp(&s, "Link", &notAComponent), EPropertyError);
    EXPECT_EQ(s.link, nullptr);
}

TEST(PropertyAccess, EventPropertiesAreReadAssignedAndReplacedByName) {
    Subject s;
    QStringList calls;
    SetEventProp<test::TActionEvent>(&s, "OnAction", [&](QObject*, bool& allow) {
        calls << "first";
        allow = false;
    });
    auto handler = GetEventProp<test::TActionEvent>(&s, "OnAction");
    ASSERT_TRUE(handler);
    bool allow = true;
    handler(&s, allow);
    EXPECT_FALSE(allow);

    // Replace, chaining to the previous handler as a hook would.
    SetEventProp<test::TActionEvent>(&s, "OnAction", [&, handler](QObject* o, bool& a) {
        calls << "second";
        handler(o, a);
    });
    s.onAction(&s, allow);
    EXPECT_EQ(calls, (QStringList{"first", "second", "first"}));

    // Writing an empty function clears the event, while an unknown event name still throws instead
    // of being ignored.
    SetEventProp<test::TActionEvent>(&s, "OnAction", {});
    EXPECT_FALSE(s.onAction);
    EXPECT_THROW(SetEventProp<test::TActionEvent>(&s, "OnMissing", {}), EPropertyError);
}

#include "PropertyAccessTest.moc"
