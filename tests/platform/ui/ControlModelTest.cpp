/*
 * Checks the base control model that every control shares. It covers alignment order, anchors kept
 * while the parent is resized, inheritance of the parent's font, painting through Canvas, and the
 * translation of Qt mouse input into button, TShiftState and position for plain controls and for
 * wrapped ones such as TEdit. It also covers the press offered to LeftButtonDown, automatic drag
 * and drop with its events and override cursor, CancelMode delivery, tab order and bounds
 * notification. The helpers build a shown form (ShownForm), plain child controls (makeChild), a
 * log of mouse events (MouseLog) and a two-control drag setup (DragScene). Tests create what they
 * need and inspect events through logs that the handlers fill.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Control.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// A shown, active form to put controls on.
struct ShownForm {
    TForm form;
    // The size defaults to 400x300. processEvents lets the show and the activation take effect
    // before the test begins.
    explicit ShownForm(QSize size = QSize(400, 300)) {
        form.resize(size);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
};

// Sets the bounds before the alignment, so an aligned child keeps its given extent on the axis it
// does not stretch: for example, top1's height of 10 and right's width of 25.
TControl* makeChild(TControl* parent, QRect bounds, TAlign align = alNone) {
    auto* c = new TControl(nullptr, parent);
    c->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    c->SetAlign(align);
    return c;
}

} // namespace

// The tops stack first, top1 above top2 even though top2 was created first at y 50. The bottom
// takes the last 15 rows. Left and right then fill the height left between them (100 - 30 - 15 =
// 55), and the client takes the rest: 200 - 30 - 25 = 145 wide.
TEST(ControlModel, AlignedChildrenShareTheParentInTheClassicOrder) {
    ShownForm f;
    TControl* parent = makeChild(&f.form, QRect(0, 0, 200, 100));
    // Created in a mixed order: alignment, not creation, decides.
    TControl* client = makeChild(parent, QRect(0, 0, 5, 5), alClient);
    TControl* right = makeChild(parent, QRect(0, 0, 25, 5), alRight);
    TControl* top2 = makeChild(parent, QRect(0, 50, 5, 20), alTop);
    TControl* top1 = makeChild(parent, QRect(0, 0, 5, 10), alTop);
    TControl* bottom = makeChild(parent, QRect(0, 0, 5, 15), alBottom);
    TControl* left = makeChild(parent, QRect(0, 0, 30, 5), alLeft);
    TControl* free = makeChild(parent, QRect(7, 8, 9, 10));

    struct Case {
        QSize parentSize;
        QRect top1, top2, bottom, left, right, client;
    };
    const Case cases[] = {
        {{200, 100},
         {0, 0, 200, 10},
         {0, 10, 200, 20},
         {0, 85, 200, 15},
         {0, 30, 30, 55},
         {175, 30, 25, 55},
         {30, 30, 145, 55}},
        {{300, 200},
         {0, 0, 300, 10},
         {0, 10, 300, 20},
         {0, 185, 300, 15},
         {0, 30, 30, 155},
         {275, 30, 25, 155},
         {30, 30, 245, 155}},
    };
    // Resizing the parent lays out its children again at once. At 300x200 the same sums give a
    // height of 155 for the side children and a client width of 245.
    for (const Case& c : cases) {
        parent->SetBounds(0, 0, c.parentSize.width(), c.parentSize.height());
        SCOPED_TRACE(c.parentSize.width());
        EXPECT_EQ(top1->BoundsRect(), c.top1);
        EXPECT_EQ(top2->BoundsRect(), c.top2);
        EXPECT_EQ(bottom->BoundsRect(), c.bottom);
        EXPECT_EQ(left->BoundsRect(), c.left);
        EXPECT_EQ(right->BoundsRect(), c.right);
        EXPECT_EQ(client->BoundsRect(), c.client);
    }
    EXPECT_EQ(free->BoundsRect(), QRect(7, 8, 9, 10)); // not aligned, not moved

    // Hiding one gives its room to the others at once.
    top1->SetVisible(false);
    // With top1 hidden, top2 moves up to y 0 and the client grows to fill the room: from y 20 to
    // 185, so 165 high.
    EXPECT_EQ(top2->BoundsRect(), QRect(0, 0, 300, 20));
    EXPECT_EQ(client->BoundsRect(), QRect(30, 20, 245, 165));
}

// Runs with the parent shown and hidden alike, and expects the same bounds, so anchoring also
// works while the parent is not visible.
TEST(ControlModel, AnchoredChildrenKeepTheirDistancesWhenTheParentIsResized) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        ShownForm f;
        TControl* parent = makeChild(&f.form, QRect(0, 0, 200, 100));
        parent->SetVisible(shown);
        struct Child {
            TAnchors anchors;
            TControl* control;
        };
        const QRect start(20, 30, 40, 20);
        const Child children[] = {
            {akLeft | akTop, makeChild(parent, start)},
            {akRight | akBottom, makeChild(parent, start)},
            {akLeft | akRight | akTop, makeChild(parent, start)},
            {akTop | akBottom, makeChild(parent, start)},          // neither side: moves by half
            {akRight | akBottom, makeChild(parent, start, alTop)}, // alignment wins
        };
        for (const Child& c : children)
            c.control->SetAnchors(c.anchors);

        struct Case {
            QSize parentSize;
            QRect expected[5];
        };
        // Growing from 200x100 to 300x160 gives dx 100 and dy 60. A right/bottom child moves to
        // (120, 90). A left+right child widens to 140. A top+bottom child grows to 80 high and,
        // with neither side anchored, moves by half of dx to x 70.
        const Case cases[] = {
            {{300, 160},
             {start, {120, 90, 40, 20}, {20, 30, 140, 20}, {70, 30, 40, 80}, {0, 0, 300, 20}}},
            // Shrinking past the control's size: its size stops at zero.
            {{50, 40},
             {start, {-130, -30, 40, 20}, {20, 30, 0, 20}, {-55, 30, 40, 0}, {0, 0, 50, 20}}},
            // Back again: the original bounds, nothing lost on the way.
            {{200, 100}, {start, start, start, start, {0, 0, 200, 20}}},
        };
        for (const Case& c : cases) {
            parent->SetBounds(0, 0, c.parentSize.width(), c.parentSize.height());
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(children[i].control->BoundsRect(), c.expected[i])
                    << "child " << i << " in " << c.parentSize.width() << "x"
                    << c.parentSize.height();
        }

        // Bounds set in code are the new base.
        children[1].control->SetLeft(100);
        // The parent is 200 wide again here, so widening it by 50 moves the right-anchored child
        // from its new left of 100 to 150.
        parent->SetBounds(0, 0, 250, 100);
        EXPECT_EQ(children[1].control->Left(), 150);
    }
}

// A new control follows its parent's font. Changes to the parent's font reach the grandchild, and
// the Qt font gets the same pixel size as ToQFont.
TEST(ControlModel, ParentFontFollowsUntilTheControlChangesItsOwn) {
    ShownForm f;
    TControl* parent = makeChild(&f.form, QRect(0, 0, 100, 100));
    TControl* child = makeChild(parent, QRect(0, 0, 50, 50));
    TControl* grandchild = makeChild(child, QRect(0, 0, 10, 10));
    EXPECT_TRUE(child->ParentFont());

    parent->Font()->SetSize(14);
    parent->Font()->SetColor(clNavy);
    EXPECT_EQ(child->Font()->Size(), 14);
    EXPECT_EQ(grandchild->Font()->Color(), clNavy);
    EXPECT_EQ(grandchild->font().pixelSize(), grandchild->Font()->ToQFont().pixelSize());

    // Changing any part of the child's own font ends the following: the parent's later size of 20
    // does not reach it. The grandchild still follows the child, so it turns bold.
    child->Font()->SetStyle(fsBold); // its own font from now on
    EXPECT_FALSE(child->ParentFont());
    parent->Font()->SetSize(20);
    EXPECT_EQ(child->Font()->Size(), 14);
    EXPECT_TRUE(grandchild->Font()->Style().testFlag(fsBold)); // follows its own parent

    // Turning ParentFont back on copies the parent's current font, which brings the size of 20 and
    // drops the bold style.
    child->SetParentFont(true);
    EXPECT_EQ(child->Font()->Size(), 20);
    EXPECT_FALSE(child->Font()->Style().testFlag(fsBold));

    // A control put on another parent takes that parent's font.
    TControl* other = makeChild(&f.form, QRect(0, 0, 10, 10));
    other->Font()->SetSize(9);
    TControl* moved = makeChild(other, QRect(0, 0, 5, 5));
    moved->SetParent(parent);
    // A child moved to a new parent takes that parent's size of 20 instead of the 9 of its old
    // parent.
    EXPECT_EQ(moved->Font()->Size(), 20);
    EXPECT_TRUE(moved->isVisible()); // shown on its new, shown parent
}

namespace {

// Paints text at (4, 5) and then a red rectangle around the whole control, so that a recorder sees
// exactly two operations in that order.
class PaintedControl : public TControl {
public:
    using TControl::TControl;

protected:
    void Paint() override {
        Canvas()->TextOut(4, 5, "Hello");
        Canvas()->Pen()->SetColor(clRed);
        Canvas()->Rectangle(QRect(0, 0, width(), height()));
    }
};

} // namespace

// The text record carries the control's italic font style and uses the control's colour as its
// brush colour. The background fill is not recorded, yet a pixel clear of the text and the outline
// still comes out yellow.
TEST(ControlModel, PaintDrawsOnTheCanvasWithTheControlsFontAndColour) {
    PaintedControl control;
    control.resize(60, 30);
    control.SetColor(clYellow);
    control.Font()->SetStyle(fsItalic);
    TCanvasRecorder recorder;
    control.Canvas()->SetRecorder(&recorder);
    control.grab();
    ASSERT_EQ(recorder.Records().size(), 2); // the background is not a canvas operation
    const TCanvasRecord& text = recorder.Records()[0];
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.rect.topLeft(), QPoint(4, 5));
    EXPECT_TRUE(text.fontStyle.testFlag(fsItalic));
    EXPECT_EQ(text.brushColor, clYellow);
    EXPECT_EQ(recorder.Records()[1].operation, TCanvasOperation::Rectangle);
    EXPECT_EQ(recorder.Records()[1].penColor, clRed);
    EXPECT_EQ(control.grab().toImage().pixelColor(30, 25), QColor(Qt::yellow));
}

namespace {

// Logs each mouse event as text. For down and up it writes the button as an integer, then the
// shift state as an integer, then x,y. Click and double click are logged by name.
struct MouseLog {
    QStringList lines;
    void Attach(TControl* c) {
        c->SetOnMouseDown([this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            lines << QString("down %1 %2 %3,%4").arg(b).arg(int(s)).arg(x).arg(y);
        });
        c->SetOnMouseMove([this](QObject*, TShiftState s, int x, int y) {
            lines << QString("move %1 %2,%3").arg(int(s)).arg(x).arg(y);
        });
        c->SetOnMouseUp([this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            lines << QString("up %1 %2 %3,%4").arg(b).arg(int(s)).arg(x).arg(y);
        });
        c->SetOnClick([this](QObject*) { lines << "click"; });
        c->SetOnDblClick([this](QObject*) { lines << "dblclick"; });
    }
};

} // namespace

TEST(ControlModel, MouseEventsCarryButtonShiftAndPositionOnPlainAndWrappedControls) {
    ShownForm f;
    TControl* plain = makeChild(&f.form, QRect(10, 10, 100, 40));
    auto* edit = new TEdit(nullptr, &f.form);
    edit->SetBounds(10, 60, 100, 25);
    // The same input goes to a plain control and to a TEdit's inner widget. ControlOf maps each
    // widget to the control whose handlers receive the events.
    for (QWidget* target : {static_cast<QWidget*>(plain), edit->InnerWidget()}) {
        TControl* control = ControlOf(target);
        MouseLog log;
        log.Attach(control);
        QTest::mousePress(target, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
        QTest::mouseMove(target, QPoint(7, 8));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
        // ssShift | ssLeft: the Shift key plus the left button held, as a press with Shift reports
        // it.
        const int shiftLeft = ssShift | ssLeft;
        EXPECT_EQ(log.lines, (QStringList{
                                 QString("down 0 %1 5,6").arg(shiftLeft),
                                 QString("move %1 7,8").arg(int(ssLeft)),
                                 // The button that goes up is in the shift state.
                                 QString("up 0 %1 7,8").arg(shiftLeft),
                                 "click",
                                 // A double click is down, dblclick with ssDouble, and no
                                 // second click.
                                 "dblclick",
                                 QString("down 0 %1 9,9").arg(ssLeft | ssDouble),
                                 QString("up 0 %1 9,9").arg(int(ssLeft)),
                             }))
            << (target == plain ? "plain" : "wrapped");
    }
}

namespace {

// An edit that takes the left presses on its first 20 pixels itself.
class PressTakingEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Records each offered press with its shift state, position and whether the edit had the focus
    // at that moment.
    QStringList offers;

protected:
    // Returning true takes the press, which happens for x under 20. The press then gets no focus
    // change and no OnMouseDown.
    bool LeftButtonDown(TShiftState shift, int x, int y) override {
        offers << QString("%1 %2,%3 focused %4").arg(int(shift)).arg(x).arg(y).arg(Focused());
        return x < 20;
    }
};

} // namespace

TEST(ControlModel, ALeftPressTheControlTakesGoesNoFurther) {
    ShownForm f;
    auto* edit = new PressTakingEdit(nullptr, &f.form);
    edit->SetBounds(10, 10, 100, 25);
    auto* other = new TEdit(nullptr, &f.form);
    other->SetBounds(10, 50, 100, 25);
    other->SetFocus();
    MouseLog log;
    log.Attach(edit);
    const int shiftLeft = ssShift | ssLeft;

    // Offered before the click moves the focus; taken, nothing else sees it.
    QTest::mousePress(edit->InnerWidget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseRelease(edit->InnerWidget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    // The offer comes while the other edit still has the focus, and taking the press keeps it
    // there. Only the release reaches the handlers.
    EXPECT_EQ(edit->offers, QStringList{QString("%1 5,6 focused 0").arg(shiftLeft)});
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(log.lines, QStringList{QString("up 0 %1 5,6").arg(shiftLeft)});

    // Left alone, it goes its normal way.
    edit->offers.clear();
    log.lines.clear();
    // At x 50 the press is not taken, so the edit gets the focus and OnMouseDown fires as usual.
    QTest::mousePress(edit->InnerWidget(), Qt::LeftButton, {}, QPoint(50, 6));
    EXPECT_EQ(edit->offers, QStringList{QString("%1 50,6 focused 0").arg(int(ssLeft))});
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(log.lines, QStringList{QString("down 0 %1 50,6").arg(int(ssLeft))});
    QTest::mouseRelease(edit->InnerWidget(), Qt::LeftButton, {}, QPoint(50, 6));

    // Other buttons and double clicks are not offered.
    edit->offers.clear();
    // Neither a right click nor a left double click calls LeftButtonDown.
    QTest::mouseClick(edit->InnerWidget(), Qt::RightButton, {}, QPoint(5, 6));
    QTest::mouseDClick(edit->InnerWidget(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_TRUE(edit->offers.isEmpty());
}

namespace {

// Two plain controls side by side: a source that drags automatically and a
// target.
struct DragScene {
    ShownForm f;
    TControl* source;
    TControl* target;
    QStringList log;

    DragScene() {
        source = makeChild(&f.form, QRect(0, 0, 100, 100));
        target = makeChild(&f.form, QRect(200, 0, 100, 100));
        source->SetName("Source");
        target->SetName("Target");
        source->SetDragMode(dmAutomatic);
        // Logs the target's name, or nil when the drag ended without one, with the end position.
        source->SetOnEndDrag([this](QObject*, QObject* t, int x, int y) {
            log << QString("end %1 %2,%3").arg(t ? t->objectName() : QString("nil")).arg(x).arg(y);
        });
        target->SetOnDragDrop([this](QObject*, QObject* s, int x, int y) {
            log << QString("drop from %1 %2,%3").arg(s->objectName()).arg(x).arg(y);
        });
    }
    // Installs OnDragOver on the target, checks that the accept flag comes in preset to true, logs
    // the state it got and answers with accept.
    void Accept(bool accept) {
        target->SetOnDragOver(
            [this, accept](QObject*, QObject*, int, int, TDragState state, bool& a) {
                EXPECT_TRUE(a); // preset for a control with a handler
                log << QString("over %1").arg(state);
                a = accept;
            });
    }
    // The first move stays within the drag threshold, so no drag event fires yet. The two later
    // moves over the target deliver OnDragOver.
    void PressAndMoveToTarget() {
        QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(source, QPoint(12, 11)); // within the threshold
        EXPECT_TRUE(log.isEmpty());
        QTest::mouseMove(target, QPoint(20, 30));
        QTest::mouseMove(target, QPoint(21, 31));
    }
};

} // namespace

// While the drag runs the override cursor has the crDrag shape. The release over an accepting
// target drops at (22, 32) and ends on the target, then the override cursor is removed.
TEST(ControlModel, AutomaticDragDropsOnAnAcceptingTarget) {
    DragScene s;
    s.Accept(true);
    s.PressAndMoveToTarget();
    EXPECT_TRUE(s.source->Dragging());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), QtCursorShapeOf(crDrag));
    QTest::mouseRelease(s.target, Qt::LeftButton, {}, QPoint(22, 32));
    EXPECT_EQ(s.log, (QStringList{"over 0", "over 2", "over 2", "over 1", "drop from Source 22,32",
                                  "end Target 22,32"}));
    EXPECT_FALSE(s.source->Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ControlModel, ARefusedOrCancelledDragEndsWithoutATarget) {
    struct Case {
        const char* name;
        bool hasHandler;
        bool escape;
    };
    // Three ways to end with no drop: a handler that refuses, a target with no OnDragOver handler,
    // and Escape during an accepted drag.
    for (const Case& c : {Case{"refused", true, false}, Case{"no handler", false, false},
                          Case{"escape", true, true}}) {
        DragScene s;
        // Refused is Accept(false). In the escape case the target accepts, so the cursor stays
        // crDrag until Escape ends the drag.
        if (c.hasHandler) s.Accept(!c.escape ? false : true);
        s.PressAndMoveToTarget();
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(QApplication::overrideCursor()->shape(),
                  QtCursorShapeOf(c.escape ? crDrag : crNoDrop))
            << c.name;
        if (c.escape) QTest::keyClick(s.source, Qt::Key_Escape);
        QTest::mouseRelease(s.target, Qt::LeftButton, {}, QPoint(22, 32));
        // Each case has no drop and exactly one end entry, naming nil, and it clears both the drag
        // and the override cursor.
        EXPECT_FALSE(s.log.join(' ').contains("drop")) << c.name;
        EXPECT_TRUE(s.log.last().startsWith("end nil"))
            << c.name << " " << s.log.join(", ").toStdString();
        EXPECT_EQ(s.log.filter(QRegularExpression("^end")).size(), 1) << c.name;
        EXPECT_FALSE(s.source->Dragging()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

// A press and release at the same point stay within the threshold, so only OnClick fires and no
// drag starts.
TEST(ControlModel, AClickWithoutMovingIsNoDrag) {
    DragScene s;
    s.Accept(true);
    bool clicked = false;
    s.source->SetOnClick([&](QObject*) { clicked = true; });
    QTest::mouseClick(s.source, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(s.log.isEmpty());
    EXPECT_FALSE(s.source->Dragging());
}

namespace {

// Records each CancelMode sender and passes on to the base handler.
class CancelModeControl : public TControl {
public:
    using TControl::TControl;
    QList<TControl*> senders;

protected:
    void CancelMode(TControl* sender) override {
        senders << sender;
        TControl::CancelMode(sender);
    }
};

} // namespace

TEST(ControlModel, CancelModeReachesTheFocusedControl) {
    ShownForm f;
    auto* focused = new CancelModeControl(nullptr, &f.form);
    auto* other = new CancelModeControl(nullptr, &f.form);
    focused->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(focused->Focused());

    // The form sends CancelMode only to the focused control, with other as the sender, not to
    // other itself.
    f.form.SendCancelMode(other);
    EXPECT_EQ(focused->senders, QList<TControl*>{other});
    EXPECT_TRUE(other->senders.isEmpty());

    // The window losing activation to a modal form.
    focused->senders.clear();
    TForm dialog;
    // The single shot runs inside ShowModal's event loop and closes the dialog with mrOk. While
    // the dialog is up the main form loses activation, so the focused control gets CancelMode,
    // with a null sender first.
    QTimer::singleShot(0, &dialog, [&] { dialog.SetModalResult(mrOk); });
    dialog.ShowModal();
    EXPECT_FALSE(focused->senders.isEmpty());
    EXPECT_EQ(focused->senders.value(0), nullptr);
}

TEST(ControlModel, CancelModeEndsADragOfTheControl) {
    DragScene s;
    s.Accept(true);
    s.source->SetFocus();
    s.PressAndMoveToTarget();
    // Cancel mode sent with no sender ends the focused source's drag at the last move position
    // (21, 31), with no target.
    SendCancelMode(nullptr);
    EXPECT_FALSE(s.source->Dragging());
    EXPECT_EQ(s.log.last(), "end nil 21,31");
    QTest::mouseRelease(s.target, Qt::LeftButton, {}, QPoint(22, 32));
}

// New controls get TabOrder in creation order. Moving the third edit to 0 shifts the others up by
// one, and the Tab key then follows the new order 2, 0, 1.
TEST(ControlModel, TabOrderRearrangesTheFocusChain) {
    ShownForm f;
    TEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new TEdit(nullptr, &f.form);
        edits[i]->SetBounds(0, 30 * i, 80, 25);
        EXPECT_EQ(edits[i]->TabOrder(), i);
    }
    edits[2]->SetTabOrder(0);
    EXPECT_EQ(edits[2]->TabOrder(), 0);
    EXPECT_EQ(edits[0]->TabOrder(), 1);
    EXPECT_EQ(edits[1]->TabOrder(), 2);
    edits[2]->SetFocus();
    QTest::keyClick(edits[2]->InnerWidget(), Qt::Key_Tab);
    EXPECT_TRUE(edits[0]->Focused());
    QTest::keyClick(edits[0]->InnerWidget(), Qt::Key_Tab);
    EXPECT_TRUE(edits[1]->Focused());

    edits[1]->SetTabStop(false);
    EXPECT_FALSE(edits[1]->TabStop());
    // A disabled control refuses focus with EInvalidOperation. The form has only the three edits
    // as controls, so index 3 raises EListError.
    edits[1]->SetEnabled(false);
    EXPECT_THROW(edits[1]->SetFocus(), EInvalidOperation);
    EXPECT_THROW(f.form.Controls(3), EListError);
}

// The control is never shown, yet each bounds change reaches BoundsChanged at once, one call each.
// With no frame here, setting the client height sets Height to the same 50.
TEST(ControlModel, BoundsChangesAreNotifiedAtOnceEvenWhileHidden) {
    struct Watcher : TControl {
        int changes = 0;
        void BoundsChanged() override { ++changes; }
    };
    Watcher w;
    w.SetBounds(1, 2, 30, 40);
    EXPECT_EQ(w.changes, 1);
    EXPECT_EQ(w.Left(), 1);
    EXPECT_EQ(w.ClientWidth(), 30);
    w.SetClientHeight(50);
    EXPECT_EQ(w.Height(), 50);
    EXPECT_EQ(w.changes, 2);
}
