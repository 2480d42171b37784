/*
 * Checks the people grid on the demonstration window's Grid tab: its count in the totals row, the
 * passport pick list, the notes dialog behind the name column, and the colours and font the
 * passport cell takes from the person's language. The fixture starts the program on the seeded
 * alias and activates the window. Key sends keys to the focused widget, EditIn opens the grid's
 * editor in a field's column, and CountText reads the totals row. PassportTexts and the last test
 * record what a full off-screen grab of the grid paints, then keep the texts whose centres fall
 * inside a chosen cell.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/NotesForm.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvDbGrid.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Font.h"
#include "platform/ui/Memo.h"
#include "tests/example/ExampleProgramTest.h"
#include "tests/example/ModalRun.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its Grid tab, started as the main function
// does on a seeded database.
struct GridTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
    }
    TNuvDbGrid* Grid() { return Form2->NuvDbGrid; }
    // Clearing the active window before setting it again gives the demonstration window a fresh
    // activation, which the tests use to make the totals row count again.
    void Reactivate() {
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
    }
    // Keys go where the focus is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        // Falls back to the grid when no widget has focus.
        QTest::keyClick(target ? target : Grid(), key, modifiers);
    }
    // The editor open in the grid's column of field.
    void EditIn(const QString& field) {
        Grid()->setFocus();
        Grid()->SetSelectedField(DM1->TbPeople->FieldByName(field));
        QCoreApplication::processEvents();
        // F2 is pressed only when the editor is not already open.
        if (!Grid()->EditorMode()) Key(Qt::Key_F2);
        ASSERT_TRUE(Grid()->EditorMode());
    }
    QString CountText() {
        // Empty when the grid has no totals list, so a missing row and an empty count compare
        // alike.
        return Grid()->TotalsList() ? Grid()->TotalsList()->Text("Name") : QString();
    }
    // The passport texts painted on each shown row.
    QList<TCanvasRecord> PassportTexts() {
        TDataSet* people = DM1->TbPeople;
        // Selecting the passport field makes Col() that field's column.
        Grid()->SetSelectedField(people->FieldByName("Pasport"));
        const int col = Grid()->Col();
        TCanvasRecorder recorder;
        // The recorder is a local variable, so it is attached only while the grab paints and
        // detached before it goes out of scope.
        Grid()->Canvas()->SetRecorder(&recorder);
        Grid()->grab();
        Grid()->Canvas()->SetRecorder(nullptr);
        QList<TCanvasRecord> texts;
        // Rows start after the title rows. The outer loop over rows keeps the texts in row order;
        // a text belongs to a cell when the centre of its rectangle lies inside that cell.
        for (int row = Grid()->TitleOffset(); row < Grid()->RowCount(); ++row) {
            const QRect cell = Grid()->CellRect(col, row);
            for (const TCanvasRecord& r : recorder.Texts())
                if (cell.contains(r.rect.center())) texts << r;
        }
        return texts;
    }
};

TEST_F(GridTab, TheTotalRowCountsThePeopleAfterPostsDeletesAndActivation) {
    TDataSet* people = DM1->TbPeople;
    // The expected count comes from the table itself, so the test does not depend on how many
    // people were seeded.
    const qint64 count = people->RecordCount();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
    people->Append();
    people->FieldByName("Name")->SetAsString("Zoe Test");
    people->Post();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count + 1));
    // Deletes the person just appended, which is still the current record.
    people->Delete();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
    // With the total cleared, the expected count can only return through the reactivation.
    Grid()->SetTotalValue("Name", QString());
    Reactivate();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
}

TEST_F(GridTab, AFailingCountLeavesTheTotalRowEmptyWithoutAMessage) {
    ASSERT_FALSE(CountText().isEmpty());
    // The table is closed before its database table is dropped from under it.
    DM1->TbPeople->Close();
    {
        // A separately named connection opens the SQLite file of the folder that ExistingAlias
        // seeded. The braces end the handle's life before removeDatabase runs, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "drop-people");
        db.setDatabaseName(TDatabase::SqliteFileName(temp.filePath("installed/Data/Paradox")));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("DROP TABLE People"));
    }
    QSqlDatabase::removeDatabase("drop-people");
    // Records any dialog the failing count might raise, so the test can check that none appeared.
    ScopedModalAnswerer answerer;
    Reactivate();
    EXPECT_EQ(CountText(), QString());
    EXPECT_TRUE(answerer->AskedDialogs().isEmpty());
}

// The passport column offers standard remarks in a pick list.
TEST_F(GridTab, ThePassportsPickListWritesTheChosenRemark) {
    TDataSet* people = DM1->TbPeople;
    people->First();
    EditIn("Pasport");
    // Alt+Down opens the pick list; Home and then Down pick its second entry, and Return writes
    // it.
    Key(Qt::Key_Down, Qt::AltModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(people->FieldByName("Pasport")->AsString(), "applied for");
    people->Post();
    EXPECT_EQ(people->FieldByName("Pasport")->AsString(), "applied for");
}

// The name column's ellipsis button (Ctrl+Enter) opens the person's notes;
// OK writes them into the record, Cancel writes nothing.
TEST_F(GridTab, TheNameColumnsButtonEditsTheNotes) {
    TDataSet* people = DM1->TbPeople;
    people->First();
    const QString before = people->FieldByName("Info")->AsString();
    // Cancel runs first, so its check compares against the untouched notes and the OK round
    // appends the words exactly once.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        EditIn("Name");
        // The first lambda opens the dialog and the second works on it while it is shown; the
        // pointer comes back null once the dialog is gone.
        const QPointer<TNotesForm> seen = RunModalForm<TNotesForm>(
            [&] { Key(Qt::Key_Return, Qt::ControlModifier); },
            [&](TNotesForm* form) {
                EXPECT_EQ(form->Caption(), "Notes on " + people->FieldByName("Name")->AsString());
                EXPECT_EQ(form->Memo1->Text(), before);
                // Ctrl+End puts the cursor after the existing notes, so the typed words are
                // appended to them.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), " Likes tea.");
                QTest::mouseClick((ok ? form->OkButton : form->CancelButton)->InnerWidget(),
                                  Qt::LeftButton);
            });
        EXPECT_TRUE(seen.isNull());
        EXPECT_EQ(people->FieldByName("Info")->AsString(), ok ? before + " Likes tea." : before);
    }
    // Posting and refreshing reads the notes back from the table, which shows the OK round was
    // stored.
    people->Post();
    people->Refresh();
    EXPECT_EQ(people->FieldByName("Info")->AsString(), before + " Likes tea.");
}

TEST_F(GridTab, ThePassportIsPaintedByTheLanguage) {
    TDataSet* people = DM1->TbPeople;
    people->First();
    const QList<TCanvasRecord> texts = PassportTexts();
    ASSERT_FALSE(texts.isEmpty());
    int checked = 0;
    for (int row = 0; row < texts.size(); ++row) {
        // Each painted passport is looked up again by its text to find that person's language.
        const int lang = people->Lookup("Pasport", texts[row].text.trimmed(), "Lang").toInt();
        const TCanvasRecord& r = texts[row];
        if (lang == 2) {
            // Language 2 paints red text in the font the languages query gives for id 2; language
            // 6 paints on light yellow; any other language paints neither colour.
            EXPECT_EQ(r.fontColor, TColor(0x000000FF)) << r.text.toStdString();
            EXPECT_EQ(r.fontName, DM1->QLang->Lookup("id", 2, "Font").toString());
            ++checked;
        } else if (lang == 6) {
            EXPECT_EQ(r.brushColor, TColor(0x00C0FFFF)) << r.text.toStdString();
            ++checked;
        } else {
            EXPECT_NE(r.fontColor, TColor(0x000000FF)) << r.text.toStdString();
            EXPECT_NE(r.brushColor, TColor(0x00C0FFFF)) << r.text.toStdString();
        }
    }
    EXPECT_GE(checked, 2); // both languages are among the shown people
}

// The passport of the person being edited follows the language set for
// them: red in the language's font for 2, on light yellow for 6, and in the
// grid's own font and colours for a language the languages lack.
TEST_F(GridTab, ThePassportFollowsTheLanguageOfTheEditedPerson) {
    TDataSet* people = DM1->TbPeople;
    people->First();
    const TColor red(0x000000FF), yellow(0x00C0FFFF);
    const QString gridFont = Grid()->Font()->Name();
    const struct {
        int lang;
        bool red;
        bool yellow;
        QString font;
    } cases[] = {
        {2, true, false, "DejaVu Serif"},
        {6, false, true, "DejaVu Serif"},
        {4, false, false, "DejaVu Sans"},
        {99, false, false, gridFont},
    };
    // Makes sure the grid's font differs from the font left on the languages, so the case for 99
    // cannot pass by borrowing that font.
    ASSERT_NE(gridFont, "DejaVu Sans Mono"); // the font the languages are left on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        people->Edit();
        // Set without posting; Cancel at the end of the loop puts back the stored language before
        // the next case.
        people->FieldByName("Lang")->SetAsInteger(c.lang);
        // Where an earlier lookup left the languages, which a missing
        // language must not borrow from.
        ASSERT_TRUE(DM1->QLang->Locate("id", 5));
        ASSERT_EQ(DM1->QLang->FieldByName("Font")->AsString(), "DejaVu Sans Mono");
        // The cell painted in its own colours, not the selection's.
        Grid()->SetSelectedField(people->FieldByName("ProfName")); // beside the passport
        // The passport cell is the column just left of ProfName, on the current row.
        const QRect cell = Grid()->CellRect(Grid()->Col() - 1, Grid()->Row());
        TCanvasRecorder recorder;
        Grid()->Canvas()->SetRecorder(&recorder);
        Grid()->grab();
        Grid()->Canvas()->SetRecorder(nullptr);
        const TCanvasRecord* passport = nullptr;
        const QList<TCanvasRecord> texts = recorder.Texts();
        for (const TCanvasRecord& r : texts)
            if (cell.contains(r.rect.center()) && !r.text.trimmed().isEmpty()) passport = &r;
        ASSERT_NE(passport, nullptr);
        EXPECT_EQ(passport->text.trimmed(), people->FieldByName("Pasport")->AsString());
        EXPECT_EQ(passport->fontColor == red, c.red);
        EXPECT_EQ(passport->brushColor == yellow, c.yellow);
        EXPECT_EQ(passport->fontName, c.font);
        people->Cancel();
    }
}

} // namespace
