// The drop-down data list: its rows, painting, search, and what subclasses
// of the list, the combo and the links can change.
#include "platform/ui/Canvas.h"
#include "tests/platform/dbui/LookupFormFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The list of a combo over Name;Code, dropped down on the person's record.
TPopupDataList* DroppedDown(LookupForm& f, int person, TDBLookupComboBox*& combo) {
    // Locating the person before the combo is made puts the list's key on that person's language,
    // so the list opens with that row as its key. "Name;Code" gives the list two columns, and
    // Alt+Down drops the list down while the combo has the focus.
    f.people.Locate("Id", person);
    combo = f.Combo(Binding::ListSource, "Name;Code");
    combo->SetFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    return combo->DataList();
}

// Captures every canvas operation of one paint. grab() paints the list at once into a pixmap. The
// recorder is detached before it goes out of scope, so later paints never reach a destroyed
// recorder.
QList<TCanvasRecord> Paint(TPopupDataList* list) {
    TCanvasRecorder recorder;
    list->Canvas()->SetRecorder(&recorder);
    list->grab();
    list->Canvas()->SetRecorder(nullptr);
    return recorder.Records();
}

// Keeps the records of one operation in their paint order, so the test can index them by row.
QList<TCanvasRecord> OfKind(const QList<TCanvasRecord>& records, TCanvasOperation kind) {
    QList<TCanvasRecord> found;
    for (const TCanvasRecord& r : records)
        if (r.operation == kind) found << r;
    return found;
}

} // namespace

TEST(PopupDataList, PaintsRowsColumnsAndTheKeysHighlight) {
    struct Case {
        int person;
        int keyRow; // -1: no key, the first row has the frame
    };
    // Bert (person 2) speaks English, id 2, which is row 1 counting from zero. Dora (person 4) has
    // no language, so the list has no key row and KeyRow is -1.
    for (const Case& c : {Case{2, 1}, Case{4, -1}}) {
        SCOPED_TRACE(c.person);
        LookupForm f;
        TDBLookupComboBox* combo = nullptr;
        TPopupDataList* list = DroppedDown(f, c.person, combo);
        ASSERT_TRUE(list->PopupVisible());
        EXPECT_EQ(list->KeyRow(), c.keyRow);
        const QList<TCanvasRecord> records = Paint(list);
        const int h = list->ItemHeight();
        const int w = list->ClientWidth();
        // The Name column is its field's display width in characters times the advance of "0",
        // plus 4. For example, a display width of 20 and a 7-pixel "0" give 20 * 7 + 4 = 144
        // pixels; the Code column takes the rest.
        const int nameWidth = f.langs.FieldByName("Name")->DisplayWidth() *
                                  QFontMetrics(list->Font()->ToQFont()).horizontalAdvance("0") +
                              4;
        const QStringList names{"German", "English", "French", "Finnish", "Spanish"};
        const QStringList codes{"de", "en", "fr", "fi", "es"};

        const QList<TCanvasRecord> texts = OfKind(records, TCanvasOperation::TextRect);
        // The list has seven rows but only five records, and each record draws one text per
        // column.
        ASSERT_EQ(texts.size(), 10); // five records of two columns
        const QList<TCanvasRecord> lines = OfKind(records, TCanvasOperation::LineTo);
        // One divider per record row, drawn at x = nameWidth; the two empty rows get no divider.
        ASSERT_EQ(lines.size(), 5);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            // Texts come in pairs per row, name first. The code cell starts one pixel after
            // nameWidth, leaving that pixel for the divider.
            const TCanvasRecord& name = texts[2 * row];
            const TCanvasRecord& code = texts[2 * row + 1];
            EXPECT_EQ(name.text, names[row]);
            EXPECT_EQ(name.rect, QRect(0, row * h, nameWidth, h));
            EXPECT_EQ(code.text, codes[row]);
            EXPECT_EQ(code.rect, QRect(nameWidth + 1, row * h, w - nameWidth - 1, h));
            // Only the key's row is drawn in highlight colours; with keyRow -1 every row uses
            // window colours.
            const bool key = row == c.keyRow;
            for (const TCanvasRecord* cell : {&name, &code}) {
                EXPECT_EQ(cell->fontColor, key ? clHighlightText : clWindowText);
                EXPECT_EQ(cell->brushColor, key ? clHighlight : clWindow);
            }
            EXPECT_EQ(lines[row].points,
                      (QList<QPoint>{{nameWidth, row * h}, {nameWidth, (row + 1) * h}}));
        }
        // The rows without a record are filled; the frame marks the key's row.
        const QList<TCanvasRecord> fills = OfKind(records, TCanvasOperation::FillRect);
        // Rows 5 and 6 have no record and are filled across the whole client width.
        ASSERT_EQ(fills.size(), 2);
        EXPECT_EQ(fills[0].rect, QRect(0, 5 * h, w, h));
        EXPECT_EQ(fills[1].rect, QRect(0, 6 * h, w, h));
        const QList<TCanvasRecord> frames = OfKind(records, TCanvasOperation::FocusRect);
        ASSERT_EQ(frames.size(), 1);
        // With no key the frame falls back to row 0. Dora's case frames y = 0 and Bert's frames y
        // = h.
        EXPECT_EQ(frames[0].rect, QRect(0, qMax(0, c.keyRow) * h, w, h));
        // Painting puts the list dataset back on its record.
        EXPECT_EQ(f.langs.FieldByName("Id")->Value(), c.keyRow < 0 ? 1 : c.keyRow + 1);
    }
}

TEST(PopupDataList, TypingSearchesTheOpenList) {
    struct Case {
        const char* typed;
        QVariant key;
    };
    // Matching ignores case and follows table order. "fi" finds Finnish (4). "F" finds French (3),
    // the first name starting with F. With "fx" nothing matches, so the key stays on French from
    // "f". In "e\be", the backspace removes the "e" and the second "e" finds English (2).
    for (const Case& c : {Case{"fi", 4}, Case{"F", 3}, Case{"fx", 3}, Case{"e\be", 2}}) {
        SCOPED_TRACE(c.typed);
        LookupForm f;
        TDBLookupComboBox* combo = nullptr;
        TPopupDataList* list = DroppedDown(f, 1, combo);
        QTest::keyClicks(combo, c.typed);
        EXPECT_TRUE(combo->ListVisible());
        EXPECT_EQ(list->KeyValue(), c.key);
        // Searching moves only the list's key; Anna's Lang stays 1 until Return accepts the
        // choice.
        EXPECT_EQ(f.Lang(), 1); // nothing written until accepted
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(f.Lang(), c.key);
    }
}

TEST(PopupDataList, RowCountSetsTheWindowAndTheHeight) {
    LookupForm f;
    TDBLookupComboBox* combo = nullptr;
    TPopupDataList* list = DroppedDown(f, 3, combo);
    // 0 is raised to 1 and 120 is cut to 100. ShownRecords never exceeds five, the number of
    // languages. With 3 rows and a 16-pixel item, the client height is 48 and the popup window is
    // 50.
    for (int rows : {3, 1, 5, 0, 120}) {
        SCOPED_TRACE(rows);
        list->SetRowCount(rows);
        const int expected = qBound(1, rows, 100);
        EXPECT_EQ(list->RowCount(), expected);
        EXPECT_EQ(list->ListLink()->BufferCount(), expected);
        EXPECT_EQ(list->ShownRecords(), qMin(expected, 5));
        EXPECT_EQ(list->ClientHeight(), expected * list->ItemHeight());
        EXPECT_EQ(list->PopupWindow()->height(), expected * list->ItemHeight() + 2);
    }
}

namespace {

// What the library's subclasses do with the seams: a list with a head area
// above its rows that paints itself, a list link that builds the columns
// its own way, a data link that writes pending input before the record is
// stored.
class HeadList : public TPopupDataList {
public:
    using TPopupDataList::TPopupDataList;
    // The head is two item heights tall and sits above the first row.
    int HeadHeight() const { return 2 * ItemHeight(); }
    // The requested height is grown by the head, so all RowCount rows still fit below it.
    void SetListBounds(int left, int top, int width, int height) override {
        TPopupDataList::SetListBounds(left, top, width, height + HeadHeight());
    }
    QStringList painted;

protected:
    // Replaces the drawing with a record of each row's first list-field text, with "*" marking the
    // key row. SetActiveRow fails on rows without a record, so empty rows are skipped.
    // RestoreActiveRow puts the list dataset back on its record.
    void Paint() override {
        painted.clear();
        for (int row = 0; row < RowCount(); ++row)
            if (SetActiveRow(row))
                painted << (row == KeyRow() ? "*" : "") + ListFields()[0]->DisplayText();
        RestoreActiveRow();
    }
    // Shifting y up by the head height lets the base class map a point to the row drawn under the
    // head.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TPopupDataList::MouseDown(button, shift, x, y - HeadHeight());
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        TPopupDataList::MouseMove(shift, x, y - HeadHeight());
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        TPopupDataList::MouseUp(button, shift, x, y - HeadHeight());
    }
};

// Builds the key, list and search fields as Id and Code, whatever KeyField and ListField the combo
// holds.
class CodeColumnsLink : public TLookupListSourceLink {
public:
    using TLookupListSourceLink::TLookupListSourceLink;

protected:
    void ActiveChanged() override {
        TDBLookupControl* c = LookupControl();
        // The list is switched off and its fields cleared first, so no field of an earlier dataset
        // is left in place while the new ones are set.
        c->SetListActive(false);
        c->ListFields().clear();
        c->SetKeyFieldObject(nullptr);
        c->SetSearchField(nullptr);
        if (Active()) {
            c->SetKeyFieldObject(DataSet()->FieldByName("Id"));
            c->ListFields() << DataSet()->FieldByName("Code");
            c->SetSearchField(DataSet()->FieldByName("Code"));
            c->SetListActive(true);
        }
        // Clearing the key and setting it again makes the combo take the key afresh, so its text
        // is read from the new Code column: "de" for Anna.
        const QVariant key = c->KeyValue();
        c->SetKeyValue(QVariant());
        c->SetKeyValue(key);
    }
    // A change of the dataset's fields rebuilds the columns the same way as activation.
    void LayoutChanged() override { ActiveChanged(); }
};

// Counts how often the combo's value is written into the record.
class CountingDataLink : public TLookupDataSourceLink {
public:
    using TLookupDataSourceLink::TLookupDataSourceLink;
    int updates = 0;

protected:
    void UpdateData() override {
        ++updates;
        TLookupDataSourceLink::UpdateData();
    }
};

} // namespace

TEST(PopupDataList, SubclassesReplaceTheListAndTheLinks) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    QPointer<TPopupDataList> old = combo->DataList();
    auto* list = new HeadList(combo, combo);
    combo->SetDataList(list);
    // QPointer becomes null only once the old list is deleted.
    EXPECT_TRUE(old.isNull()); // the combo frees the list it had
    auto link = std::make_unique<CodeColumnsLink>();
    combo->SetListLink(std::move(link));
    auto dataLink = std::make_unique<CountingDataLink>();
    CountingDataLink* counting = dataLink.get();
    combo->SetDataLink(std::move(dataLink));
    // Swapping the links keeps the data binding set earlier by Combo().
    EXPECT_EQ(combo->DataSource(), &f.peopleSource);
    EXPECT_EQ(combo->DataField(), "Lang");
    EXPECT_EQ(combo->Text(), "de");

    combo->SetFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(list->ListField(), "Code");
    // Seven rows, plus 2, plus the head grown by SetListBounds.
    EXPECT_EQ(list->PopupWindow()->height(), 7 * list->ItemHeight() + 2 + list->HeadHeight());
    list->grab();
    // The five languages in table order; Anna's German is the key row.
    EXPECT_EQ(list->painted, (QStringList{"*de", "en", "fr", "fi", "es"}));

    // A press under the head chooses the row drawn there; the release
    // closes the list through the combo.
    const QPoint onFrench(5, list->HeadHeight() + RowCentre(list, 2).y());
    // The base class receives y minus the head height, which falls on row 2, French, id 3.
    QTest::mouseClick(list, Qt::LeftButton, {}, onFrench);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(f.Lang(), 3);
    EXPECT_EQ(combo->Text(), "fr");
    // Posting writes the pending value through the replaced data link exactly once.
    f.people.Post();
    EXPECT_EQ(counting->updates, 1);
}

// Each way of opening or closing the list must pass through the virtual DropDown and CloseUp.
TEST(PopupDataList, DropDownAndCloseUpAreSeenBySubclasses) {
    struct Combo : TDBLookupComboBox {
        using TDBLookupComboBox::TDBLookupComboBox;
        QStringList seen;
        void DropDown() override {
            seen << "drop-down";
            TDBLookupComboBox::DropDown();
        }
        void CloseUp(bool accept) override {
            seen << (accept ? "accept" : "cancel");
            TDBLookupComboBox::CloseUp(accept);
        }
    };
    LookupForm f;
    auto* combo = new Combo(nullptr, &f.form);
    f.Bind(combo, Binding::ListSource);
    combo->SetFocus();
    // The expected sequence is: Alt+Down drops the list and Escape cancels it. The first click
    // drops it and the second click closes it without accepting. Alt+Down drops it again, and
    // moving the focus to the other edit cancels it.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(combo, Qt::Key_Escape);
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    f.other->SetFocus();
    EXPECT_EQ(combo->seen,
              (QStringList{"drop-down", "cancel", "drop-down", "cancel", "drop-down", "cancel"}));
}
