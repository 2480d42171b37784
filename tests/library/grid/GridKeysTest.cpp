#include "library/core/NuvConst.h"
#include "library/core/NuvDB.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "tests/library/grid/GridEditorsFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

// The grid's key table, Alt+click and the edit form of lookup columns.
class GridKeys : public GridEditorsFixture {
protected:
    void TearDown() override {
        EditDataShiftState = {};
        GridEditorsFixture::TearDown();
    }
    int RecordCount() { return Scalar("SELECT COUNT(*) FROM Persons").toInt(); }
    QString Name() { return persons.FieldByName("Name")->AsString(); }
    void Click(int col, int dataRow, Qt::KeyboardModifiers modifiers) {
        const QRect cell =
            grid->CellRect(col + grid->IndicatorOffset(), dataRow + grid->TitleOffset());
        QTest::mouseClick(grid, Qt::LeftButton, modifiers, cell.center());
        Settle();
    }
    // The horizontal strokes painted: the search mark under a lookup cell.
    static QList<QList<QPoint>> Marks(const TCanvasRecorder& recorder) {
        QList<QList<QPoint>> found;
        for (const TCanvasRecord& r : recorder.OfKind(TCanvasOperation::LineTo))
            if (r.points.size() == 2 && r.points[0].y() == r.points[1].y()) found << r.points;
        return found;
    }
};

// Without dgInsert the keys move and cells are still edited, but no record
// is inserted or appended.
TEST_P(GridKeys, WithoutDgInsertKeysMoveAndEditButNeverInsert) {
    grid->SetOptions2(grid->Options2() & ~TNuvGridOptions2(dgInsert));
    persons.Last();
    SelectColumn("Lang");
    const struct {
        const char* what;
        Qt::Key key;
    } keys[] = {{"Down on the last record", Qt::Key_Down},
                {"Insert", Qt::Key_Insert},
                {"Tab from the last cell", Qt::Key_Tab}};
    for (const auto& k : keys) {
        Press(k.key);
        Settle();
        EXPECT_EQ(persons.State(), dsBrowse) << k.what;
        EXPECT_EQ(Name(), "Bob") << k.what;
    }
    Press(Qt::Key_Up);
    EXPECT_EQ(Name(), "Eve");
    SelectColumn("Name");
    Type("Eva");
    Press(Qt::Key_Down); // writes the text and moves on
    Settle();
    EXPECT_EQ(Name(), "Bob");
    EXPECT_EQ(Scalar("SELECT Name FROM Persons WHERE Id = 3").toString(), "Eva");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(grid->SelectedField(), langName);
    EXPECT_EQ(grid->EditorKind(), ekLookup); // entered while dgEditing was out
    EXPECT_EQ(RecordCount(), 4);

    grid->SetOptions2(DefaultGridOptions2);
    persons.Last();
    Press(Qt::Key_Down);
    EXPECT_EQ(persons.State(), dsInsert);
}

TEST_P(GridKeys, WithoutDgDeleteCtrlDeleteLeavesTheRecord) {
    grid->SetOptions2(grid->Options2() & ~TNuvGridOptions2(dgDelete));
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(RecordCount(), 4);
    EXPECT_EQ(Name(), "Carl");

    grid->SetOptions2(DefaultGridOptions2);
    ScopedModalAnswerer answerer;
    answerer->ExpectConfirm(true);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(answerer->AllAnswered());
    EXPECT_EQ(RecordCount(), 3);
}

// Ctrl+Z steps the search column of both kinds of lookup column, wrapping
// after the last, and the grid repaints the search mark where it went.
TEST_P(GridKeys, CtrlZStepsTheSearchColumnAndMovesTheMark) {
    TNuvLookupItem* item = DefineLangLookup();
    const struct {
        const char* column;
        std::function<int()> searchColumn;
    } columns[] = {{"LangName", [&] { return langName->ListFieldIndex(); }},
                   {"Lang", [&] { return item->ListFieldIndex(); }}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        SelectColumn(c.column);
        Settle();
        ASSERT_EQ(c.searchColumn(), 1);
        TCanvasRecorder recorder;
        grid->Canvas()->SetRecorder(&recorder);
        Press(Qt::Key_Z, Qt::ControlModifier);
        Settle();
        grid->Canvas()->SetRecorder(nullptr);
        EXPECT_EQ(c.searchColumn(), 0);
        const QRect cell = grid->CellRect(grid->Col(), grid->Row());
        const QList<QList<QPoint>> marks = Marks(recorder);
        ASSERT_FALSE(marks.isEmpty()); // repainted
        EXPECT_EQ(marks.last().value(0).x(), cell.left() + 1);
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.searchColumn(), 1);
        EXPECT_EQ(grid->LookupCombo(), nullptr); // consumed: no editor, no letter
    }
    SelectColumn("Name");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Name(), "Carl");
    EXPECT_EQ(persons.State(), dsBrowse);
    EXPECT_FALSE(grid->EditorMode());
}

// F3 with exactly EditDataShiftState calls the lookup column's edit form
// with the key, the edited datasets carrying Tag 80 meanwhile; the key
// chosen there is written, unless the grid is read-only.
TEST_P(GridKeys, F3CallsTheEditFormOfTheLookupColumnAndWritesTheChosenKey) {
    TNuvLookupItem* item = DefineLangLookup();
    persons.SetTag(19);
    QList<QString> calls;
    const TOnEditDataEvent handler = [&](QObject* sender, TTypeShow show, TFieldReturn* ret) {
        EXPECT_EQ(sender, grid);
        EXPECT_EQ(int(show), 2);
        calls << QString("%1=%2 tag %3")
                     .arg(ret->FieldName, ret->Value.toString())
                     .arg(persons.Tag());
        ret->Value = 4;
        ValueReturned = true;
    };
    const struct {
        const char* what;
        const char* column;
        std::function<void()> arrange;
    } cases[] = {
        {"lookup field's handler", "LangName", [&] { langName->SetOnEditData(handler); }},
        {"lookup dataset's handler", "LangName",
         [&] {
             langName->SetOnEditData({});
             langs.SetOnEditData(handler);
         }},
        {"definition's handler", "Lang",
         [&] {
             langs.SetOnEditData({});
             item->SetOnEditData(handler);
         }},
        {"list source dataset's handler", "Lang",
         [&] {
             item->SetOnEditData({});
             langs.SetOnEditData(handler);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        persons.Cancel();
        c.arrange();
        SelectColumn(c.column);
        persons.Edit();
        calls.clear();
        Press(Qt::Key_F3);
        EXPECT_EQ(calls, QList<QString>{"Id=1 tag 80"});
        EXPECT_EQ(persons.Tag(), 19);
        EXPECT_EQ(Lang(), QVariant(4));
    }
    persons.Cancel();
    EditDataShiftState = ssShift;
    calls.clear();
    Press(Qt::Key_F3);
    EXPECT_TRUE(calls.isEmpty());
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(calls, QList<QString>{"Id=1 tag 19"}); // browsing: nothing shielded
    persons.Cancel();
    grid->SetReadOnly(true);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(Lang(), QVariant(1));
    EXPECT_EQ(persons.State(), dsBrowse);
    // A plain column has no edit form.
    grid->SetReadOnly(false);
    SelectColumn("Name");
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(calls.size(), 2);
}

// Alt+click calls the edit form for the selected cell; the clicked cell of
// another row is not selected.
TEST_P(GridKeys, AltClickCallsTheEditFormWithoutSelectingTheClickedCell) {
    int calls = 0;
    langName->SetOnEditData([&](QObject*, TTypeShow, TFieldReturn* ret) {
        ++calls;
        EXPECT_EQ(ret->Value, QVariant(1)); // Carl's language
    });
    SelectColumn("LangName");
    const int col = grid->Col();
    Click(0, 2, Qt::AltModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Name(), "Carl");
    EXPECT_EQ(grid->Col(), col);
    Click(0, 2, Qt::NoModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Name(), "Eve");
}

// Enter: the application's OnKeyDown sees it before the typed text is
// written; then the text goes into the field and the editing moves to the
// next column. A text the field refuses stays pending and nothing moves,
// without the error escaping.
TEST_P(GridKeys, EnterRunsOnKeyDownThenWritesTheCellAndMovesOn) {
    QStringList seen;
    grid->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        if (key == VK_RETURN) seen << Name();
    });
    SelectColumn("Name");
    Type("Karl");
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(seen, QStringList{"Carl"});
    EXPECT_EQ(Name(), "Karl");
    EXPECT_EQ(SelectedName(), "sex");

    persons.Cancel();
    ScopedModalAnswerer answerer; // no dialog is expected
    persons.FieldByName("Name")->SetOnValidate([](TField*) { throw EDatabaseError("No!"); });
    SelectColumn("Name");
    Type("Bert");
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(Name(), "Carl");
    EXPECT_EQ(SelectedName(), "name");
    EXPECT_TRUE(answerer->AskedDialogs().isEmpty());
    persons.FieldByName("Name")->SetOnValidate({});
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(GridKeys);

} // namespace nuv::test
