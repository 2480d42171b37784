/*
 * Drives the library's application-level automation against a live test database: InitNuvApp
 * opening the data sets of created modules by their tag, FreeApplication settling pending edits
 * before modules are destroyed, form activation refreshing data only for a form tagged 9 and only
 * when no hold is active, and the editor key handling for combo boxes. Each test creates its forms
 * through Application(), and the fixture's TearDown frees the application so the next test starts
 * without leftover forms.
 */
#include "library/core/NuvApp.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/library/support/SourceControl.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace nuv;
using namespace nuv::test;

namespace {

// Data module whose three tables share the database name and differ only in tag, so a test can
// tell which tags InitNuvApp opens.
class PeopleModule : public TDataModule {
public:
    explicit PeopleModule(TComponentCore* owner) : TDataModule(owner) {
        // Tags 99, 98 and 0 are the cases the first test checks: only the table tagged 99 is
        // expected open after start-up.
        for (auto [table, tag] : {std::pair{&people, 99}, {&lang, 98}, {&cont, 0}}) {
            *table = new TNuvTable(this);
            (*table)->SetDatabaseName("LibTest");
            (*table)->SetTag(tag);
        }
        people->SetTableName("People.db");
        lang->SetTableName("Lang.db");
        cont->SetTableName("Cont.db");
    }
    TNuvTable *people, *lang, *cont;
};

struct AutomationTest : LibraryDatabase {
    // The activation handler is cleared before the forms are freed, so freeing them cannot trigger
    // it.
    void TearDown() override {
        Screen()->OnActiveFormChange = nullptr;
        FreeApplication();
        LibraryDatabase::TearDown();
    }
};

} // namespace

TEST_F(AutomationTest, StartUpOpensTheMarkedDatasetsAndExitSettlesPendingEdits) {
    PeopleModule* first = nullptr;
    PeopleModule* last = nullptr;
    TForm* main = nullptr;
    Application()->CreateForm(main);
    Application()->CreateForm(first);
    Application()->CreateForm(last);
    QStringList log;
    // Runs as the module is destroyed; the single expected entry "settled" shows the pending edit
    // was resolved before this handler ran, not after.
    last->SetOnDestroy([&](QObject*) {
        log << QString("own handler, people %1")
                   .arg(last->people->State() == dsBrowse ? "settled" : "pending");
    });

    InitNuvApp(true);
    for (PeopleModule* m : {first, last}) {
        EXPECT_TRUE(m->people->Active()); // Tag 99
        EXPECT_FALSE(m->lang->Active());  // Tag 98
        EXPECT_FALSE(m->cont->Active());  // Tag 0
    }
    // A modified record is posted at exit; an unchanged edit is cancelled.
    first->people->Edit();
    first->people->FieldByName("Name")->SetAsString("Carla");
    last->people->Last();
    last->people->Edit();
    FreeApplication();
    EXPECT_EQ(log, QStringList{"own handler, people settled"});
    // A separate table reads the stored rows, showing the change reached the database and not only
    // the cached record.
    TNuvTable check;
    check.SetDatabaseName(Alias);
    check.SetTableName("People.db");
    check.Open();
    EXPECT_TRUE(check.Locate("Name", "Carla", {}));
}

TEST_F(AutomationTest, WithoutOpeningNothingOpensAndAFailingDatasetDoesNotStopTheOthers) {
    PeopleModule* module = nullptr;
    Application()->CreateForm(module);
    // With false no data set is opened, whatever its tag.
    InitNuvApp(false);
    EXPECT_FALSE(module->people->Active());
    // cont now points at a missing table; its failure to open must not keep lang, now tagged 19,
    // from opening.
    module->cont->SetTag(9);
    module->cont->SetTableName("Missing.db");
    module->lang->SetTag(19);
    InitNuvApp(true);
    EXPECT_FALSE(module->cont->Active());
    EXPECT_TRUE(module->lang->Active());
}

TEST_F(AutomationTest, OnlyAFormTaggedNineRefreshesAndNotWhileTheLibraryHolds) {
    InitNuvApp(false);
    auto* marked = new TForm(Application());
    auto* other = new TForm(Application());
    auto* people = new TNuvTable(marked);
    people->SetDatabaseName(Alias);
    people->SetTableName("People.db");
    auto* source = new TDataSource(marked);
    source->SetDataSet(people);
    (new SourceControl(marked, marked))->SetDataSource(source);
    other->SetTag(90); // not exactly 9
    const auto activate = [](TForm* f) {
        f->Show();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(WaitFor([&] { return Screen()->ActiveForm() == f; }));
    };
    activate(other);
    // At this point marked still has tag 0, and its activation also happens inside a hold, so
    // people stays closed.
    NuvApp()->BeginHold();
    activate(marked);
    NuvApp()->EndHold();
    EXPECT_FALSE(people->Active());

    // A real message box: closing it gives the activation back to the
    // marked form while the library still holds.
    marked->SetTag(9);
    // The timer fires inside the message box's modal loop and presses OK, so ShowMessage returns
    // without user input.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    NuvApp()->ShowMessage("Saved");
    EXPECT_EQ(Screen()->ActiveForm(), marked);
    EXPECT_FALSE(people->Active());

    // Switching away and back outside any hold is what finally opens the marked form's table.
    activate(other);
    activate(marked);
    EXPECT_TRUE(people->Active()); // tens digit 0: opened, as it is not 8
}

TEST_F(AutomationTest, CtrlEnterTogglesAComboListAndEnterMovesOn) {
    TForm form;
    auto* combo = new TComboBox(&form, &form);
    auto* next = new TComboBox(&form, &form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(combo);
    layout->addWidget(next);
    combo->Items()->Add("Male");
    combo->Items()->Add("Female");
    // The combo's key handler forwards to the library's editor key handling, which the key clicks
    // below exercise.
    combo->SetOnKeyDown([](QObject* s, quint16& key, TShiftState shift) {
        NuvApp()->EditorKeyDown(s, key, shift);
    });
    form.Show();
    QApplication::setActiveWindow(&form);
    combo->SetFocus();
    QTest::keyClick(combo->ComboWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(combo->DroppedDown());
    // While the list is dropped down the popup holds the focus, so the second Ctrl+Enter goes to
    // whatever widget has it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(combo->DroppedDown());
    // The closed popup may leave the window inactive on the offscreen platform.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&form);
    combo->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return combo->Focused(); }));
    // A plain Enter on a closed combo moves the focus to the next control; the move is waited for
    // rather than checked at once.
    QTest::keyClick(combo->ComboWidget(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return next->Focused(); }));
}
