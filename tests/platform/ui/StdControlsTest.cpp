/*
 * Tests the standard controls on a real form: labels, edits, mask edits, memos, buttons, check
 * boxes, radio groups and radio buttons. It checks focus handling, keyboard routing, automatic
 * sizing against the text as the canvas paints it, selection and clipboard behaviour, and how
 * classic edit masks become Qt input masks. ShownForm provides a shown, active form, and place
 * creates each control on it with set bounds, so that focus, key clicks and painting behave as in
 * a running program.
 */
#include "platform/core/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextFace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// The form is activated and events are processed so that focus and key events are delivered before
// a test starts.
struct ShownForm {
    TForm form;
    ShownForm() {
        form.resize(400, 300);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
};

// Constructs T with nullptr as its first argument and the parent as its second, then applies the
// rectangle through SetBounds.
template <typename T> T* place(TControl* parent, QRect bounds) {
    auto* c = new T(nullptr, parent);
    c->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return c;
}

} // namespace

// '&' marks N as the accelerator, so Alt+N typed in another edit moves the focus to the label's
// focus control. DisplayText drops the '&'. Once that control is deleted, the label forgets it and
// Alt+N leaves the focus where it was.
TEST(Label, AcceleratorFocusesFocusControlAndLabelNeverTakesFocus) {
    ShownForm f;
    auto* label = place<TLabel>(&f.form, QRect(0, 0, 60, 17));
    auto* first = place<TEdit>(&f.form, QRect(0, 20, 80, 21));
    auto* name = place<TEdit>(&f.form, QRect(0, 50, 80, 21));
    label->SetCaption("&Name");
    label->SetFocusControl(name);
    first->SetFocus();
    EXPECT_FALSE(label->CanFocus());
    QTest::keyClick(first->InnerWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(name->Focused());
    EXPECT_EQ(label->DisplayText(), "Name");

    delete name; // the label forgets it
    EXPECT_EQ(label->FocusControl(), nullptr);
    first->SetFocus();
    QTest::keyClick(first->InnerWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(first->Focused());
}

TEST(Label, AutoSizeFollowsTextFontAndWrapping) {
    TLabel label;
    label.SetCaption("Rapid development");
    // Sizes as the canvas paints the text.
    const auto face = [&] { return TTextFace::For(*label.Font()); };
    const int rapidWidth = face()->Width("Rapid");
    EXPECT_EQ(label.Width(), face()->Width("Rapid development"));
    EXPECT_EQ(label.Height(), face()->Height());

    // Right-justified labels grow to the left.
    label.SetBounds(200, 0, label.Width(), label.Height());
    // When bold widens the text, a right-justified label moves its left edge so that its right
    // edge stays put.
    label.SetAlignment(taRightJustify);
    const int right = label.Left() + label.Width();
    label.Font()->SetStyle(fsBold);
    EXPECT_EQ(label.Width(), face()->Width("Rapid development"));
    EXPECT_EQ(label.Left() + label.Width(), right);

    label.SetWordWrap(true);
    // A width of just over "Rapid" forces the break after the first word, so there are two lines
    // and twice the line height.
    label.SetWidth(rapidWidth + 2);
    EXPECT_EQ(label.DisplayLines(), (QStringList{"Rapid", "development"}));
    EXPECT_EQ(label.Height(), 2 * face()->Height());

    // With AutoSize off, a new caption keeps the old two-line height.
    label.SetAutoSize(false);
    label.SetCaption("x");
    EXPECT_EQ(label.Height(), 2 * face()->Height());
}

// An auto-sized label is as wide and high as the text it paints, whatever
// the font's hinting makes of it, so no line is cut off at its right edge.
TEST(Label, AutoSizeHoldsThePaintedText) {
    ShownForm f;
    const QString captions[] = {"  - Fields editor with lookup fields (TNuvLookField)",
                                "Filling SortingList and UniqueFields from the indexes",
                                "in the LookupDataSet"};
    // Checks three font sizes for each caption; the recorder captures the rectangle actually
    // painted during grab().
    for (const int size : {8, 9, 12}) {
        for (const QString& caption : captions) {
            SCOPED_TRACE(caption.toStdString() + " " + std::to_string(size));
            auto* label = place<TLabel>(&f.form, QRect(0, 0, 10, 10));
            label->Font()->SetName("DejaVu Sans");
            label->Font()->SetSize(size);
            label->SetCaption(caption);
            TCanvasRecorder recorder;
            label->Canvas()->SetRecorder(&recorder);
            label->grab();
            // The recorder is detached before this local is destroyed at the end of the iteration.
            label->Canvas()->SetRecorder(nullptr);
            const TCanvasRecord* painted = recorder.FindText(caption);
            ASSERT_NE(painted, nullptr);
            EXPECT_LE(painted->rect.right(), label->rect().right());
            EXPECT_LE(painted->rect.bottom(), label->rect().bottom());
            delete label;
        }
    }
}

TEST(Edit, TypingChangesTextAndRaisesOnChange) {
    ShownForm f;
    auto* edit = place<TEdit>(&f.form, QRect(0, 0, 100, 21));
    int changes = 0;
    edit->SetOnChange([&](QObject*) { ++changes; });
    edit->SetFocus();
    QTest::keyClicks(edit->InnerWidget(), "hello");
    EXPECT_EQ(edit->Text(), "hello");
    // Each of the five typed characters raises OnChange once.
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(edit->Modified());

    edit->SelectAll();
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 5);
    QTest::keyClick(edit->InnerWidget(), Qt::Key_X);
    EXPECT_EQ(edit->Text(), "x"); // typing replaces the selection

    edit->SetText("abcdef");
    // Text set by code clears Modified.
    EXPECT_FALSE(edit->Modified()); // set by code
    edit->SetSelStart(2);
    edit->SetSelLength(3);
    EXPECT_EQ(edit->SelText(), "cde");
    edit->SetSelText("XY");
    EXPECT_EQ(edit->Text(), "abXYf");
    // A start past the end is clamped to the text length, which is 5 for "abXYf".
    edit->SetSelStart(99);
    EXPECT_EQ(edit->SelStart(), 5);

    // ecUpperCase converts the existing text as well as anything typed later.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "ABXYF");
    QTest::keyClicks(edit->InnerWidget(), "q");
    EXPECT_EQ(edit->Text(), "ABXYFQ");
    edit->SetMaxLength(6);
    // With MaxLength 6 the seventh character is refused; a negative length throws EConvertError.
    QTest::keyClicks(edit->InnerWidget(), "z");
    EXPECT_EQ(edit->Text(), "ABXYFQ");
    EXPECT_THROW(edit->SetMaxLength(-1), EConvertError);
}

// Classic masks read as mask;saveLiterals;blank, and missing fields default to true and '_'. As
// the cases show, the required and optional digit codes swap (0↔9), as do L/l→A/a, A/a→N/n and
// C/c→X/x. '!' is dropped, "<>" becomes '!', and a letter such as N that is only a literal in the
// classic mask is escaped for Qt. A trailing backslash throws EMaskEditError.
TEST(MaskEdit, ClassicMasksTranslateToQtMasks) {
    struct Case {
        const char* classic;
        const char* qt;
        bool saveLiterals;
        QChar blank;
    };
    const Case cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_", true, '_'},
        {">LL-aa;0; ", ">AA-nn; ", false, ' '},
        {"<>CcAa\\L#", "!XxNn\\L#;_", true, '_'},
        {"(000) N;1;*", "(999) \\N;*", true, '*'},
        {"", "", true, '_'},
    };
    for (const Case& c : cases) {
        const TEditMask mask = TEditMask::Parse(c.classic);
        EXPECT_EQ(mask.qtMask, c.qt) << c.classic;
        EXPECT_EQ(mask.saveLiterals, c.saveLiterals) << c.classic;
        EXPECT_EQ(mask.blank, c.blank) << c.classic;
    }
    EXPECT_THROW(TEditMask::Parse("99\\"), EMaskEditError);
}

TEST(MaskEdit, TypingFollowsTheMaskAndTextKeepsOrDropsLiterals) {
    ShownForm f;
    auto* edit = place<TMaskEdit>(&f.form, QRect(0, 0, 120, 21));
    edit->SetEditMask("00/00/0000;1;_");
    edit->SetFocus();
    edit->SetSelStart(0);
    // Letters are rejected and the literal '/' is skipped over, so "1a2b0" gives "12/0_", with
    // blanks shown as '_'.
    QTest::keyClicks(edit->InnerWidget(), "1a2b0");
    EXPECT_EQ(edit->EditText(), "12/0_/____"); // letters refused
    EXPECT_THROW(edit->ValidateEdit(), EMaskEditError);
    // The mask is not complete, so ValidateEdit throws. Text replaces the blank character with
    // spaces.
    EXPECT_EQ(edit->Text(), "12/0 /    ");
    QTest::keyClicks(edit->InnerWidget(), "31999");
    EXPECT_EQ(edit->EditText(), "12/03/1999");
    EXPECT_NO_THROW(edit->ValidateEdit());

    // With saveLiterals 0, Text drops the slashes, and SetText takes the digits only; EditText
    // puts the literals back.
    edit->SetEditMask("00/00/0000;0;_");
    EXPECT_EQ(edit->Text(), "12031999");
    edit->SetText("24121998");
    EXPECT_EQ(edit->EditText(), "24/12/1998");
}

TEST(MaskEdit, TextRectangleLeavesRoomAndTheCaretStaysInView) {
    ShownForm f;
    auto* edit = place<TMaskEdit>(&f.form, QRect(0, 0, 100, 21));
    // The text rectangle is 2,2 with size 78×19, which leaves 20 pixels on the right; 60 'w's are
    // far wider than that, so the text has to scroll.
    const QRect textRect(2, 2, 100 - 2 - 20, 21 - 2);
    edit->SetTextRect(textRect);
    EXPECT_EQ(edit->GetTextRect(), textRect);
    edit->SetText(QString(60, 'w'));
    // Checks positions at the end, then at the start, then in the middle. After each scroll the
    // caret's centre must lie horizontally within the text rectangle.
    for (int position : {60, 0, 30}) {
        edit->SetSelStart(position);
        edit->ScrollCaretIntoView();
        const QRect caret = edit->InnerWidget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_GE(caret.center().x(), textRect.left()) << position;
        EXPECT_LE(caret.center().x(), textRect.left() + textRect.width()) << position;
    }
}

TEST(Memo, LinesTextAndSelectionStayInStep) {
    TMemo memo;
    memo.Lines()->Add("first");
    memo.Lines()->Add("second");
    // Lines are joined with CRLF and no break follows the last one.
    EXPECT_EQ(memo.Text(), "first\r\nsecond");
    memo.SetText("a\r\nb\r\nc");
    EXPECT_EQ(memo.Lines()->Count(), 3);
    EXPECT_EQ(memo.Lines()->Strings(1), "b");
    memo.Lines()->Delete(2);
    memo.Lines()->Insert(0, "zero");
    memo.Lines()->SetStrings(1, "A");
    EXPECT_EQ(memo.Text(), "zero\r\nA\r\nb");
    memo.Lines()->Clear();
    EXPECT_EQ(memo.Lines()->Count(), 0);
    EXPECT_EQ(memo.Text(), "");
    // After Clear, even index 0 is out of range and throws EListError.
    EXPECT_THROW(memo.Lines()->Strings(0), EListError);

    memo.SetText("one\r\ntwo");
    memo.SetSelStart(2);
    // Starting at 2 in "one\r\ntwo", three positions cover 'e', the CRLF as one, and 't'.
    memo.SetSelLength(3); // a line break counts as one
    EXPECT_EQ(memo.SelText(), "e\r\nt");
}

TEST(Memo, ClipboardOperationsWorkOnTheSelection) {
    TMemo memo;
    memo.SetText("hello world");
    memo.SetSelStart(6);
    memo.SetSelLength(5);
    memo.CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), "world");
    memo.CutToClipboard();
    EXPECT_EQ(memo.Text(), "hello ");
    memo.SetSelStart(0);
    // Paste inserts at the caret, which is at 0 with nothing selected.
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Text(), "worldhello ");
    memo.SelectAll();
    EXPECT_EQ(memo.SelLength(), 11);
    memo.SetReadOnly(true);
    // While read-only, both ClearSelection and Cut leave the selected text in place.
    memo.ClearSelection();
    memo.CutToClipboard();
    EXPECT_EQ(memo.Text(), "worldhello "); // read-only refuses
    memo.SetReadOnly(false);
    // The whole text is still selected from SelectAll, so clearing the selection empties it.
    memo.ClearSelection();
    EXPECT_EQ(memo.Text(), "");
}

TEST(Button, ModalResultEndsARealModalRun) {
    TForm dialog;
    auto* ok = place<TButton>(&dialog, QRect(10, 10, 75, 25));
    ok->SetModalResult(mrOk);
    int clicks = 0;
    ok->SetOnClick([&](QObject*) { ++clicks; });
    // The timer is queued on the dialog and fires inside ShowModal's event loop. The click runs
    // OnClick and then ends the loop with the button's ModalResult, which ShowModal returns.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(ok->InnerWidget(), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, DefaultAndCancelAnswerEnterAndEscapeUnlessTheControlUsesThem) {
    ShownForm f;
    auto* edit = place<TEdit>(&f.form, QRect(0, 0, 100, 21));
    auto* memo = place<TMemo>(&f.form, QRect(0, 30, 100, 60));
    auto* ok = place<TButton>(&f.form, QRect(0, 100, 75, 25));
    auto* cancel = place<TButton>(&f.form, QRect(80, 100, 75, 25));
    ok->SetDefault(true);
    cancel->SetCancel(true);
    QStringList log;
    ok->SetOnClick([&](QObject*) { log << "ok"; });
    cancel->SetOnClick([&](QObject*) { log << "cancel"; });

    edit->SetFocus();
    // The edit does not use Enter or Escape, so they go to the default and the cancel buttons.
    QTest::keyClick(edit->InnerWidget(), Qt::Key_Return);
    QTest::keyClick(edit->InnerWidget(), Qt::Key_Escape);
    memo->SetFocus();
    QTest::keyClick(memo->InnerWidget(), Qt::Key_Return); // a line break instead
    // The memo uses Enter for a line break, so its empty text becomes two lines and no button is
    // clicked.
    EXPECT_EQ(memo->Lines()->Count(), 2);
    cancel->SetFocus();
    // A focused button handles Enter itself, whatever the default is.
    QTest::keyClick(cancel->InnerWidget(), Qt::Key_Return); // the focused button itself
    EXPECT_EQ(log, (QStringList{"ok", "cancel", "cancel"}));

    // A consumed key-down keeps Enter from the default button.
    edit->SetOnKeyDown([](QObject*, quint16& key, TShiftState) { key = 0; });
    edit->SetFocus();
    QTest::keyClick(edit->InnerWidget(), Qt::Key_Return);
    // OnKeyDown setting key to 0 stops Enter before it reaches the default button, so the log
    // stays at three entries.
    EXPECT_EQ(log.size(), 3);
}

TEST(Button, BitButtonKindsAndSpeedButtonGroups) {
    TBitBtn bit;
    // bkCancel sets the caption, mrCancel and the Cancel flag together; a kind out of range throws
    // EConvertError.
    bit.SetKind(bkCancel);
    EXPECT_EQ(bit.Caption(), "Cancel");
    EXPECT_EQ(bit.ModalResult(), mrCancel);
    EXPECT_TRUE(bit.Cancel());
    EXPECT_THROW(bit.SetKind(TBitBtnKind(42)), EConvertError);

    ShownForm f;
    auto* a = place<TSpeedButton>(&f.form, QRect(0, 0, 24, 24));
    auto* b = place<TSpeedButton>(&f.form, QRect(30, 0, 24, 24));
    EXPECT_FALSE(a->CanFocus());
    for (TSpeedButton* s : {a, b})
        s->SetGroupIndex(1);
    QTest::mouseClick(a->InnerWidget(), Qt::LeftButton);
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b->InnerWidget(), Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    QTest::mouseClick(b->InnerWidget(), Qt::LeftButton);
    EXPECT_TRUE(b->Down()); // stays down without AllowAllUp
    b->SetAllowAllUp(true);
    QTest::mouseClick(b->InnerWidget(), Qt::LeftButton);
    EXPECT_FALSE(b->Down());
}

TEST(CheckBox, ClicksCycleTheStatesAndEveryChangeRaisesOnClick) {
    ShownForm f;
    auto* box = place<TCheckBox>(&f.form, QRect(0, 0, 100, 17));
    int clicks = 0;
    box->SetOnClick([&](QObject*) { ++clicks; });
    // (6,8) lies on the box indicator. Clicks toggle between unchecked and checked, and with
    // AllowGrayed they run checked, grayed, unchecked.
    QTest::mouseClick(box->InnerWidget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(box->Checked());
    QTest::mouseClick(box->InnerWidget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(box->State(), cbUnchecked);
    box->SetAllowGrayed(true);
    for (TCheckBoxState expected : {cbChecked, cbGrayed, cbUnchecked}) {
        QTest::mouseClick(box->InnerWidget(), Qt::LeftButton, {}, QPoint(6, 8));
        EXPECT_EQ(box->State(), expected);
    }
    box->SetChecked(true);
    // The five clicks plus SetChecked from unchecked give 6; setting the same state again raises
    // nothing.
    EXPECT_EQ(clicks, 6);
    box->SetChecked(true); // no change, no click
    EXPECT_EQ(clicks, 6);
}

TEST(RadioGroup, ItemIndexFollowsClicksAndCode) {
    ShownForm f;
    auto* group = place<TRadioGroup>(&f.form, QRect(0, 0, 200, 100));
    // The trailing CRLF adds no empty fourth item, so there are 3 buttons.
    group->Items()->SetText("Text mode\r\nGraphics mode\r\nFile\r\n");
    int clicks = 0;
    group->SetOnClick([&](QObject*) { ++clicks; });
    EXPECT_EQ(group->ItemIndex(), -1);
    ASSERT_EQ(group->ButtonCount(), 3);
    QTest::mouseClick(group->Buttons(1), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Setting the index from code raises OnClick as well; -1 unchecks every button and 3 is out of
    // range.
    group->SetItemIndex(2);
    EXPECT_TRUE(group->Buttons(2)->isChecked());
    EXPECT_FALSE(group->Buttons(1)->isChecked());
    EXPECT_EQ(clicks, 2);
    group->SetItemIndex(-1);
    EXPECT_FALSE(group->Buttons(2)->isChecked());
    EXPECT_THROW(group->SetItemIndex(3), EListError);

    // With 2 columns, items 0 and 1 share the first column and item 2 starts the second; 0 columns
    // throws EConvertError.
    group->SetColumns(2); // items fill the first column first
    EXPECT_EQ(group->Buttons(1)->x(), group->Buttons(0)->x());
    EXPECT_GT(group->Buttons(2)->x(), group->Buttons(0)->x());
    EXPECT_THROW(group->SetColumns(0), EConvertError);
}

TEST(RadioGroup, KeysOnTheButtonsPassThroughTheGroupsTranslationOnce) {
    ShownForm f;
    auto* group = place<TRadioGroup>(&f.form, QRect(0, 0, 200, 100));
    group->Items()->SetText("One\nTwo\nThree");
    group->SetItemIndex(0);
    QList<quint16> downs;
    QString pressed;
    bool consume = true;
    // The group's OnKeyDown sees each key pressed on a button once, as a virtual key; setting it
    // to 0 stops the button from acting on it.
    group->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        downs << key;
        if (consume) key = 0;
    });
    group->SetOnKeyPress([&](QObject*, QChar& key) { pressed += key; });
    group->Buttons(0)->setFocus();

    QTest::keyClick(group->Buttons(0), Qt::Key_Down); // consumed before the button moves
    EXPECT_TRUE(group->Buttons(0)->hasFocus());
    EXPECT_EQ(group->ItemIndex(), 0);
    consume = false;
    QTest::keyClick(group->Buttons(0), Qt::Key_Down); // the buttons move on
    EXPECT_TRUE(group->Buttons(1)->hasFocus());
    EXPECT_EQ(group->ItemIndex(), 1);
    // A key the button leaves to its parents is not translated again there.
    QTest::keyClick(group->Buttons(1), Qt::Key_A);
    // Two Downs and 'A' arrive as VK_DOWN, VK_DOWN and 65, while OnKeyPress gets the character
    // 'a'.
    EXPECT_EQ(downs, (QList<quint16>{VK_DOWN, VK_DOWN, 'A'}));
    EXPECT_EQ(pressed, "a");

    // Rebuilt buttons are sources too.
    group->Items()->Add("Four");
    // Adding an item rebuilds the buttons, and keys on the new fourth button still reach the
    // group's handler.
    QTest::keyClick(group->Buttons(3), Qt::Key_Up);
    EXPECT_EQ(downs.size(), 4);
}

TEST(RadioButton, CheckingOneUnchecksItsSiblings) {
    ShownForm f;
    // Both buttons share the form as their parent, so checking one clears the other.
    auto* all = place<TRadioButton>(&f.form, QRect(0, 0, 100, 17));
    auto* pages = place<TRadioButton>(&f.form, QRect(0, 20, 100, 17));
    all->SetChecked(true);
    QTest::mouseClick(pages->InnerWidget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(pages->Checked());
    EXPECT_FALSE(all->Checked());
    QTest::mouseClick(pages->InnerWidget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(pages->Checked()); // a click does not uncheck
}
