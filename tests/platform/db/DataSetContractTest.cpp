// Behaviour every dataset keeps whatever holds its records: the same table of
// cases runs on the in-memory table and on a database table (SQLite and
// PostgreSQL), each case once with a window of one row (single-field
// controls only) and once with a window of several rows (a grid).
#include "platform/engine/Table.h"
#include "tests/platform/db/PeopleTable.h"
#include "tests/platform/engine/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

const QStringList Names = {"A", "B", "C", "D", "E"};

QString Name(TDataSet& d) {
    return d.FieldByName("Name")->AsString();
}

void GoTo(TDataSet& d, const QString& name) {
    ASSERT_TRUE(d.Locate("Name", name));
}

QString Cracks(TDataSet& d) {
    return QString("bof %1 eof %2").arg(d.Bof()).arg(d.Eof());
}

// Steps on an open dataset of the records "A".."E" (Id 1..5, in that order),
// with the current record on "A" and spy watching through its own source.
struct ContractCase {
    const char* what;
    std::function<void(TDataSet&, DataLinkSpy&)> steps;
};

const ContractCase ContractCases[] = {
    {"a cancelled append on the last record goes back to it",
     [](TDataSet& d, DataLinkSpy&) {
         d.Last();
         d.Append();
         d.Cancel();
         EXPECT_FALSE(d.IsEmpty());
         EXPECT_EQ(Name(d), "E");
         EXPECT_EQ(d.RecordCount(), 5);
         d.Prior();
         EXPECT_EQ(Name(d), "D");
         d.Next();
         EXPECT_EQ(Name(d), "E");
         d.Next();
         EXPECT_TRUE(d.Eof());
     }},
    {"a cancelled append in the middle goes back to the record it left",
     [](TDataSet& d, DataLinkSpy&) {
         GoTo(d, "C");
         d.Append();
         d.Cancel();
         EXPECT_EQ(Name(d), "C");
         EXPECT_EQ(Cracks(d), "bof 0 eof 0");
         d.Next();
         EXPECT_EQ(Name(d), "D");
     }},
    {"a cancelled insert goes back to the record it was inserted in front of",
     [](TDataSet& d, DataLinkSpy&) {
         for (const char* at : {"A", "C", "E"}) {
             GoTo(d, at);
             d.Insert();
             d.Cancel();
             EXPECT_EQ(Name(d), at);
         }
         d.Prior();
         EXPECT_EQ(Name(d), "D");
     }},
    {"a move that cannot go on still tells the links",
     [](TDataSet& d, DataLinkSpy& spy) {
         d.Last();
         spy.log.clear();
         d.Next();
         EXPECT_EQ(Cracks(d), "bof 0 eof 1");
         EXPECT_EQ(spy.log, (QStringList{"check", "scrolled 0"}));
         d.First();
         d.Next();
         d.Prior();
         EXPECT_EQ(Cracks(d), "bof 0 eof 0");
         spy.log.clear();
         d.Prior();
         EXPECT_EQ(Cracks(d), "bof 1 eof 0");
         EXPECT_EQ(spy.log, (QStringList{"check", "scrolled 0"}));
         EXPECT_EQ(Name(d), "A");
     }},
    {"a record being appended stands at the end, an inserted one where it goes",
     [](TDataSet& d, DataLinkSpy&) {
         GoTo(d, "C");
         d.Append();
         EXPECT_EQ(Cracks(d), "bof 0 eof 1");
         d.Cancel();
         d.Insert();
         EXPECT_EQ(Cracks(d), "bof 0 eof 0");
         d.Cancel();
         d.First();
         d.Insert();
         EXPECT_EQ(Cracks(d), "bof 0 eof 0");
         d.Cancel();
     }},
    {"a new record of an empty dataset is at both ends",
     [](TDataSet& d, DataLinkSpy&) {
         while (!d.IsEmpty())
             d.Delete();
         for (auto add : {&TDataSet::Insert, &TDataSet::Append}) {
             (d.*add)();
             EXPECT_EQ(Cracks(d), "bof 1 eof 1");
             d.Cancel();
             EXPECT_TRUE(d.IsEmpty());
             EXPECT_EQ(Cracks(d), "bof 1 eof 1");
         }
     }},
};

// Runs every case, with a window of one row and of several, each on a
// dataset newly made by open (filled with Names).
void RunContract(const std::function<std::unique_ptr<TDataSet>()>& open) {
    for (const ContractCase& c : ContractCases) {
        for (int window : {1, 4}) {
            SCOPED_TRACE(QString("%1, window of %2").arg(c.what).arg(window).toStdString());
            std::unique_ptr<TDataSet> dataSet = open();
            TDataSource source;
            source.SetDataSet(dataSet.get());
            DataLinkSpy spy;
            spy.SetDataSource(&source);
            spy.SetBufferCount(window);
            dataSet->First();
            ASSERT_EQ(Name(*dataSet), "A");
            c.steps(*dataSet, spy);
        }
    }
}

class DataSetContractOnTables : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE contract (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    }
};

} // namespace

TEST(DataSetContract, OnTheInMemoryTable) {
    RunContract([] {
        auto table = std::make_unique<TMemTable>();
        DefinePeople(*table);
        table->Open();
        FillPeople(*table, Names);
        return table;
    });
}

TEST_P(DataSetContractOnTables, OnADatabaseTable) {
    RunContract([this] {
        Exec("DELETE FROM contract");
        for (int i = 0; i < Names.size(); ++i)
            Exec(QString("INSERT INTO contract (id, name) VALUES (%1, '%2')")
                     .arg(i + 1)
                     .arg(Names[i]));
        auto table = std::make_unique<TTable>();
        table->SetDatabaseName(AliasName);
        table->SetTableName("contract");
        table->SetIndexFieldNames("id");
        table->Open();
        return table;
    });
}

NUV_INSTANTIATE_ENGINE_SUITE(DataSetContractOnTables);
