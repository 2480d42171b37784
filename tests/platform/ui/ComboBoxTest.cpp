/*
 * Tests the combo box wrapper around an inner QComboBox. Its Items list, ItemIndex and Text must
 * stay in step with the widget in both directions. Its events must fire only for user actions, in
 * a fixed order. It also supports owner drawing and a simple style with a fixed list. ComboWindow
 * builds a shown, active window with the combo focused, so QTest key and mouse events reach the
 * inner widget. It attaches the click and change handlers last, so its log holds only what a test
 * does. Tests that open the popup close it before returning.
 */
#include "platform/ui/ComboBox.h"

#include "platform/core/DeferredCall.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// A shown, active window holding one combo box with the focus.
struct ComboWindow {
    QWidget window;
    // Adding it to the layout parents the combo to window, so the window deletes it.
    TComboBox* combo = new TComboBox;
    QObject apple, banana;
    QStringList log;

    explicit ComboWindow(TComboBoxStyle style) {
        combo->SetStyle(style);
        combo->Items()->AddObject("Apple", &apple);
        combo->Items()->AddObject("Banana", &banana);
        combo->Items()->Add("Cherry");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(new QLineEdit); // somewhere else for the focus
        window.resize(200, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        combo->setFocus();
        // Lets the show, activation and focus take effect before any test sends input.
        QCoreApplication::processEvents();
        // The handlers are attached after the items and focus are set up, so nothing from setup
        // reaches the log.
        combo->SetOnClick([this](QObject*) { log << "click"; });
        combo->SetOnChange([this](QObject*) { log << "change " + combo->Text(); });
    }
    // The inner QComboBox is the widget that receives keyboard and mouse input, so QTest events go
    // there.
    QWidget* keys() { return combo->ComboWidget(); }
};

} // namespace

TEST(ComboBox, ItemsItemIndexAndTextFollowEachOther) {
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(style);
        ComboWindow w(style);
        TStrings* items = w.combo->Items();
        QComboBox* widget = w.combo->ComboWidget();
        EXPECT_EQ(w.combo->ItemIndex(), -1); // adding items chooses none

        w.combo->SetItemIndex(1);
        EXPECT_EQ(w.combo->Text(), "Banana");
        EXPECT_EQ(widget->currentText(), "Banana");

        // Lines added to the widget are lines of Items, and the other way round.
        widget->insertItem(0, "Avocado");
        EXPECT_EQ(items->Count(), 4);
        EXPECT_EQ(items->Strings(0), "Avocado");
        EXPECT_EQ(items->Objects(1), &w.apple);
        EXPECT_EQ(w.combo->ItemIndex(), 2);
        // Deleting row 0 moves the chosen item back from 2 to 1.
        items->Delete(0);
        EXPECT_EQ(widget->count(), 3);
        EXPECT_EQ(w.combo->ItemIndex(), 1);
        // Replacing a line's text keeps the object attached to that line.
        items->SetStrings(1, "Blueberry");
        EXPECT_EQ(widget->itemText(1), "Blueberry");
        EXPECT_EQ(items->Objects(1), &w.banana);

        // Removing the chosen line leaves nothing chosen.
        items->Delete(1);
        EXPECT_EQ(w.combo->ItemIndex(), -1);

        // Only two lines remain, so 2 and -2 are both out of range.
        EXPECT_THROW(w.combo->SetItemIndex(2), EListError);
        EXPECT_THROW(w.combo->SetItemIndex(-2), EListError);
        EXPECT_THROW(items->Objects(5), EListError);
        // Programmatic changes never fire OnClick or OnChange.
        EXPECT_TRUE(w.log.isEmpty()); // nothing here was the user
    }
}

// In list styles, text that matches no item chooses none and shows nothing. In edit styles, the
// text is kept as free text.
TEST(ComboBox, SettingTextChoosesAnItemOrIsFreeTextInEditStyles) {
    struct Case {
        TComboBoxStyle style;
        QString text;
        int itemIndex;
        QString shown;
    };
    const Case cases[] = {
        {csDropDownList, "cherry", 2, "Cherry"}, // found without regard to case
        {csDropDownList, "Durian", -1, ""},      {csOwnerDrawFixed, "Banana", 1, "Banana"},
        {csDropDown, "Cherry", 2, "Cherry"},     {csDropDown, "Durian", -1, "Durian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.style));
        ComboWindow w(c.style);
        w.combo->SetItemIndex(0);
        w.combo->SetText(c.text);
        EXPECT_EQ(w.combo->ItemIndex(), c.itemIndex);
        EXPECT_EQ(w.combo->Text(), c.shown);
    }
}

// Sorting ignores case and moves each object with its line. The chosen Cherry moves from index 2
// to 3 and stays chosen.
TEST(ComboBox, SortedKeepsObjectsAndTheChosenItem) {
    ComboWindow w(csDropDownList);
    w.combo->Items()->AddObject("apricot", &w.banana);
    w.combo->SetItemIndex(2); // Cherry
    w.combo->SetSorted(true);
    EXPECT_EQ(w.combo->Items()->Text(), "Apple\r\napricot\r\nBanana\r\nCherry\r\n");
    EXPECT_EQ(w.combo->Items()->Objects(1), &w.banana);
    EXPECT_EQ(w.combo->Items()->Objects(2), &w.banana);
    EXPECT_EQ(w.combo->Text(), "Cherry");
    // Adding to a sorted list places the line in order: "avocado" goes after "apricot", at index
    // 2.
    EXPECT_EQ(w.combo->Items()->Add("avocado"), 2);
    // Inserting at a chosen position would break the order, so a sorted list refuses it.
    EXPECT_THROW(w.combo->Items()->Insert(0, "Zucchini"), EListError);
}

// In a list style, Down moves the choice by one and fires click before change.
TEST(ComboBox, TheUserChoosingClicksThenChanges) {
    ComboWindow w(csDropDownList);
    w.combo->SetItemIndex(0);
    QTest::keyClick(w.keys(), Qt::Key_Down);
    EXPECT_EQ(w.combo->ItemIndex(), 1);
    EXPECT_EQ(w.log, (QStringList{"click", "change Banana"}));

    // Typing in an edit style changes without a click.
    w.log.clear();
    w.combo->SetStyle(csDropDown);
    w.combo->SetText("");
    // Each typed character fires change with the text so far.
    QTest::keyClicks(w.keys(), "Fig");
    EXPECT_EQ(w.log, (QStringList{"change F", "change Fi", "change Fig"}));

    // A mouse click on the combo is no choice.
    w.log.clear();
    QTest::mouseClick(w.keys(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w.log.contains("click"));
}

// OnDropDown runs before the list opens, which is why DroppedDown reads 0 inside it. An item it
// adds already shows in the open popup's 4 rows.
TEST(ComboBox, DroppingDownRaisesOnDropDownFirstThenOpensAndCloses) {
    ComboWindow w(csDropDownList);
    QStringList events;
    w.combo->SetOnDropDown([&](QObject*) {
        events << QString("drop down, open %1").arg(w.combo->DroppedDown());
        w.combo->Items()->Add("Date"); // filled on demand, before the list shows
    });
    w.combo->SetOnCloseUp([&](QObject*) { events << "close up"; });

    w.combo->SetDroppedDown(true);
    EXPECT_TRUE(w.combo->DroppedDown());
    EXPECT_EQ(w.combo->ComboWidget()->view()->model()->rowCount(), 4);
    // A second open request while already open fires no further event.
    w.combo->SetDroppedDown(true); // already open: nothing more
    w.combo->SetDroppedDown(false);
    EXPECT_FALSE(w.combo->DroppedDown());
    EXPECT_EQ(events, (QStringList{"drop down, open 0", "close up"}));

    // The keyboard opens it through the same path.
    events.clear();
    QTest::keyClick(w.keys(), Qt::Key_F4);
    EXPECT_TRUE(w.combo->DroppedDown());
    EXPECT_EQ(events, (QStringList{"drop down, open 0"}));
    w.combo->SetDroppedDown(false);
}

// PostShowDropDown only queues the request; the combo opens or closes when ProcessPostedCalls
// runs.
TEST(ComboBox, AShowDropDownMessageActsOnceTheHandlerHasReturned) {
    ComboWindow w(csDropDownList);
    PostShowDropDown(w.combo, true);
    EXPECT_FALSE(w.combo->DroppedDown());
    ProcessPostedCalls();
    EXPECT_TRUE(w.combo->DroppedDown());
    PostShowDropDown(w.combo, false);
    ProcessPostedCalls();
    EXPECT_FALSE(w.combo->DroppedDown());
    // A combo gone by then is left alone.
    auto* gone = new TComboBox(nullptr, &w.window);
    PostShowDropDown(gone, true);
    delete gone;
    ProcessPostedCalls();
}

namespace {

// A combo that takes every left press on it itself.
class PressTakingCombo : public TComboBox {
public:
    int taken = 0;

protected:
    // Returning true claims the press, so the combo neither handles it further nor drops down.
    bool LeftButtonDown(TShiftState, int, int) override {
        ++taken;
        return true;
    }
};

} // namespace

TEST(ComboBox, PressesInTheDroppedDownListAreNotTheCombos) {
    QWidget window;
    auto* combo = new PressTakingCombo;
    combo->SetStyle(csDropDownList);
    combo->Items()->SetText("Apple\r\nBanana\r\n");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();

    QTest::mouseClick(combo->ComboWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(combo->taken, 1);
    EXPECT_FALSE(combo->DroppedDown());

    // Presses on the open list's viewport do not go through LeftButtonDown: taken stays 1, and the
    // click still chooses Banana.
    combo->SetDroppedDown(true);
    QAbstractItemView* view = combo->ComboWidget()->view();
    const QPoint banana = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, banana);
    EXPECT_EQ(combo->taken, 1);
    EXPECT_EQ(combo->Text(), "Banana");
}

TEST(ComboBox, KeysReachTheControlBeforeTheWidget) {
    ComboWindow w(csDropDownList);
    w.combo->SetItemIndex(0);
    QList<quint16> downs;
    // OnKeyDown sees each virtual key before the widget does. Setting the key to 0 swallows it, so
    // the combo does not move.
    w.combo->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        downs << key;
        if (key == VK_DOWN) key = 0;
    });
    // A digit chooses the item of that number, as the library's combos do.
    w.combo->SetOnKeyPress([&](QObject*, QChar& key) {
        if (key.isDigit()) {
            w.combo->SetItemIndex(key.digitValue());
            // A null QChar swallows the character, so the widget's own search does not act on the
            // digit.
            key = QChar();
        }
    });
    QTest::keyClick(w.keys(), Qt::Key_Down);
    EXPECT_EQ(w.combo->ItemIndex(), 0); // consumed before the combo moved
    QTest::keyClick(w.keys(), Qt::Key_2);
    EXPECT_EQ(w.combo->ItemIndex(), 2);
    // B is not swallowed, so the QComboBox keyboard search jumps to Banana.
    QTest::keyClick(w.keys(), Qt::Key_B); // not consumed: the combo searches
    EXPECT_EQ(w.combo->ItemIndex(), 1);
    // OnKeyDown still saw every key, including those OnKeyPress later swallowed.
    EXPECT_EQ(downs, (QList<quint16>{VK_DOWN, '2', 'B'}));
}

TEST(ComboBox, ListStylesRefuseFreeTextAndEditStylesKeepMaxLength) {
    struct Case {
        TComboBoxStyle style;
        int maxLength;
        QString typed;
        QString text;
    };
    // List styles ignore characters that match no item, leaving Apple chosen. In edit styles a
    // MaxLength of 2 cuts "xyz" to "xy", and 0 sets no limit.
    const Case cases[] = {
        {csDropDownList, 0, "xyz", "Apple"}, {csOwnerDrawFixed, 0, "xyz", "Apple"},
        {csDropDown, 0, "xyz", "xyz"},       {csDropDown, 2, "xyz", "xy"},
        {csSimple, 0, "Kiwi", "Kiwi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.style));
        ComboWindow w(c.style);
        w.combo->SetMaxLength(c.maxLength);
        w.combo->SetItemIndex(0);
        // Edit styles are cleared first, so the typed text does not join "Apple".
        if (w.combo->IsEditStyle()) w.combo->SetText("");
        QTest::keyClicks(w.keys(), c.typed);
        EXPECT_EQ(w.combo->Text(), c.text);
    }
}

namespace {

// Draws as the library's combos do: by overriding DrawItem.
class MarkingCombo : public TComboBox {
public:
    QStringList drawn;

protected:
    // Logs the index, rect height, selected state and whether the edit part is being drawn, then
    // lets the base class draw the text on the canvas.
    void DrawItem(int index, QRect rect, TOwnerDrawState state) override {
        drawn << QString("%1 %2 %3%4")
                     .arg(index)
                     .arg(rect.height())
                     .arg(state.testFlag(odSelected) ? "selected" : "normal")
                     .arg(state.testFlag(odComboBoxEdit) ? " edit" : "");
        TComboBox::DrawItem(index, rect, state);
    }
};

} // namespace

TEST(ComboBox, OwnerDrawnItemsAreDrawnOnTheCanvas) {
    QWidget window;
    auto* combo = new MarkingCombo;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(20);
    combo->Items()->SetText("Apple\nBanana\nCherry");
    combo->SetItemIndex(1);
    window.show();
    TCanvasRecorder recorder;
    combo->Canvas()->SetRecorder(&recorder);

    // Grabbing the closed combo paints only its edit part, which draws the chosen item once with
    // odComboBoxEdit.
    combo->ComboWidget()->grab(); // the edit part
    ASSERT_EQ(combo->drawn.size(), 1);
    EXPECT_TRUE(combo->drawn[0].startsWith("1 ") && combo->drawn[0].endsWith(" normal edit"))
        << combo->drawn[0].toStdString();
    ASSERT_NE(recorder.FindText("Banana"), nullptr);

    combo->drawn.clear();
    recorder.Clear();
    combo->SetDroppedDown(true);
    combo->ComboWidget()->view()->viewport()->grab();
    // The paint order of the rows is not fixed, so the log is sorted before comparing.
    combo->drawn.sort();
    EXPECT_EQ(combo->drawn, (QStringList{"0 20 normal", "1 20 selected", "2 20 normal"}));
    // The canvas comes with the colours of the item's state.
    const TCanvasRecord* selected = recorder.FindText("Banana");
    const TCanvasRecord* normal = recorder.FindText("Cherry");
    ASSERT_TRUE(selected && normal);
    // Before DrawItem runs, the canvas is given highlight colours for the selected row and window
    // colours for the others.
    EXPECT_EQ(selected->brushColor, clHighlight);
    EXPECT_EQ(selected->fontColor, clHighlightText);
    EXPECT_EQ(normal->brushColor, clWindow);
    EXPECT_EQ(normal->fontColor, clWindowText);
    combo->SetDroppedDown(false);
}

TEST(ComboBox, OnDrawItemAndOnMeasureItemServeTheVariableStyle) {
    QWidget window;
    auto* combo = new TComboBox;
    (new QVBoxLayout(&window))->addWidget(combo);
    combo->SetStyle(csOwnerDrawVariable);
    combo->Items()->SetText("a\nb\nc");
    // Heights of 10, 20 and 30 for indexes 0 to 2 must arrive unchanged as the rect heights that
    // OnDrawItem receives.
    combo->SetOnMeasureItem([](QObject*, int index, int& height) { height = 10 * (index + 1); });
    QStringList drawn;
    combo->SetOnDrawItem([&](QObject*, int index, QRect rect, TOwnerDrawState) {
        drawn << QString("%1:%2").arg(index).arg(rect.height());
        combo->Canvas()->TextOut(rect.left(), rect.top(), "#" + combo->Items()->Strings(index));
    });
    window.show();
    TCanvasRecorder recorder;
    combo->Canvas()->SetRecorder(&recorder);
    combo->SetDroppedDown(true);
    combo->ComboWidget()->view()->viewport()->grab();
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{"0:10", "1:20", "2:30"}));
    EXPECT_NE(recorder.FindText("#c"), nullptr);
    combo->SetDroppedDown(false);
}

// In the simple style the list sits under the edit and takes the rest of the control's height. For
// example, with a height of 200 the list is 200 minus the edit height.
TEST(ComboBox, SimpleStyleShowsItsListBelowTheEditAndNeverDropsDown) {
    QWidget window;
    auto* combo = new TComboBox(nullptr, &window);
    combo->Items()->SetText("Apple\nBanana\nBlueberry\nCherry");
    combo->SetStyle(csSimple);
    combo->SetBounds(0, 0, 150, 120);
    window.resize(200, 250);
    window.show();
    QApplication::setActiveWindow(&window);
    combo->setFocus();
    QCoreApplication::processEvents();
    QStringList log;
    combo->SetOnClick([&](QObject*) { log << "click"; });
    combo->SetOnChange([&](QObject*) {
        log << QString("change %1 %2").arg(combo->Text()).arg(combo->ItemIndex());
    });
    combo->SetOnDropDown([&](QObject*) { log << "drop down"; });
    QListView* list = combo->SimpleList();
    QWidget* keys = combo->ComboWidget();

    // The list takes what the edit leaves of the control's height.
    ASSERT_TRUE(list->isVisible());
    const int editHeight = keys->height();
    EXPECT_EQ(keys->geometry(), QRect(0, 0, 150, editHeight));
    EXPECT_EQ(list->geometry(), QRect(0, editHeight, 150, 120 - editHeight));
    combo->SetHeight(200);
    EXPECT_EQ(list->geometry(), QRect(0, editHeight, 150, 200 - editHeight));
    EXPECT_EQ(list->model()->rowCount(), 4);

    // Typing selects the first item starting with the text; the text stays.
    QTest::keyClicks(keys, "bl");
    QTest::keyClick(keys, Qt::Key_X);
    EXPECT_EQ(log, (QStringList{"change b 1", "change bl 2", "change blx -1"}));
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    // Backspace restores "bl", which makes Blueberry current again while the text stays "bl".
    QTest::keyClick(keys, Qt::Key_Backspace);
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(combo->Text(), "bl");

    // A click in the list chooses the item.
    log.clear();
    const QPoint cherry = list->visualRect(list->model()->index(3, 0)).center();
    // A click in the list chooses the item, fires click then change, and gives the focus back to
    // the edit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cherry);
    EXPECT_EQ(combo->Text(), "Cherry");
    EXPECT_EQ(log, (QStringList{"click", "change Cherry 3"}));
    EXPECT_TRUE(keys->hasFocus());

    // No popup, by code or by key.
    log.clear();
    // The simple style has no popup: neither SetDroppedDown, F4 nor Alt+Down opens one, and no
    // events fire.
    combo->SetDroppedDown(true);
    EXPECT_FALSE(combo->DroppedDown());
    QTest::keyClick(keys, Qt::Key_F4);
    QTest::keyClick(keys, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(combo->ComboWidget()->view()->isVisible());
    EXPECT_TRUE(log.isEmpty());

    // Another style hides the list; the combo fills the control again.
    combo->SetStyle(csDropDown);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(keys->geometry(), combo->rect());
    EXPECT_EQ(combo->Text(), "Cherry");
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
}

namespace {

// Made in code and placed by others, a combo must not keep a plain widget's
// size.
TEST(ComboBoxSize, ANewComboHasTheClassicWidthAndOneLinesHeight) {
    // A freshly made combo is 145 pixels wide, and its height is the inner widget's size-hint
    // height, in both the edit and list styles.
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        TComboBox combo;
        combo.SetStyle(style);
        EXPECT_EQ(combo.Width(), 145);
        EXPECT_EQ(combo.Height(), combo.InnerWidget()->sizeHint().height());
    }
}

} // namespace
