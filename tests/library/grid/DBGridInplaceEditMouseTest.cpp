// The grid text editor's mouse: its button, a press dragged into the open
// list, clicks in the list, what closes it, and how the button is painted.
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "tests/library/grid/TextEditorFixture.h"

#include <QListWidget>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace nuv::test {
namespace {

// Adds four columns to the base form's grid. Name gets a pick list of five names, and LangName
// gets a list that the tests read through the Lang field. Sex gets an ellipsis button, and Id gets
// no button at all.
class TextEditorMouse : public TextEditorForm {
protected:
    void SetUp() override {
        TextEditorForm::SetUp();
        // The columns need the base form, so setup stops if the base setup failed fatally.
        if (HasFatalFailure()) return;
        pick = PickColumn("Name", {"Anna", "Bob", "Carl", "Dora", "Eve"});
        lookup = AddColumn("LangName");
        ellipsis = AddColumn("Sex");
        ellipsis->SetButtonStyle(cbsEllipsis);
        plain = AddColumn("Id");
    }

    // Mouse events for the editor arrive at its line edit (its coordinates
    // are the editor's); a point elsewhere on the screen is mapped there.
    QPoint At(QPoint global) const { return LineEdit()->mapFromGlobal(global); }
    void Press(QPoint pos) { QTest::mousePress(LineEdit(), Qt::LeftButton, {}, pos); }
    void Move(QPoint pos) { QTest::mouseMove(LineEdit(), pos); }
    void Release(QPoint pos) { QTest::mouseRelease(LineEdit(), Qt::LeftButton, {}, pos); }
    // A double click as Qt delivers it: press, release, press, double
    // click, release, in quick succession.
    void DoubleClick(QPoint pos) {
        // Timestamps start 5000 ms after QTest's last one, so Qt does not join these events to an
        // earlier click. They step 10 ms apart, so the five events read as one quick double click.
        ulong time = ulong(QTest::lastMouseTimestamp) + 5000;
        for (QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The button is held on the two presses and on the double click, and released on the
            // two releases.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, pos, LineEdit()->mapToGlobal(pos), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(time += 10);
            QCoreApplication::sendEvent(LineEdit(), &event);
        }
        // QTest's timestamp is moved 5000 ms past the last event, so the next QTest click does not
        // pair with this double click.
        QTest::lastMouseTimestamp = int(time) + 5000;
    }
    // A move without a button held.
    void Hover(QPoint pos) {
        // The event is sent straight to the line edit with no button held, so the editor sees a
        // plain hover.
        QMouseEvent move(QEvent::MouseMove, pos, LineEdit()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(LineEdit(), &move);
    }
    // The middle of a row of the open list, on the screen.
    QPoint RowOnScreen(int row) const {
        TDBGridInplaceEditBase* editor = Editor();
        // Pick list rows come from the list box's item rectangles. Data list rows are computed
        // instead, at the list's horizontal middle and at row*h + h/2. With h = 16, row 3 lies at
        // y 56.
        if (editor->ActiveList() == editor->PickList()) {
            TPopupListbox* list = editor->PickList();
            return list->mapToGlobal(list->ItemRect(row).center());
        }
        TPopupDataList* list = editor->DataList();
        const int h = list->ItemHeight();
        return list->mapToGlobal(QPoint(list->width() / 2, row * h + h / 2));
    }
    // The list widget a click on the open list lands on.
    QWidget* ListWindowWidget() const {
        TDBGridInplaceEditBase* editor = Editor();
        // On the pick list, clicks land on the viewport of its inner list widget. The data list
        // takes clicks on itself.
        if (editor->ActiveList() == editor->PickList())
            return editor->PickList()->ListWidget()->viewport();
        return editor->DataList();
    }
    // What painting the editor now draws.
    QList<TCanvasRecord> PaintEditor() {
        // The recorder is attached only for the grab, so that only this paint is recorded. It is
        // detached before the local recorder is destroyed.
        TCanvasRecorder recorder;
        Editor()->Canvas()->SetRecorder(&recorder);
        Editor()->grab();
        Editor()->Canvas()->SetRecorder(nullptr);
        return recorder.Records();
    }

    TColumn* pick = nullptr;
    TColumn* lookup = nullptr;
    TColumn* ellipsis = nullptr;
    TColumn* plain = nullptr;
};

TEST_P(TextEditorMouse, TheButtonDropsTheListDownAndClosesItWithoutAccepting) {
    for (TColumn* column : {pick, lookup}) {
        SCOPED_TRACE(column->FieldName().toStdString());
        const QVariant before = Field(column == pick ? "Name" : "Lang")->Value();
        TDBGridInplaceEditBase* editor = Edit(column);
        const QString text = editor->Text();
        int doubleClicks = 0;
        editor->SetOnDblClick([&](QObject*) { ++doubleClicks; });

        // A double click is one click: the list its first press opened
        // stays open.
        DoubleClick(ButtonCenter());
        EXPECT_TRUE(editor->ListVisible());
        EXPECT_EQ(doubleClicks, 0);
        Press(ButtonCenter());
        Release(ButtonCenter());
        EXPECT_FALSE(editor->ListVisible());

        // A press opens the list and keeps the button down while held. A release over the button
        // leaves the list open and the button up.
        Press(ButtonCenter());
        EXPECT_TRUE(editor->ListVisible());
        EXPECT_TRUE(editor->ActiveList()->isVisible());
        EXPECT_TRUE(editor->Pressed());
        Release(ButtonCenter());
        EXPECT_TRUE(editor->ListVisible());
        EXPECT_FALSE(editor->Pressed());
        // The button's presses were none in the text.
        EXPECT_EQ(LineEdit()->selectedText(), text);

        // Down moves the highlight in the list. Closing the list by the button must then leave the
        // field unchanged and the dataset in browse state.
        Key(Qt::Key_Down);
        Press(ButtonCenter());
        Release(ButtonCenter());
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_FALSE(editor->ActiveList()->isVisible());
        EXPECT_EQ(Field(column == pick ? "Name" : "Lang")->Value(), before);
        EXPECT_EQ(people->State(), dsBrowse);
        EXPECT_TRUE(editor->Focused());
    }
}

TEST_P(TextEditorMouse, TheCursorIsTheArrowOverTheButton) {
    for (TColumn* column : {pick, ellipsis, plain}) {
        SCOPED_TRACE(column->FieldName().toStdString());
        TDBGridInplaceEditBase* editor = Edit(column);
        // The point lies 2 pixels in from the right edge, on the button for pick and ellipsis
        // columns. The plain column has no button there, so its text cursor stays.
        const QPoint edge(editor->width() - 2, editor->height() / 2);
        Hover(edge);
        EXPECT_EQ(LineEdit()->cursor().shape(),
                  column == plain ? Qt::IBeamCursor : Qt::ArrowCursor);
        Hover(QPoint(3, 3));
        EXPECT_EQ(LineEdit()->cursor().shape(), Qt::IBeamCursor);
    }
}

TEST_P(TextEditorMouse, TheMouseChoosesInTheListWhereItIsReleased) {
    const struct Case {
        const char* what;
        bool dataList;
        // Takes the mouse from the open list's opening to its closing.
        std::function<void()> choose;
        QVariant value;
    } cases[] = {
        {"a press on the button dragged over the rows", false,
         [this] {
             Move(At(RowOnScreen(0)));
             Move(At(RowOnScreen(3)));
             Release(At(RowOnScreen(3)));
         },
         "Dora"},
        {"dragged over the list and released outside it", false,
         [this] {
             Move(At(RowOnScreen(0)));
             const QPoint away = At(RowOnScreen(4)) + QPoint(0, 200);
             Move(away);
             Release(away);
         },
         "Carl"},
        {"a click on a row", false,
         [this] {
             // Releasing the pressed button first leaves the list open, as in the first test, so
             // that the click on the row is a separate click.
             Release(ButtonCenter());
             QWidget* list = ListWindowWidget();
             QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(RowOnScreen(3)));
         },
         "Dora"},
        {"a data list: dragged onto a row", true,
         [this] {
             Move(At(RowOnScreen(1)));
             Move(At(RowOnScreen(2)));
             Release(At(RowOnScreen(2)));
         },
         3},
        {"a data list: released outside", true,
         [this] {
             Move(At(RowOnScreen(1)));
             const QPoint away = At(RowOnScreen(0)) - QPoint(0, 200);
             Move(away);
             Release(away);
         },
         1},
        {"a data list: a click on a row", true,
         [this] {
             Release(ButtonCenter());
             QWidget* list = ListWindowWidget();
             QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(RowOnScreen(1)));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString field = c.dataList ? "Lang" : "Name";
        const QVariant before = Field(field)->Value();
        TDBGridInplaceEditBase* editor = Edit(c.dataList ? lookup : pick);
        // Pressing the button opens the list with the mouse still held; choose carries on from
        // there.
        Press(ButtonCenter());
        ASSERT_TRUE(editor->ListVisible());
        c.choose();
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_FALSE(editor->ActiveList()->isVisible());
        EXPECT_FALSE(editor->Pressed());
        EXPECT_EQ(Field(field)->Value(), c.value);
        // The dataset goes into edit state only if the chosen value differs from the old one.
        EXPECT_EQ(people->State(), c.value == before ? dsBrowse : dsEdit);
        // The editor shows the display field, LangName for the lookup column and Name for the pick
        // column.
        EXPECT_EQ(editor->Text(), Field(c.dataList ? "LangName" : "Name")->Text());
        EXPECT_TRUE(editor->Focused());
        // Each case starts again from the same record value.
        Restore(field, before);
    }
}

TEST_P(TextEditorMouse, TheEllipsisButtonClicksWhenReleasedOverIt) {
    int clicks = 0;
    grid->SetOnEditButtonClick([&](QObject*) { ++clicks; });
    TDBGridInplaceEditBase* editor = Edit(ellipsis);
    Press(ButtonCenter());
    EXPECT_TRUE(editor->Pressed());
    EXPECT_EQ(clicks, 0);
    // The click is counted on a release over the button, not on the press.
    Release(ButtonCenter());
    EXPECT_FALSE(editor->Pressed());
    EXPECT_EQ(clicks, 1);

    // Off the button while held: up; back on it: down again.
    Press(ButtonCenter());
    // While the mouse is held, moving off the button raises it and moving back pushes it again. A
    // release off the button gives no click.
    Move(QPoint(3, 3));
    EXPECT_FALSE(editor->Pressed());
    Release(QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
    Press(ButtonCenter());
    Move(QPoint(3, 3));
    Move(ButtonCenter());
    EXPECT_TRUE(editor->Pressed());
    Release(ButtonCenter());
    EXPECT_EQ(clicks, 2);
    // The click handler only counts, so the text and the dataset state stay as they were.
    EXPECT_EQ(editor->Text(), "M");
    EXPECT_EQ(people->State(), dsBrowse);
}

TEST_P(TextEditorMouse, LeavingTheEditorClosesTheListWithoutAccepting) {
    const struct Case {
        const char* what;
        std::function<void()> leave;
        bool closes;
    } cases[] = {
        {"another control takes the focus", [this] { other->SetFocus(); }, true},
        {"a press on the form",
         [this] { QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(400, 225)); }, true},
        {"cancel mode from the window", [this] { form->SendCancelMode(nullptr); }, true},
        {"cancel mode from the editor", [this] { Editor()->SendCancelMode(Editor()); }, false},
        {"cancel mode from the list", [this] { Editor()->SendCancelMode(Editor()->ActiveList()); },
         false},
        {"the editor hides", [this] { grid->SetEditorMode(false); }, true},
    };
    for (const Case& c : cases) {
        for (TColumn* column : {pick, lookup}) {
            SCOPED_TRACE(std::string(c.what) + ", " + column->FieldName().toStdString());
            const QString field = column == pick ? "Name" : "Lang";
            const QVariant before = Field(field)->Value();
            TDBGridInplaceEditBase* editor = Edit(column);
            // Alt+Down opens the list and Down moves its highlight. A close that accepted would
            // therefore change the field, which the checks rule out.
            Key(Qt::Key_Down, Qt::AltModifier);
            Key(Qt::Key_Down);
            ASSERT_TRUE(editor->ListVisible());
            c.leave();
            EXPECT_EQ(editor->ListVisible(), !c.closes);
            EXPECT_EQ(editor->ActiveList()->isVisible(), !c.closes);
            EXPECT_EQ(Field(field)->Value(), before);
            EXPECT_EQ(people->State(), dsBrowse);
            // Any list still open is closed without accepting, and the grid gets the focus back,
            // so the next pass starts fresh.
            editor->CloseUp(false);
            grid->SetFocus();
        }
    }
}

TEST_P(TextEditorMouse, TheButtonIsPaintedAtTheRightEdge) {
    auto ofKind = [](const QList<TCanvasRecord>& records, TCanvasOperation operation) {
        QList<TCanvasRecord> found;
        for (const TCanvasRecord& r : records)
            if (r.operation == operation) found << r;
        return found;
    };
    // The lists' buttons: a combo arrow, flat and pushed while pressed.
    for (TColumn* column : {pick, lookup}) {
        SCOPED_TRACE(column->FieldName().toStdString());
        TDBGridInplaceEditBase* editor = Edit(column);
        for (bool pressed : {false, true}) {
            if (pressed) Press(ButtonCenter());
            // The list buttons are painted as one frame control over ButtonRect, drawn pushed and
            // flat while pressed and normal otherwise.
            const auto buttons = ofKind(PaintEditor(), TCanvasOperation::FrameControl);
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0].rect, editor->ButtonRect());
            EXPECT_EQ(buttons[0].frameState,
                      pressed ? int(fcsPushed | fcsFlat) : int(TFrameControlState(fcsNormal)));
        }
        // This ends the press made in the loop and closes the list it opened.
        Release(ButtonCenter());
        editor->CloseUp(false);
    }

    // The ellipsis: a raised button (flat while pressed) and three black
    // squares, moved a pixel while pressed.
    TDBGridInplaceEditBase* editor = Edit(ellipsis);
    const QRect button = editor->ButtonRect();
    // Each square's side is an eighth of the editor's height, and at least 1. A height of 20 gives
    // a side of 2.
    const int side = std::max(1, editor->height() / 8);
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "up");
        if (pressed) Press(ButtonCenter());
        const QList<TCanvasRecord> records = PaintEditor();
        if (pressed) {
            const auto frames = ofKind(records, TCanvasOperation::FrameRect);
            ASSERT_EQ(frames.size(), 1);
            EXPECT_EQ(frames[0].rect, button);
            EXPECT_TRUE(ofKind(records, TCanvasOperation::Edge).isEmpty());
        } else {
            const auto edges = ofKind(records, TCanvasOperation::Edge);
            ASSERT_EQ(edges.size(), 1);
            EXPECT_EQ(edges[0].rect, button);
            EXPECT_EQ(edges[0].frameState, int(TEdge(edRaised)));
            EXPECT_EQ(edges[0].edgeSides, int(TEdgeSides(esRect)));
        }
        QList<QRect> squares;
        for (const TCanvasRecord& r : ofKind(records, TCanvasOperation::FillRect))
            if (r.brushColor == clBlack) squares << r.rect;
        // The middle square sits at ButtonWidth/2 - 1 from the button's top left on both axes, one
        // pixel further while pressed. The other two squares sit 2*side to either side. With
        // ButtonWidth 17 and side 2, the up squares start at x offsets 3, 7 and 11, all at y
        // offset 7.
        const int d = editor->ButtonWidth() / 2 - 1 + (pressed ? 1 : 0);
        const QPoint middle = button.topLeft() + QPoint(d, d);
        EXPECT_EQ(squares, (QList<QRect>{QRect(middle - QPoint(2 * side, 0), QSize(side, side)),
                                         QRect(middle, QSize(side, side)),
                                         QRect(middle + QPoint(2 * side, 0), QSize(side, side))}));
    }
    Release(ButtonCenter());

    // No button, nothing drawn over the text.
    Edit(plain);
    // A column without a button draws nothing through the canvas.
    EXPECT_TRUE(PaintEditor().isEmpty());
}

NUV_INSTANTIATE_ENGINE_SUITE(TextEditorMouse);

} // namespace
} // namespace nuv::test
