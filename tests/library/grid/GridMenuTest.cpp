/*
 * Tests the popup menu that loaded grids share, using GridMenuFixture's people grid. It checks
 * which items the menu shows, when they are enabled, and what each one does. Each test opens the
 * menu with Shift+F10 or a context menu event and clicks an item with the mouse through Choose. It
 * then checks the dataset, the stored rows, the grid's columns or the record form that replaces
 * the grid. Errors that reach the application object are collected in errors, and most tests
 * expect that list to stay empty.
 */
#include "library/core/NuvOther.h"
#include "library/data/NuvQuery.h"
#include "library/print/NuvPrint.h"
#include "platform/db/BlobField.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "tests/library/dialogs/DualListFixture.h"
#include "tests/library/grid/GridMenuFixture.h"
#include "tests/library/print/PrintFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace nuv::test {
namespace {

using GridMenu = GridMenuFixture;

// The count of 13 includes the separator: five grid items, one separator and seven record items,
// as the list checked at the end of this test shows.
TEST_P(GridMenu, LoadedGridsShareTheMenuWithTheGridItemsBeforeTheRecordItems) {
    EXPECT_EQ(grid->PopupMenu(), DBGridPopupMenu());
    EXPECT_EQ(DBGridPopupMenu()->Items()->Count(), 13);
    // A grid with a menu of its own keeps it.
    TNuvDbGrid own(nullptr, &form);
    // The menu is set before Loaded, so Loaded finds a menu already assigned and leaves it in
    // place.
    own.SetPopupMenu(DBGridLookupPopupMenu());
    own.Loaded();
    EXPECT_EQ(own.PopupMenu(), DBGridLookupPopupMenu());
    // The in-place lookup combos' menu never navigates.
    EXPECT_FALSE(DBGridLookupPopupMenu()->Navigation());

    // Every action is listed here, with the separator written as "-", so the split between grid
    // items and record items is checked as well.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    QStringList all;
    for (QAction* action : DBGridPopupMenu()->ShownMenu()->actions())
        all << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(all, QStringList({"Fields visibility", "Print", "Print record", "Grid / One record",
                                "Auto size", "-", "Insert record", "Delete record", "Edit record",
                                "Post edit", "Cancel edit", "Refresh data", "Clone record"}));
}

TEST_P(GridMenu, ItemsFollowTheGridsOptionsAndTheDataset) {
    // A query with a filter on Id, used as the empty dataset case.
    TNuvQuery nobody;
    nobody.SetDatabaseName(AliasName);
    nobody.SQL()->SetText("SELECT Id, Name FROM People WHERE Id > 100");
    nobody.Open();
    TDataSource nobodySource;
    nobodySource.SetDataSet(&nobody);
    // The fixture's default options must include column resizing, because the "fixed" case is
    // built by removing that flag.
    const TDBGridOptions resizing = grid->Options();
    ASSERT_TRUE(resizing.testFlag(dgColumnResize));
    const TDBGridOptions fixed = resizing & ~TDBGridOptions(dgColumnResize);
    const struct {
        const char* what;
        TDBGridOptions options;
        TNuvGridOptions2 options2;
        TDataSource* source;
        QStringList items;
    } cases[] = {
        {"defaults",
         resizing,
         DefaultGridOptions2,
         &source,
         {"Fields visibility", "Print", "Print record", "Grid / One record", "Auto size"}},
        {"no column resizing",
         fixed,
         DefaultGridOptions2,
         &source,
         {"(Fields visibility)", "Print", "Print record", "Grid / One record", "Auto size"}},
        {"no visibility",
         resizing,
         DefaultGridOptions2 & ~TNuvGridOptions2(dgVisibility),
         &source,
         {"(Fields visibility)", "Print", "Print record", "Grid / One record", "Auto size"}},
        {"no one-record mode",
         resizing,
         DefaultGridOptions2 & ~TNuvGridOptions2(dgOneRecord),
         &source,
         {"Fields visibility", "Print", "Print record", "(Grid / One record)", "Auto size"}},
        {"empty dataset",
         resizing,
         DefaultGridOptions2,
         &nobodySource,
         {"Fields visibility", "(Print)", "(Print record)", "Grid / One record", "Auto size"}},
        {"closed dataset",
         resizing,
         DefaultGridOptions2,
         nullptr,
         {"(Fields visibility)", "(Print)", "(Print record)", "(Grid / One record)",
          "(Auto size)"}},
    };
    // All cases use the same grid, so each case sets the options, the second options and the
    // source. The menu is closed and the focus restored so that the next OpenMenu starts from the
    // grid again.
    for (const auto& c : cases) {
        grid->SetOptions(c.options);
        grid->SetOptions2(c.options2);
        // A null source is the closed dataset case, in which all five grid items are disabled.
        grid->SetDataSource(c.source);
        EXPECT_EQ(OpenMenu(), c.items) << c.what;
        DBGridPopupMenu()->ShownMenu()->close();
        Refocus();
    }
}

TEST_P(GridMenu, AnotherDataGridPrintsOnlyThroughTheHooks) {
    // This plain TDBGrid is not the library's grid but is given the shared menu. Its print items
    // stay disabled until the hooks below are set.
    TDBGrid plain(nullptr, &form);
    plain.SetBounds(0, 0, 300, 150);
    plain.SetDataSource(&source);
    plain.SetPopupMenu(DBGridPopupMenu());
    plain.SetFocus();
    form.SetActiveControl(&plain);
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenMenu(), QStringList({"Fields visibility", "(Print)", "(Print record)",
                                       "Grid / One record", "Auto size"}));
    DBGridPopupMenu()->ShownMenu()->close();
    Refocus();

    QStringList printed;
    // The hook throws. The test expects the menu to turn this into an "Error printing table"
    // message, not to pass it on to the application's OnException.
    PrintGridHook = [&](QObject* g) {
        printed << "table";
        EXPECT_EQ(g, static_cast<QObject*>(&plain));
        throw std::runtime_error("paper jam");
    };
    PrintGridRecordHook = [&](QObject*) { printed << "record"; };
    ScopedModalAnswerer modal;
    // Exactly one message dialog is expected in this test.
    modal->ExpectMessage();
    // With both hooks set, the items at positions 1 and 2 become enabled.
    EXPECT_EQ(OpenMenu().mid(1, 2), QStringList({"Print", "Print record"}));
    Choose("Print");
    OpenMenu();
    Choose("Print record");
    // Fields visibility is only for the library's grid.
    OpenMenu();
    Choose("Fields visibility");
    // The hooks are global, so they are cleared before the checks and later tests do not see them.
    PrintGridHook = {};
    PrintGridRecordHook = {};
    EXPECT_EQ(printed, QStringList({"table", "record"}));
    EXPECT_TRUE(modal->AllAnswered());
    EXPECT_EQ(modal->AskedDialogs().value(0).text, "Error printing table");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Name and Lang stay visible, Lang first; Sex is hidden. The technical Id
// and the blob Photo are never offered and keep their settings.
TEST_P(GridMenu, FieldsVisibilitySetsVisibilityAndOrderOrCancelChangesNothing) {
    // Photo is made visible so that the blob column is present and the test can check that its
    // setting is not touched.
    people->FieldByName("Photo")->SetVisible(true);
    ASSERT_EQ(ColumnFields(), QStringList({"id", "name", "sex", "lang", "photo"}));
    // Cancel runs first and Ok second, with the same picks. Only the Ok run may change the
    // columns.
    for (const int result : {mrCancel, mrOk}) {
        ScopedModalAnswerer modal;
        // Trace of the dialog: SrcList starts as "name sex lang". Selecting row 1 (sex) and
        // pressing Include moves sex out, leaving "name lang". Selecting row 1 (lang) and pressing
        // Ctrl+Up moves it above name, giving "lang name".
        modal->ExpectModal(result, [](TForm* form) {
            auto* dlg = qobject_cast<TNuvDualListDlg*>(form);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(Joined(dlg->SrcList).toLower(), "name sex lang");
            EXPECT_EQ(Joined(dlg->DstList), "");
            // The dialog is shown and made active so that the button press and the key press reach
            // its widgets.
            dlg->show();
            QApplication::setActiveWindow(dlg);
            QCoreApplication::processEvents();
            DualListDialog::select(dlg->SrcList, {1});
            DualListDialog::press(dlg->IncludeBtn);
            DualListDialog::select(dlg->SrcList, {1});
            DualListDialog::key(dlg->SrcList, Qt::Key_Up, Qt::ControlModifier);
            EXPECT_EQ(Joined(dlg->SrcList).toLower(), "lang name");
            dlg->hide();
        });
        OpenMenu();
        Choose("Fields visibility");
        EXPECT_TRUE(modal->AllAnswered());
        EXPECT_EQ(modal->AskedDialogs().value(0).text, "Fields visibility");
        if (result == mrCancel)
            EXPECT_EQ(ColumnFields(), QStringList({"id", "name", "sex", "lang", "photo"}));
        else
            EXPECT_EQ(ColumnFields(), QStringList({"lang", "name", "id", "photo"}));
    }
    EXPECT_FALSE(people->FieldByName("Sex")->Visible());
    EXPECT_TRUE(people->FieldByName("Id")->Visible());
    EXPECT_TRUE(people->FieldByName("Photo")->Visible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A name typed into the grid's cell and not yet stored stays in the record
// being edited while the fields change.
TEST_P(GridMenu, FieldsVisibilityKeepsTheRecordBeingEdited) {
    GoTo(2);
    // Column 1 is Name, following the column order id, name, sex, lang, photo.
    grid->SetSelectedIndex(1);
    // The first letter opens the in-place editor and goes into it. The rest is typed into the
    // editor, which now has the focus, so the editor holds "zoe".
    QTest::keyClick(grid, Qt::Key_Z);
    QTest::keyClicks(QApplication::focusWidget(), "oe");
    ASSERT_TRUE(grid->EditorMode());
    ScopedModalAnswerer modal;
    modal->ExpectModal(mrOk);
    OpenMenu();
    Choose("Fields visibility");
    // The dataset is still in edit and Name holds the typed text, so the editor's text reached the
    // field and was not dropped. Post then shows that the text is stored.
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_EQ(people->FieldByName("Name")->AsString(), "zoe");
    people->Post();
    EXPECT_EQ(Scalar("SELECT Name FROM People WHERE Id = 2").toString(), "zoe");
}

// Print and Print record post the record being edited, then print in file
// mode after the print dialog; a record the database refuses is kept in
// edit state with the error shown, and nothing is printed.
TEST_P(GridMenu, PrintingPostsTheEditFirstOrKeepsItWhenRefused) {
    TempDir dir;
    const QString file = dir.filePath("grid.txt");
    // The print settings are global. File mode, a temporary file and no pages let the test read
    // the printed text back.
    TNuvPrintSet* settings = GetNuvPrintSet();
    settings->PrintMode = pmFile;
    settings->FileName = file;
    settings->WithoutPages = true;
    const struct {
        const char* item;
        QString name;
        bool stored;
        const char* printedLine;
    } cases[] = {
        {"Print", "Zoe", true, "Zoe"},
        {"Print record", "Yan", true, "Yan"},
        {"Print", "", false, nullptr},
        {"Print record", "", false, nullptr},
    };
    for (const auto& c : cases) {
        QFile::remove(file);
        GoTo(2);
        people->Edit();
        people->FieldByName("Name")->SetAsString(c.name);
        // A required field that is cleared makes the post fail. This is the refused case.
        if (!c.stored) {
            people->FieldByName("Name")->SetRequired(true);
            people->FieldByName("Name")->Clear();
        }
        ScopedModalAnswerer modal;
        // The print dialog is expected only when the post succeeds. A refused post shows no print
        // dialog.
        if (c.stored) modal->ExpectModal(mrOk);
        errors.clear();
        // The focus is restored before each OpenMenu, because the offscreen platform leaves the
        // focus with no widget after a popup closes.
        Refocus();
        OpenMenu();
        Choose(c.item);
        EXPECT_TRUE(modal->AllAnswered()) << c.item;
        if (c.stored) {
            EXPECT_EQ(people->State(), dsBrowse) << c.item;
            EXPECT_EQ(Scalar("SELECT Name FROM People WHERE Id = 2").toString(), c.name);
            EXPECT_TRUE(QString::fromUtf8(ReadFile(file)).contains(c.printedLine))
                << c.item << ": " << ReadFile(file).toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        } else {
            EXPECT_EQ(people->State(), dsEdit) << c.item;
            // A refused post sends exactly one error to the application object, and no file is
            // written.
            EXPECT_EQ(errors.size(), 1) << c.item;
            EXPECT_FALSE(QFile::exists(file)) << c.item;
            // Cancel and resetting Required leave record 2 editable and plain for the next case.
            people->Cancel();
            people->FieldByName("Name")->SetRequired(false);
        }
    }
}

TEST_P(GridMenu, GridOneRecordSwitchesToARecordFormAndBackFreeingIt) {
    OpenMenu();
    Choose("Grid / One record");
    // A QPointer lets the test see, later on, that the box is freed when the grid comes back.
    QPointer<TNuvRecordScrollBox> box = RecordForm();
    ASSERT_FALSE(box.isNull());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(box->isVisible());
    // The form takes the grid's place: the same geometry, the same shared menu and the same data
    // source, with the focus inside the form.
    EXPECT_EQ(box->geometry(), grid->geometry());
    EXPECT_EQ(box->PopupMenu(), DBGridPopupMenu());
    EXPECT_EQ(box->DataSource(), &source);
    ASSERT_GT(box->EntryCount(), 0);
    EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget()));

    // On the form, opened over a label while an editor has the focus.
    EXPECT_EQ(RightClick(box->EntryLabel(0)),
              QStringList({"Fields visibility", "Print", "Print record", "Grid / One record",
                           "Auto size"}));
    Choose("Grid / One record");
    // Processing events lets any deferred deletion finish before the QPointer is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(RecordForm(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A text the record refuses stays in the form's editor, the form with it;
// an accepted one goes back to the grid in a record still being edited.
TEST_P(GridMenu, GridOneRecordNeverDropsTheEdit) {
    GoTo(3);
    OpenMenu();
    Choose("Grid / One record");
    TNuvRecordScrollBox* box = RecordForm();
    ASSERT_NE(box, nullptr);
    auto* langEditor = box->EditorOf(people->FieldByName("Lang"));
    ASSERT_NE(langEditor, nullptr);
    langEditor->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    // The End key and the typed digits append a number far beyond the integer range to the Lang
    // editor. Typing puts the dataset into edit.
    QTest::keyClicks(QApplication::focusWidget(), "99999999999");
    ASSERT_EQ(people->State(), dsEdit);

    // Kept so the test can prove that the form survives the refused switch.
    QPointer<TNuvRecordScrollBox> kept = box;
    RightClick(box->EntryLabel(0));
    Choose("Grid / One record");
    EXPECT_FALSE(kept.isNull());
    EXPECT_TRUE(box->isVisible());
    // The refused text sends one error to the application object. The form stays, and the record
    // stays in edit.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(people->State(), dsEdit);

    langEditor->SetFocus();
    // Ctrl+A selects the editor's text so that "13" replaces it instead of being appended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "13");
    RightClick(box->EntryLabel(0));
    Choose("Grid / One record");
    // An accepted value frees the form, but the record is not posted: it is still in edit and Lang
    // reads 13.
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), 13);
}

// Notes of 400 records, ordered by Id; the 40 or 300 characters stand in
// the first 300 records or after them.
TEST_P(GridMenu, AutoSizeMeasuresTheFirst300RecordsUpTo255Characters) {
    Exec("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Txt VARCHAR(400))");
    // Fills 400 rows, with Id 1 to 400 and the text 'abc' in each.
    Exec("INSERT INTO Notes (Id, Txt) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < 400) SELECT i, 'abc' FROM n");
    const struct {
        const char* what;
        int id;
        int length;
        int displayWidth;
    } cases[] = {
        {"40 characters", 120, 40, 43},
        {"300 characters count as 255", 300, 300, 268},
        {"after the 300th record", 301, 300, 4},
    };
    for (const auto& c : cases) {
        // Every row is reset on each pass, so exactly one long text exists per case.
        Exec("UPDATE Notes SET Txt = 'abc'");
        // The case's row gets a text of length x's. At Id 301 it lies past the first 300 records
        // and is not measured, so the width stays 4.
        Exec(QString("UPDATE Notes SET Txt = '%1' WHERE Id = %2")
                 .arg(QString(c.length, 'x'))
                 .arg(c.id));
        TNuvTable notes;
        notes.SetDatabaseName(AliasName);
        notes.SetTableName("Notes");
        notes.SetIndexFieldNames("Id");
        notes.Open();
        // The current record is set to Id 7 before Auto size. The check below shows that measuring
        // leaves the dataset on that record.
        ASSERT_TRUE(notes.Locate("Id", 7));
        source.SetDataSet(&notes);
        Refocus();
        OpenMenu();
        Choose("Auto size");
        EXPECT_EQ(notes.FieldByName("Txt")->DisplayWidth(), c.displayWidth) << c.what;
        // Id 1 to 400: three digits.
        EXPECT_EQ(notes.FieldByName("Id")->DisplayWidth(), 4) << c.what;
        EXPECT_EQ(notes.FieldByName("Id")->AsInteger(), 7) << c.what;
        TCanvas measure;
        measure.Font()->Assign(grid->Columns()->Items(1)->Font());
        // Column 1 is Txt. Its width in pixels follows the field's display width: the width of "0"
        // in the column's font times the display width, plus 4.
        EXPECT_EQ(grid->Columns()->Items(1)->Width(), measure.TextWidth("0") * c.displayWidth + 4)
            << c.what;
        // notes is destroyed at the end of each iteration, so the shared source is pointed back to
        // people first.
        source.SetDataSet(people);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace

// Runs every GridMenu test once for each engine driver.
NUV_INSTANTIATE_ENGINE_SUITE(GridMenu);

} // namespace nuv::test
