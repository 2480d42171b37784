/*
 * Runs a list field over a real Persons table on each engine. Stored SMALLINT values are shown as
 * the list's lines, and texts set on the field are stored as line numbers. SetUp creates and fills
 * the table with values inside and outside the list, and NULL, then opens it with Sex as a list
 * field. StoredSex reads straight from the database instead of through the dataset.
 */
#include "ListFixture.h"
#include "platform/dbui/DBEdit.h"
#include "platform/engine/Table.h"
#include "tests/library/support/LibraryDatabase.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// A table of persons whose sex another program wrote as small integers,
// some of them beyond the list, read through a list field.
struct ListFieldOnEngine : LibraryEngineFixture {
    TTable table;
    TNuvListField* sex = nullptr;

    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE Persons (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Sex SMALLINT)");
        Exec("INSERT INTO Persons (Id, Name, Sex) VALUES (1, 'Carl', 1), (2, 'Anna', 2), "
             "(3, 'Eve', NULL), (4, 'Bob', 0), (5, 'Dora', 7), (6, 'Finn', -1)");
        table.SetDatabaseName(AliasName);
        table.SetTableName("Persons");
        // Records come in Id order, which the expected list of shown texts relies on.
        table.SetIndexFieldNames("Id");
        sex = AddFieldsWithListField(table, "Sex");
        table.Open();
    }
    void TearDown() override {
        table.Close();
        LibraryEngineFixture::TearDown();
    }

    QVariant StoredSex(int id) {
        return Scalar(QString("SELECT Sex FROM Persons WHERE Id = %1").arg(id));
    }
};

} // namespace

TEST_P(ListFieldOnEngine, ShowsTheStoredIntegersAsLinesAndStoresTheLinesAsIntegers) {
    TDataSource source;
    source.SetDataSet(&table);
    TForm form;
    auto* edit = new TDBEdit(nullptr, &form);
    edit->SetDataSource(&source);
    edit->SetDataField("Sex");
    QStringList shown;
    for (table.First(); !table.Eof(); table.Next())
        shown << edit->Text();
    // Only 1 and 2 have lines; NULL, 0 (the empty line), 7 and -1 all show as empty.
    EXPECT_EQ(shown, (QStringList{"Male", "Female", "", "", "", ""}));

    // Texts go into the table as the lines' numbers, an empty one as NULL.
    const struct {
        int id;
        const char* text;
        QVariant stored;
    } writes[] = {{3, "FEMALE", 2}, {5, "male", 1}, {1, "", QVariant()}};
    // Matching ignores case: "FEMALE" stores 2, "male" stores 1, and an empty text stores NULL.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.text);
        ASSERT_TRUE(table.Locate("Id", w.id, {}));
        table.Edit();
        sex->SetText(w.text);
        table.Post();
        // The value is read from the database to check that Post reached the table.
        const QVariant stored = StoredSex(w.id);
        EXPECT_EQ(stored.isNull(), w.stored.isNull());
        if (!w.stored.isNull()) {
            EXPECT_EQ(stored.toInt(), w.stored.toInt());
        }
    }
    table.Locate("Id", 3, {});
    // Carl's row was written last, so returning to Id 3 shows what the edit displays for the value
    // stored there.
    EXPECT_EQ(edit->Text(), "Female");
}

// Instantiates the suite once for each engine.
NUV_INSTANTIATE_ENGINE_SUITE(ListFieldOnEngine);
