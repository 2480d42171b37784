/*
 * Tests ownership and lifetime of components. Owners free what they own in reverse order of
 * creation, and free notifications reach watchers and the owner while the removed object is still
 * whole. Ownership is kept apart from the Qt widget parent. Further tests cover component names,
 * the Tag range, the loading, designing and destroying states passed to owned components, and
 * moving a component between owners. Recorder writes every notification, load and destruction into
 * one shared list, so the order of events can be checked.
 */
#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Records, in one shared log, every notification and destruction it sees.
class Recorder : public TComponent {
public:
    Recorder(TComponentCore* owner, QString name, QStringList* log) : TComponent(owner), log_(log) {
        SetName(name);
    }
    ~Recorder() override {
        // Notifications are sent here, in the derived destructor and before the free entry is
        // logged, so watchers still find a Recorder when they cast the component.
        NotifyDestroying();
        log_->append("free " + Name());
    }
    void Notification(TComponentCore* c, TOperation op) override {
        TComponent::Notification(c, op);
        // The removed component must still be whole: its derived class answers.
        if (op == opRemove) {
            auto* whole = dynamic_cast<Recorder*>(c);
            log_->append(Name() + " sees " + (whole ? whole->Name() : "?") + " removed");
        }
    }
    void Loaded() override {
        TComponent::Loaded();
        log_->append("loaded " + Name());
    }

private:
    QStringList* log_;
};

// A control: a widget with the component core beside QWidget.
class TestControl : public QWidget, public TComponentCore {
public:
    explicit TestControl(TComponentCore* owner) : TComponentCore(owner) {}
    // As in Recorder, the destructor notifies before the TComponentCore and QWidget base parts are
    // destroyed.
    ~TestControl() override { NotifyDestroying(); }
    // The component core reaches its QObject through this method; here that object is the widget
    // itself.
    QObject* AsObject() override { return this; }
};

} // namespace

TEST(Component, OwnedComponentsAreFreedLastCreatedFirst) {
    QStringList log;
    auto* owner = new Recorder(nullptr, "Owner", &log);
    new Recorder(owner, "A", &log);
    new Recorder(owner, "B", &log);
    new Recorder(owner, "C", &log);
    EXPECT_EQ(owner->ComponentCount(), 3);
    log.clear();
    owner->Free();
    // Only the free entries are compared, because freeing also logs the owner's removal
    // notifications.
    QStringList frees = log.filter(QRegularExpression("^free "));
    EXPECT_EQ(frees, (QStringList{"free C", "free B", "free A", "free Owner"}));
}

TEST(Component, FreeNotificationReachesWatchersBeforeTheComponentIsGone) {
    QStringList log;
    auto* form = new Recorder(nullptr, "Form", &log);
    auto* other = new Recorder(nullptr, "Other", &log);
    auto* source = new Recorder(form, "Source", &log);
    other->FreeNotification(source);
    log.clear();
    source->Free();
    // The watcher on another owner, then the owner itself, see a whole object.
    EXPECT_TRUE(log.contains("Other sees Source removed"));
    EXPECT_TRUE(log.contains("Form sees Source removed"));
    // The watcher's entry comes before the free entry, so it was logged while the source still
    // existed.
    EXPECT_LT(log.indexOf("Other sees Source removed"), log.indexOf("free Source"));
    EXPECT_EQ(form->ComponentCount(), 0);

    // The request is mutual and forgotten after the removal: freeing the
    // watcher later must not call back into the freed component.
    log.clear();
    other->Free();
    // No notification about the freed Source is logged, so the watch was dropped in both
    // directions.
    EXPECT_EQ(log, QStringList{"free Other"});
    form->Free();
}

TEST(Component, SiblingsHearOfARemovalThroughTheOwner) {
    QStringList log;
    auto* owner = new Recorder(nullptr, "Owner", &log);
    new Recorder(owner, "Sibling", &log);
    auto* leaving = new Recorder(owner, "Leaving", &log);
    log.clear();
    delete leaving; // a plain delete notifies too
    EXPECT_TRUE(log.contains("Sibling sees Leaving removed"));
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner->Free();
}

TEST(Component, OwnerIsIndependentOfTheVisualParent) {
    auto* owner = new TestControl(nullptr);
    auto* panel = new QWidget;
    auto* child = new TestControl(owner);
    // setParent moves the widget under panel but leaves its Owner as it was.
    child->setParent(panel);
    EXPECT_EQ(child->Owner(), owner);
    EXPECT_EQ(child->parentWidget(), panel);

    // The owner frees what it owns even when a different widget shows it.
    QPointer<QWidget> watch(child);
    owner->Free();
    EXPECT_TRUE(watch.isNull());
    // Freeing the owner deleted the child, which also removed it from panel's children.
    EXPECT_TRUE(panel->children().isEmpty());

    // The visual parent frees its children; the owner forgets them.
    auto* owner2 = new TestControl(nullptr);
    auto* child2 = new TestControl(owner2);
    child2->setParent(panel);
    delete panel;
    // Deleting panel deleted child2 as a widget child, and the owner's count of zero shows that
    // the owner forgot it.
    EXPECT_EQ(owner2->ComponentCount(), 0);
    owner2->Free();
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner) {
    TComponent owner;
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("QPeople");
    EXPECT_EQ(owner.FindComponent("qpeople"), a);
    EXPECT_EQ(a->objectName(), "QPeople");
    // Names compare without regard to case, so QPEOPLE clashes with QPeople; the refused name
    // leaves b unnamed.
    EXPECT_THROW(b->SetName("QPEOPLE"), EComponentError);
    EXPECT_TRUE(b->Name().isEmpty());
    // A leading digit, a space, a dot and a non-ASCII letter are each refused with the same
    // message pattern.
    for (const char* bad : {"1abc", "a b", "a.b", "ä"}) {
        try {
            b->SetName(bad);
            ADD_FAILURE() << bad;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), QString("'%1' is not a valid component name").arg(bad));
        }
    }
    b->SetName("_Second2");
    a->SetName("QPeople"); // renaming to its own name is fine
    EXPECT_EQ(b->ComponentIndex(), 1);
    a->SetName("");
    // Clearing the name is allowed, and the empty name is never found.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, TagIsA32BitSignedValue) {
    TComponent c;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    c.SetTag(-2147483647 - 1);
    EXPECT_EQ(c.Tag(), INT32_MIN);
    // Tag can also be set through the Qt property system by its name.
    c.setProperty("Tag", 80);
    EXPECT_EQ(c.Tag(), 80);
}

TEST(Component, LoadingEndsWithLoadedOwnedFirst) {
    QStringList log;
    auto* form = new Recorder(nullptr, "Form", &log);
    auto* field = new Recorder(form, "Field", &log);
    form->BeginLoading();
    EXPECT_TRUE(field->IsLoading());
    form->EndLoading();
    EXPECT_EQ(log, (QStringList{"loaded Field", "loaded Form"}));
    EXPECT_FALSE(form->IsLoading());
    form->Free();
}

TEST(Component, DesigningAndDestroyingStatesReachOwnedComponents) {
    auto* form = new TComponent;
    auto* before = new TComponent(form);
    form->SetDesigning(true);
    auto* after = new TComponent(form);
    EXPECT_TRUE(before->IsDesigning());
    EXPECT_TRUE(after->IsDesigning());
    // The destroying state reaches the component created after designing was switched on, as well
    // as the others.
    form->Destroying();
    EXPECT_TRUE(after->ComponentState().testFlag(csDestroying));
    form->Free();
}

TEST(Component, MovingToAnotherOwner) {
    TComponent first, second;
    auto* c = new TComponent(&first);
    c->SetName("Moved");
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("Moved"), c);
    EXPECT_EQ(c->Owner(), &second);

    auto* clash = new TComponent(&first);
    clash->SetName("Moved");
    // A name clash in the new owner refuses the move and leaves the component with its old owner.
    EXPECT_THROW(second.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &first);
}
