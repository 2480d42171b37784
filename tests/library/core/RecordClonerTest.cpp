/*
 * Tests CloneRecord, which copies the current row into a newly inserted record of the same data
 * set. The fixture creates a Notes table with an autoincrement key and one column of each tested
 * type, filled with one full row and one mostly null row, and Values reads every copied column so
 * a copy can be compared with its source.
 */
#include "library/core/RecordCloner.h"

#include "library/data/NuvTable.h"
#include "platform/db/BlobField.h"
#include "platform/db/Field.h"
#include "tests/library/support/LibraryDatabase.h"

#include <QDate>

using namespace nuv;
using namespace nuv::test;

namespace {

struct ClonerTest : LibraryDatabase {
    TNuvTable notes;

    void SetUp() override {
        LibraryDatabase::SetUp();
        Exec({"CREATE TABLE Notes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Title VARCHAR(20), "
              "Body TEXT, Picture GRAPHIC, Born DATE, Score FLOAT)"});
        notes.SetDatabaseName(Alias);
        notes.SetTableName("Notes.db");
        notes.Open();
        // The explicit length 11 keeps the bytes after the embedded zero, which would otherwise
        // end the literal.
        Append({"Anna", "Line one\nline two", QByteArray("BM\x00\x01picture", 11),
                QDate(1990, 2, 3), 2.5});
        Append({QVariant(), "no title", QVariant(), QVariant(), QVariant()});
        notes.First();
    }
    // Only non-null values are set, so null entries stay null in the stored row.
    void Append(const QVariantList& values) {
        notes.Append();
        const char* names[] = {"Title", "Body", "Picture", "Born", "Score"};
        for (int i = 0; i < values.size(); ++i)
            if (!values[i].isNull()) notes.FieldByName(names[i])->SetAsVariant(values[i]);
        notes.Post();
    }
    QVariantList Values() {
        QVariantList values;
        for (const char* name : {"Title", "Body", "Born", "Score"})
            values << notes.FieldByName(name)->AsVariant();
        // The blob is compared as raw bytes.
        values << static_cast<TBlobField*>(notes.FieldByName("Picture"))->Bytes();
        return values;
    }
};

} // namespace

TEST_F(ClonerTest, TheCopyCarriesEveryValueButTheAutoIncrementKey) {
    const QVariantList original = Values();
    CloneRecord(&notes);
    EXPECT_EQ(notes.State(), dsInsert);
    EXPECT_TRUE(notes.FieldByName("Id")->IsNull());
    EXPECT_EQ(Values(), original);
    notes.Post();
    // Two rows existed, so the posted copy gets key 3 from the autoincrement.
    EXPECT_EQ(notes.FieldByName("Id")->AsInteger(), 3);
    EXPECT_EQ(Values(), original);
    EXPECT_EQ(notes.RecordCount(), 3);
}

TEST_F(ClonerTest, NullsStayNullAndTheApplicationsNewRecordHandlerRunsAfterTheCopy) {
    notes.Next(); // the row without a title or picture
    int calls = 0;
    notes.SetOnNewRecord([&](TDataSet* d) {
        // Only the first call checks Body, since the plain Insert below calls the handler again
        // with nothing copied.
        if (++calls == 1) {
            EXPECT_EQ(d->FieldByName("Body")->AsString(), "no title"); // copied already
        }
        d->FieldByName("Score")->SetAsFloat(9);
    });
    CloneRecord(&notes);
    EXPECT_TRUE(notes.FieldByName("Title")->IsNull());
    EXPECT_TRUE(notes.FieldByName("Picture")->IsNull());
    // The handler's Score of 9 replaces the copied null, showing it runs after the copy.
    EXPECT_EQ(notes.FieldByName("Score")->AsFloat(), 9.0);
    notes.Cancel();
    notes.Insert(); // the handler is the application's own again
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(notes.FieldByName("Body")->IsNull());
    notes.Cancel();
}

TEST_F(ClonerTest, APendingEditIsPostedFirstAndCopied) {
    notes.Edit();
    notes.FieldByName("Title")->SetAsString("Anne");
    // Cloning during an edit posts it first, so both the copy and the stored row carry Anne.
    CloneRecord(&notes);
    EXPECT_EQ(notes.FieldByName("Title")->AsString(), "Anne");
    notes.Cancel();
    notes.First();
    EXPECT_EQ(notes.FieldByName("Title")->AsString(), "Anne"); // the edit was posted
}
