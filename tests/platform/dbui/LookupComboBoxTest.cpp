// The lookup combo box: dropping the list down and placing it, closing it,
// the mouse, painting and streaming.
#include "platform/core/Filer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/dbui/LookupFormFixture.h"

#include <QScreen>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A point of the list, as the combo that holds the mouse sees it.
QPoint InCombo(TDBLookupComboBox* combo, QPoint inList) {
    // Maps a point through global coordinates, from the list's to the combo's. Mouse events are
    // sent to the combo in combo coordinates while it holds the mouse.
    return combo->mapFromGlobal(combo->DataList()->mapToGlobal(inList));
}

} // namespace

TEST(LookupComboBox, Defaults) {
    LookupForm f;
    auto* combo = new TDBLookupComboBox(nullptr, &f.form);
    // The default width is 145. The height is the font's line height plus 6. The button is one
    // vertical scroll bar wide, at the right edge.
    EXPECT_EQ(combo->Width(), 145);
    EXPECT_EQ(combo->Height(), QFontMetrics(combo->Font()->ToQFont()).height() + 6);
    EXPECT_EQ(combo->ButtonWidth(), VerticalScrollBarWidth());
    EXPECT_EQ(combo->ButtonRect(),
              QRect(145 - VerticalScrollBarWidth(), 0, VerticalScrollBarWidth(), combo->Height()));
    // The defaults are seven rows, left alignment, and a width of 0, which means the combo's own
    // width.
    EXPECT_EQ(combo->DropDownRows(), 7);
    EXPECT_EQ(combo->DropDownWidth(), 0);
    EXPECT_EQ(combo->DropDownAlign(), daLeft);
    // The popup list is owned by the combo and hidden at the start.
    EXPECT_EQ(combo->DataList()->Owner(), combo);
    EXPECT_FALSE(combo->DataList()->PopupVisible());
    // The height follows the font.
    combo->Font()->SetHeight(-30);
    EXPECT_EQ(combo->Height(), QFontMetrics(combo->Font()->ToQFont()).height() + 6);
}

TEST(LookupComboBox, TheListIsPlacedUnderOrAboveTheCombo) {
    struct Case {
        TDropDownAlign align;
        int width; // DropDownWidth
        int rows;
        bool nearScreenBottom;
    };
    // A width of 0 or below (the -5 case) uses the combo's width. The cases marked near the screen
    // bottom expect the list above the combo.
    const Case cases[] = {
        {daLeft, 0, 7, false},    {daRight, 0, 7, false},    {daLeft, 250, 3, false},
        {daRight, 250, 3, false}, {daCenter, 251, 7, false}, {daLeft, -5, 2, true},
        {daCenter, 300, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("align %1, width %2, rows %3, %4")
                         .arg(c.align)
                         .arg(c.width)
                         .arg(c.rows)
                         .arg(c.nearScreenBottom ? "low" : "high")
                         .toStdString());
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
        if (c.nearScreenBottom) {
            const QRect screen = combo->screen()->geometry();
            // Moves the form so the combo sits 20 pixels above the screen's bottom edge, with no
            // room for the list below.
            f.form.move(150, screen.bottom() - 20);
        }
        combo->SetDropDownAlign(c.align);
        combo->SetDropDownWidth(c.width);
        combo->SetDropDownRows(c.rows);
        combo->SetFocus();
        Type(combo, {AltDown});
        ASSERT_TRUE(combo->ListVisible());
        TPopupDataList* list = combo->DataList();
        const QRect popup = list->PopupWindow()->geometry();
        const QPoint at = combo->mapToGlobal(QPoint(0, 0));
        const int width = c.width > 0 ? c.width : combo->Width();
        // The popup is as tall as its rows plus 2: seven rows of height h give 7h + 2.
        EXPECT_EQ(popup.size(), QSize(width, c.rows * list->ItemHeight() + 2));
        EXPECT_EQ(list->RowCount(), c.rows);
        EXPECT_EQ(list->ClientHeight(), c.rows * list->ItemHeight());
        // daLeft lines up the left edges and daRight the right edges; daCenter centres the list.
        // For example, width 251 on the 145 combo starts (251 - 145) / 2 = 53 pixels to the left
        // of the combo.
        const int x = c.align == daLeft    ? at.x()
                      : c.align == daRight ? at.x() + combo->Width() - width
                                           : at.x() - (width - combo->Width()) / 2;
        EXPECT_EQ(popup.x(), x);
        // The list sits under the combo, unless near the screen bottom, where its bottom edge
        // meets the combo's top.
        EXPECT_EQ(popup.y(),
                  c.nearScreenBottom ? at.y() - popup.height() : at.y() + combo->Height());
        // The list shows the combo's columns, colour and font.
        EXPECT_EQ(list->ListField(), "Name");
        EXPECT_EQ(list->KeyField(), "Id");
        EXPECT_EQ(list->KeyValue(), 1);
        EXPECT_EQ(list->Color(), combo->Color());
        // The list's link buffers as many records as there are rows shown.
        EXPECT_EQ(list->ListLink()->BufferCount(), c.rows);
    }
}

TEST(LookupComboBox, DropDownRaisesItsEventFirstAndCloseUpDetachesTheList) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::LookupField);
    QStringList events;
    // InternalDropDown runs before the list is given its source, so it records "none".
    combo->InternalDropDown = [&](QObject*) {
        events << QString("drop-down, list source %1")
                      .arg(combo->DataList()->ListSource() ? "set" : "none");
    };
    // OnCloseUp runs after the accepted key is written, so it reads Lang 2.
    combo->SetOnCloseUp([&](QObject*) { events << "close-up " + f.Lang().toString(); });
    combo->SetFocus();
    Type(combo, {AltDown, Down});
    EXPECT_EQ(combo->DataList()->ListSource(), combo->LookupSource());
    Type(combo, {Enter});
    EXPECT_EQ(events, (QStringList{"drop-down, list source none", "close-up 2"}));
    // After the close-up the list is detached from its source and inactive.
    EXPECT_EQ(combo->DataList()->ListSource(), nullptr);
    EXPECT_FALSE(combo->DataList()->ListActive());
    // Detached, the list no longer widens the language table's window.
    EXPECT_EQ(f.langs.BufferCount(), 1);
}

TEST(LookupComboBox, ClosingWithoutAccepting) {
    struct Case {
        const char* what;
        std::function<void(LookupForm&, TDBLookupComboBox*)> close;
        bool closes;
    };
    // A press elsewhere, the focus moving on, the window losing activation, or a cancel mode from
    // another control closes the list without accepting. A cancel mode from the combo itself, or a
    // press on the list's own frame, keeps it open. In every case the key 2 that Down highlights
    // is never written.
    const Case cases[] = {
        {"a press on another control",
         [](LookupForm& f, TDBLookupComboBox*) {
             QTest::mouseClick(f.other, Qt::LeftButton, {}, QPoint(5, 5));
         },
         true},
        {"a press on the form",
         [](LookupForm& f, TDBLookupComboBox*) {
             QTest::mouseClick(&f.form, Qt::LeftButton, {}, QPoint(300, 200));
         },
         true},
        {"the focus moving on", [](LookupForm& f, TDBLookupComboBox*) { f.other->SetFocus(); },
         true},
        {"the window losing the activation",
         [](LookupForm&, TDBLookupComboBox*) { QApplication::setActiveWindow(nullptr); }, true},
        {"cancel mode from another control",
         [](LookupForm& f, TDBLookupComboBox* c) { c->SendCancelMode(f.other); }, true},
        {"cancel mode from the combo itself",
         [](LookupForm&, TDBLookupComboBox* c) { c->SendCancelMode(c); }, false},
        {"a press on the list's frame",
         [](LookupForm&, TDBLookupComboBox* c) {
             QTest::mouseClick(c->DataList()->PopupWindow(), Qt::LeftButton, {}, QPoint(0, 0));
         },
         false},
    };
    for (Binding binding : kBindings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1: %2").arg(BindingName(binding), c.what).toStdString());
            LookupForm f;
            TDBLookupComboBox* combo = f.Combo(binding);
            int closeUps = 0;
            combo->SetOnCloseUp([&](QObject*) { ++closeUps; });
            combo->SetFocus();
            // Down moves the highlight in the open list, so a close that accepted would write 2.
            Type(combo, {AltDown, Down});
            c.close(f, combo);
            EXPECT_EQ(combo->ListVisible(), !c.closes);
            EXPECT_EQ(combo->DataList()->PopupVisible(), !c.closes);
            EXPECT_EQ(closeUps, c.closes ? 1 : 0);
            EXPECT_EQ(f.Lang(), 1);
            EXPECT_EQ(f.people.State(), dsBrowse);
        }
    }
}

TEST(LookupComboBox, AListDroppedDownByCodeClosesWithItsCombo) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    f.other->SetFocus();
    // DropDown opens the list by code while another control has the focus.
    combo->DropDown();
    ASSERT_TRUE(combo->DataList()->PopupVisible());
    // Hiding the combo closes its list too.
    combo->SetVisible(false);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_FALSE(combo->DataList()->PopupVisible());
}

TEST(LookupComboBox, APressOpensTheListAndAnotherClosesIt) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        f.other->SetFocus();
        // A press on the text area focuses the combo and opens the list. A second press closes it
        // without writing the highlighted key.
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_TRUE(combo->Focused());
        EXPECT_TRUE(combo->ListVisible());
        Type(combo, {Down});
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(f.Lang(), 1);
        // A subclass keeps a press from dropping the list down by making the
        // list inactive around it.
        combo->SetListActive(false);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 5));
        combo->SetListActive(true);
        EXPECT_FALSE(combo->ListVisible());
    }
}

TEST(LookupComboBox, APressOnTheComboReleasedOverARowChoosesIt) {
    struct Case {
        int row; // where the mouse goes, -1 back out of the list
        QVariant lang;
    };
    for (Binding binding : kBindings) {
        for (const Case& c : {Case{2, 3}, Case{0, 1}, Case{4, 5}, Case{-1, 1}}) {
            SCOPED_TRACE(QString("%1: row %2").arg(BindingName(binding)).arg(c.row).toStdString());
            LookupForm f;
            TDBLookupComboBox* combo = f.Combo(binding);
            // Pressed on the button and held without a release, so the combo keeps the mouse.
            const QPoint onButton = combo->ButtonRect().center();
            QTest::mousePress(combo, Qt::LeftButton, {}, onButton);
            ASSERT_TRUE(combo->ListVisible());
            TPopupDataList* list = combo->DataList();
            // The mouse is held by the combo: moves arrive there.
            QTest::mouseMove(combo, InCombo(combo, RowCentre(list, 1)));
            EXPECT_EQ(list->KeyValue(), 2); // rows follow the mouse
            // A release over row r chooses key r + 1. A release at y = -50, above the combo and
            // outside the list, closes the list without choosing, and Lang stays 1.
            const QPoint last =
                c.row >= 0 ? InCombo(combo, RowCentre(list, c.row)) : QPoint(10, -50);
            QTest::mouseMove(combo, last);
            QTest::mouseRelease(combo, Qt::LeftButton, {}, last);
            EXPECT_FALSE(combo->ListVisible());
            EXPECT_EQ(f.Lang(), c.lang);
        }
    }
}

TEST(LookupComboBox, APressReleasedOnTheComboLeavesTheListOpen) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    // A press and release in place on the combo opens the list and leaves it open, choosing
    // nothing.
    QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseRelease(combo, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(f.Lang(), 1);
}

TEST(LookupComboBox, TheListsRowsHighlightUnderTheMouseAndTheReleaseDecides) {
    struct Case {
        int pressRow, moveRow;
        bool releaseInside;
        QVariant lang;
    };
    // A press on a row selects it, moves follow the mouse, and a release over a row chooses the
    // row under it. A release to the right of the list closes it without choosing: Case{1, 3,
    // false, 1} keeps Lang 1.
    for (const Case& c : {Case{1, 3, true, 4}, Case{2, 2, true, 3}, Case{1, 3, false, 1}}) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.pressRow).arg(c.moveRow).toStdString());
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
        QStringList releases;
        combo->SetFocus();
        Type(combo, {AltDown});
        TPopupDataList* list = combo->DataList();
        QTest::mousePress(list, Qt::LeftButton, {}, RowCentre(list, c.pressRow));
        EXPECT_EQ(list->KeyValue(), c.pressRow + 1);
        EXPECT_EQ(list->KeyRow(), c.pressRow);
        EXPECT_TRUE(combo->ListVisible());
        QTest::mouseMove(list, RowCentre(list, c.moveRow));
        EXPECT_EQ(list->KeyValue(), c.moveRow + 1);
        const QPoint release =
            c.releaseInside ? RowCentre(list, c.moveRow) : QPoint(list->width() + 10, 5);
        QTest::mouseRelease(list, Qt::LeftButton, {}, release);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(f.Lang(), c.lang);
        // The combo keeps the focus through the presses on the popup.
        EXPECT_TRUE(combo->Focused());
    }
}

TEST(LookupComboBox, TheWheelScrollsTheListWithoutChoosing) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    // Two rows out of five languages leave room to scroll.
    combo->SetDropDownRows(2);
    combo->SetFocus();
    Type(combo, {AltDown});
    TPopupDataList* list = combo->DataList();
    // Reads the Id of each shown row by moving the active row, then restores it so the list's
    // cursor is left where it was.
    auto shownIds = [&] {
        QVariantList ids;
        for (int row = 0; row < list->ShownRecords(); ++row) {
            list->SetActiveRow(row);
            ids << list->KeyFieldObject()->Value();
        }
        list->RestoreActiveRow();
        return ids;
    };
    EXPECT_EQ(list->KeyRow(), 0);
    auto wheel = [&](QWidget* target, int delta) {
        // A vertical wheel event with an angle delta of 120 per notch; a negative delta scrolls
        // down.
        QWheelEvent event(QPointF(5, 5), QPointF(list->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // One notch scrolls by the system's wheel lines, stopped at the last record. With 3 lines, the
    // rows show Ids 4 and 5.
    const int lines = QApplication::wheelScrollLines();
    wheel(list, -120); // one notch down
    EXPECT_EQ(shownIds(), (QVariantList{qMin(1 + lines, 4), qMin(2 + lines, 5)}));
    // The key's row has scrolled out of view, so KeyRow is -1, yet the key stays 1.
    EXPECT_EQ(list->KeyRow(), -1);
    EXPECT_EQ(list->KeyValue(), 1);
    // A wheel event sent to the combo scrolls the list too, here back up.
    wheel(combo, 120); // over the combo too
    EXPECT_EQ(shownIds(), (QVariantList{1, 2}));
    // Keys go on from the key's record.
    wheel(list, -120);
    // After scrolling, Down goes on from the key's record, Id 1, to Id 2, which the list then
    // shows at row 1.
    Type(combo, {Down});
    EXPECT_EQ(list->KeyValue(), 2);
    EXPECT_EQ(list->KeyRow(), 1);
    Type(combo, {Enter});
    EXPECT_EQ(f.Lang(), 2);
}

TEST(LookupComboBox, PaintsTheTextAndTheButton) {
    struct Case {
        const char* what;
        std::function<void(LookupForm&, TDBLookupComboBox*)> setUp;
        int buttonState;
        TColor fontColor, brushColor;
        bool focusFrame;
    };
    // A held button paints pushed and flat.
    const int pushed = fcsPushed | fcsFlat;
    // Focus paints the text in highlight colours with a focus frame, and a disabled combo greys
    // its text. A disabled combo or a closed list paints the button inactive. With the button
    // held, the list is open and the text is not shown selected.
    const Case cases[] = {
        {"unfocused", [](LookupForm&, TDBLookupComboBox*) {}, fcsNormal, clWindowText, clWindow,
         false},
        {"focused",
         [](LookupForm&, TDBLookupComboBox* c) {
             c->SetFocus();
             QApplication::processEvents();
         },
         fcsNormal, clHighlightText, clHighlight, true},
        {"disabled", [](LookupForm&, TDBLookupComboBox* c) { c->SetEnabled(false); }, fcsInactive,
         clGrayText, clWindow, false},
        {"list closed", [](LookupForm& f, TDBLookupComboBox*) { f.langs.Close(); }, fcsInactive,
         clWindowText, clWindow, false},
        {"button held",
         [](LookupForm&, TDBLookupComboBox* c) {
             QTest::mousePress(c, Qt::LeftButton, {}, c->ButtonRect().center());
         },
         pushed, clWindowText, clWindow, false}, // open: not selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
        c.setUp(f, combo);
        // The recorder captures the canvas calls made while grab paints, so the texts and frames
        // can be checked.
        TCanvasRecorder recorder;
        combo->Canvas()->SetRecorder(&recorder);
        combo->grab();
        const QList<TCanvasRecord> texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].text, combo->Text());
        const int textWidth = combo->ClientWidth() - combo->ButtonWidth();
        // The text fills the client area left of the button, inset one pixel on each side.
        EXPECT_EQ(texts[0].rect, QRect(1, 1, textWidth - 2, combo->ClientHeight() - 2));
        EXPECT_EQ(texts[0].fontColor, c.fontColor);
        EXPECT_EQ(texts[0].brushColor, c.brushColor);
        EXPECT_EQ(recorder.OfKind(TCanvasOperation::FocusRect).size(), c.focusFrame ? 1 : 0);
        const QList<TCanvasRecord> buttons = recorder.OfKind(TCanvasOperation::FrameControl);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0].rect, combo->ButtonRect());
        EXPECT_EQ(buttons[0].frameState, c.buttonState);
        // Detaches the recorder before it goes out of scope.
        combo->Canvas()->SetRecorder(nullptr);
    }
}

TEST(LookupComboBox, StreamsItsDropDownSettingsByName) {
    LookupForm f;
    auto* combo = new TDBLookupComboBox(nullptr, &f.form);
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    combo->SetDropDownAlign(daCenter);
    combo->SetDropDownRows(4);
    combo->SetDropDownWidth(220);
    // The align setting is written by its enum name. Reading the bytes into a new combo restores
    // the drop-down settings and the key and list fields.
    const QByteArray bytes = WritePropertiesToBytes(combo, &f.form);
    EXPECT_TRUE(bytes.contains("daCenter"));
    auto* copy = new TDBLookupComboBox(nullptr, &f.form);
    ReadPropertiesFromBytes(bytes, copy, &f.form);
    EXPECT_EQ(copy->DropDownAlign(), daCenter);
    EXPECT_EQ(copy->DropDownRows(), 4);
    EXPECT_EQ(copy->DropDownWidth(), 220);
    EXPECT_EQ(copy->KeyField(), "Id");
    EXPECT_EQ(copy->ListField(), "Name");
}
