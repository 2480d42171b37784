/*
 * Checks that a record scroll box over the data module's people table gives every counted field a
 * visible editor and labels its first entry with the first field's display name. SetUp installs a
 * lookup-control hook, but only when none is set. The hook returns a TNuvDBLookupCombo for
 * TNuvLookField fields and null for any other field. SetUp then builds an ownerless form holding a
 * data source and a client-aligned scroll box, and TearDown frees that form. When
 * NUV_SCREENSHOT_DIR is set, the test also saves a picture of the form.
 */
#include "example/DataModule1.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// A record form over the example's people, as the data module opens them,
// their lookup fields shown by the library's lookup combo (the lookup unit's
// editor for the form).
// With NUV_SCREENSHOT_DIR set, the form is also saved there as
// record-form.png (the picture in docs/screenshots).
struct RecordFormOnPeople : ExampleProgramTest {
    TForm* form = nullptr;
    TNuvRecordScrollBox* box = nullptr;
    TDataSource* source = nullptr;

    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        // A hook that is already set is kept, so this fixture never replaces one installed
        // elsewhere.
        if (!DBLookupControlHook)
            DBLookupControlHook = [](TComponentCore* owner, TField* field) -> TControl* {
                if (!qobject_cast<TNuvLookField*>(field)) return nullptr;
                return new TNuvDBLookupCombo(owner);
            };
        // The form has no owner, so TearDown frees it explicitly with Free.
        form = new TForm(nullptr);
        form->SetCaption("Record form");
        form->resize(520, 420);
        source = new TDataSource(form);
        source->SetDataSet(DM1->TbPeople);
        box = new TNuvRecordScrollBox(form, form);
        box->SetAlign(alClient);
        box->SetDataSource(source);
        form->Show();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        form->Free();
        ExampleProgramTest::TearDown();
    }
};

TEST_F(RecordFormOnPeople, ShowsEveryFieldOfAPersonLabelledAndEditable) {
    TDataSet* people = DM1->TbPeople;
    ASSERT_TRUE(people->Active());
    int shown = 0;
    for (TField* field : people->Fields()->List()) {
        // Fields whose Tag ends in 8 are skipped both here and in shown, so EntryCount must equal
        // the number of remaining fields.
        if (field->Tag() % 10 == 8) continue;
        SCOPED_TRACE(field->FieldName().toStdString());
        TControl* editor = box->EditorOf(field);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        ++shown;
    }
    EXPECT_EQ(box->EntryCount(), shown);
    // This ties the box's first entry to the dataset's first field.
    EXPECT_EQ(box->EntryLabel(0)->Caption(), people->Fields()->List().first()->DisplayName());
    const QByteArray folder = qgetenv("NUV_SCREENSHOT_DIR");
    // When the variable is unset or empty, no picture is written; mkpath also creates any missing
    // parent folders.
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(folder)));
        EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(folder) + "/record-form.png"));
    }
}

} // namespace
