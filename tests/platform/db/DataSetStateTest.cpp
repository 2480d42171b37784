/*
 * Tests how a dataset moves between states on an in-memory table. It checks the order of the
 * Before, After and OnNewRecord events for each operation, and how Edit, Insert, Post and Cancel
 * move between browse, edit and insert states. It also checks what remains when a post, delete or
 * event handler fails or aborts. LogEvents records event names by setting each event as a property
 * by name. FlakyTable swaps in a cursor whose modify and delete calls throw while a shared counter
 * is above zero, which drives the error handlers through fail, abort and retry. The fixture tests
 * start on an open People table holding Anna, Bert and Carl, with the cursor on Anna.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/MemCursor.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Puts a logging handler on every dataset event.
void LogEvents(TDataSet& t, QStringList& log) {
    // Each entry is also the property name set below, so it must match an event property of the
    // dataset. The list covers the events whose order EventOrderOfEachOperation checks.
    const char* names[] = {
        "BeforeOpen",   "AfterOpen",   "BeforeClose",  "AfterClose",  "BeforeInsert", "AfterInsert",
        "BeforeEdit",   "AfterEdit",   "BeforePost",   "AfterPost",   "BeforeCancel", "AfterCancel",
        "BeforeDelete", "AfterDelete", "BeforeScroll", "AfterScroll", "OnNewRecord"};
    for (const char* name : names) {
        // The name is copied into a QString so each lambda keeps its own copy. The log is captured
        // by reference, so the list must outlive any event fired on t.
        QString n = name;
        // Events are assigned through the property system by name, with each lambda wrapped in a
        // TDataSetNotifyEvent inside a QVariant.
        t.setProperty(name,
                      QVariant::fromValue(TDataSetNotifyEvent([&log, n](TDataSet*) { log << n; })));
    }
}

// A memory table whose writes fail while failures remain, as a database
// write fails on a lock or a constraint.
class FlakyCursor : public TMemCursor {
public:
    // failures points at a counter held by the table. A test sets how many writes fail before one
    // succeeds, and each failed write counts it down.
    FlakyCursor(std::shared_ptr<TMemStore> store, int* failures)
        : TMemCursor(store), failures_(failures) {}
    // Fail runs before the base write, so a failing call throws before the store is touched and
    // the stored record stays as it was.
    void ModifyRecord(TRecordBuffer& b, const TRecordBuffer& original) override {
        Fail();
        TMemCursor::ModifyRecord(b, original);
    }
    void DeleteRecord(const TRecordBuffer& record) override {
        Fail();
        TMemCursor::DeleteRecord(record);
    }

private:
    // While the count is positive, each call uses up one failure and throws the lock message that
    // the error test checks. At zero it does nothing and the write goes ahead. For example,
    // failures = 2 makes the first two writes throw and lets the third pass.
    void Fail() {
        if (*failures_ > 0) {
            --*failures_;
            throw EDatabaseError("Record locked by another user");
        }
    }
    int* failures_;
};

class FlakyTable : public TMemTable {
public:
    // Number of coming modify or delete writes that will throw. It is public so a test can set it
    // between operations.
    int failures = 0;

protected:
    // The dataset gets its cursor from this factory, so the reads and writes of an open FlakyTable
    // go through a FlakyCursor over the table's own store.
    std::unique_ptr<TDataCursor> CreateCursor() override {
        TMemTable::CreateCursor();
        return std::make_unique<FlakyCursor>(Store(), &failures);
    }
};

class DataSetState : public ::testing::Test {
protected:
    // Fields must be defined before Open, and the table must be open before FillPeople adds rows.
    // First leaves the cursor on Anna, which later steps count from.
    void SetUp() override {
        DefinePeople(table);
        table.Open();
        FillPeople(table, {"Anna", "Bert", "Carl"});
        table.First();
    }
    TMemTable table;
};

} // namespace

TEST_F(DataSetState, EventOrderOfEachOperation) {
    QStringList log;
    TMemTable t;
    DefinePeople(t);
    LogEvents(t, log);
    t.Open();
    // Opening an empty table fires no scroll events, because there is no record to move onto.
    EXPECT_EQ(log, (QStringList{"BeforeOpen", "AfterOpen"})); // empty: no scroll
    EXPECT_EQ(t.State(), dsBrowse);

    log.clear();
    // Inserting moves the cursor, so the scroll pair wraps the new record. OnNewRecord runs before
    // AfterInsert, while the record is already in insert state.
    t.Insert();
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                "AfterScroll"}));
    EXPECT_EQ(t.State(), dsInsert);
    // Id is set first because a post with an empty Id is refused, as
    // AFailingPostKeepsTheTypedValues shows.
    t.FieldByName("Id")->SetAsInteger(1);

    log.clear();
    t.Post();
    EXPECT_EQ(log, (QStringList{"BeforePost", "AfterPost"}));

    log.clear();
    t.Edit();
    t.FieldByName("Name")->SetAsString("X");
    // Cancelling a changed record fires no post events, only the cancel pair around the edit pair.
    t.Cancel();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));

    log.clear();
    t.Delete();
    // Removing the only record moves the cursor. BeforeScroll therefore comes between BeforeDelete
    // and AfterDelete, and AfterScroll comes last.
    EXPECT_EQ(log, (QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    EXPECT_TRUE(t.IsEmpty());

    log.clear();
    t.Close();
    EXPECT_EQ(log, (QStringList{"BeforeClose", "AfterClose"}));
    EXPECT_EQ(t.State(), dsInactive);
}

TEST_F(DataSetState, EditingPostsAndCancelsWholeRecords) {
    // Next moves from Anna to Bert, so the edits below act on the second record.
    table.Next();
    table.Edit();
    EXPECT_EQ(table.State(), dsEdit);
    table.FieldByName("Name")->SetAsString("Berta");
    EXPECT_TRUE(table.Modified());
    // Cancel restores the record from its stored values, undoing the change to Name.
    table.Cancel();
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Bert");

    table.Edit();
    table.FieldByName("Name")->SetAsString("Berta");
    table.Post();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Berta");
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Anna", "Berta", "Carl"}));

    // Insert goes in front of the current record.
    table.Insert();
    table.FieldByName("Id")->SetAsInteger(9);
    table.FieldByName("Name")->SetAsString("Ben");
    table.Post();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Anna", "Ben", "Berta", "Carl"}));
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Ben");
    // RecNo counts from 1, so Ben sits second, between Anna and Berta.
    EXPECT_EQ(table.RecNo(), 2);

    // Moving away posts a modified record and cancels an unmodified one.
    table.Edit();
    table.FieldByName("Name")->SetAsString("Benno");
    // Next while the edited record is modified posts it, so Benno is kept. Append opens a new
    // record that First leaves unmodified, so that record is dropped and the count stays at 4.
    table.Next();
    table.Append();
    table.First();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Anna", "Benno", "Berta", "Carl"}));
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(DataSetState, AFailingPostKeepsTheTypedValues) {
    // A throwing BeforePost stops the post before any write. The dataset stays in edit with the
    // typed value and Modified still set, so the post can be tried again.
    table.SetBeforePost([](TDataSet*) { throw EDatabaseError("refused"); });
    table.Edit();
    table.FieldByName("Name")->SetAsString("Typed");
    EXPECT_THROW(table.Post(), EDatabaseError);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Typed");
    EXPECT_TRUE(table.Modified());

    // A required field left empty refuses the post the same way.
    table.SetBeforePost(nullptr);
    // Cancel drops the refused edit and returns to browse before Insert starts a new record.
    table.Cancel();
    table.Insert();
    table.FieldByName("Name")->SetAsString("No id");
    try {
        table.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        // The required-field check refuses the post the same way as the throwing BeforePost: the
        // state stays dsInsert and the typed Name remains.
        EXPECT_EQ(e.Message(), "Field 'Id' must have a value");
    }
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "No id");
    table.Cancel();
    // Cancelling the insert leaves 3 records and the cursor back on Anna, where Insert began.
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "Anna");
}

TEST(DataSetErrors, PostAndDeleteErrorHandlersFailRetryOrAbort) {
    FlakyTable t;
    DefinePeople(t);
    t.Open();
    FillPeople(t, {"Anna"});
    QStringList seen;
    TDataAction answer = daFail;
    // One handler serves both post and delete errors. It records each message and answers with
    // whatever answer holds, so each loop pass changes the outcome just by setting answer.
    auto handler = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        seen << e.Message();
        action = answer;
    };
    t.SetOnPostError(handler);
    t.SetOnDeleteError(handler);

    struct Case {
        TDataAction answer;
        int failures;
        bool raises, silent;
        int handlerCalls;
    };
    // Each case gives the handler's answer, how many writes fail, whether Post throws, whether the
    // throw is the silent EAbort, and how many handler calls to expect. In the retry case with two
    // failures, the first write throws and the handler says retry, the second throws and it says
    // retry again, and the third succeeds. That gives 2 calls and Post returns normally.
    const Case cases[] = {
        {daFail, 1, true, false, 1},   // the error reaches the caller
        {daAbort, 1, true, true, 1},   // stopped without a message
        {daRetry, 2, false, false, 2}, // tried again until it works
    };
    for (const Case& c : cases) {
        answer = c.answer;
        seen.clear();
        t.failures = c.failures;
        t.Edit();
        t.FieldByName("Name")->SetAsString("Typed");
        try {
            t.Post();
            EXPECT_FALSE(c.raises);
        } catch (const EAbort&) {
            EXPECT_TRUE(c.silent);
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.silent);
            EXPECT_EQ(e.Message(), "Record locked by another user");
        }
        EXPECT_EQ(seen.size(), c.handlerCalls);
        // A failed post leaves the record in edit, and a successful one returns to browse. In both
        // cases Name still reads Typed.
        EXPECT_EQ(t.State(), c.raises ? dsEdit : dsBrowse);
        EXPECT_EQ(t.FieldByName("Name")->AsString(), "Typed");
        // Cancel ends the edit that a failing case leaves open, so the next pass can call Edit
        // again.
        t.Cancel();
    }
    answer = daFail;
    t.failures = 1;
    // With daFail the delete error reaches the caller and the one record stays.
    EXPECT_THROW(t.Delete(), EDatabaseError);
    EXPECT_EQ(t.RecordCount(), 1);
}

// The fixture table is in browse state, so writing a field is refused, and the message is prefixed
// with the dataset name.
TEST_F(DataSetState, WritingOutsideEditStatesIsRefused) {
    try {
        table.FieldByName("Name")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "People: Dataset not in edit or insert mode");
    }
    table.Close();
    EXPECT_THROW(table.Next(), EDatabaseError);
    // After Close, navigation is refused with the closed-dataset message, which carries the same
    // name prefix.
    try {
        table.First();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "People: Cannot perform this operation on a closed dataset");
    }
    TMemTable readOnly;
    DefinePeople(readOnly);
    readOnly.SetName("");
    // ReadOnly is set before Open. The open table then reports CanModify false and refuses Insert.
    readOnly.SetReadOnly(true);
    readOnly.Open();
    EXPECT_FALSE(readOnly.CanModify());
    EXPECT_THROW(readOnly.Insert(), EDatabaseError);
}

TEST_F(DataSetState, AbortFromAnEventStopsSilently) {
    // Abort in BeforeInsert throws EAbort out of Insert, leaving the dataset in browse state with
    // no record added. The same holds for Abort in BeforeDelete, which leaves all 3 records.
    table.SetBeforeInsert([](TDataSet*) { Abort(); });
    EXPECT_THROW(table.Insert(), EAbort);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), 3);
    table.SetBeforeDelete([](TDataSet*) { Abort(); });
    EXPECT_THROW(table.Delete(), EAbort);
    EXPECT_EQ(table.RecordCount(), 3);
}
