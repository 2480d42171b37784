// The in-memory dataset on a million nine-column rows: appending, scanning,
// locating, filtering, lookup fields, and the memory a record takes.
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/MemTable.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>

using namespace nuv;

namespace {

constexpr int kRows = 1'000'000;
constexpr int kLookupRows = 100'000;

void DefinePeople(TMemTable& t) {
    t.SetName("People");
    t.FieldDefs()->Add("Id", ftInteger);
    t.FieldDefs()->Add("Name", ftString, 20);
    t.FieldDefs()->Add("City", ftString, 15);
    t.FieldDefs()->Add("Age", ftSmallint);
    t.FieldDefs()->Add("Salary", ftFloat);
    t.FieldDefs()->Add("Born", ftDate);
    t.FieldDefs()->Add("Active", ftBoolean);
    t.FieldDefs()->Add("Code", ftInteger);
    t.FieldDefs()->Add("Updated", ftDateTime);
}

QVariantList Row(int i) {
    static const char* cities[] = {"Berlin", "Paris", "Rome", "Madrid", "Vienna"};
    return {i,
            QString("Name%1").arg(i),
            cities[i % 5],
            i % 100,
            1000.0 + i % 5000,
            QDate(1950, 1, 1).addDays(i % 20000),
            i % 2 == 0,
            (i * 7919) % kLookupRows,
            QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i)};
}

void Fill(TMemTable& t, int rows) {
    t.DisableControls();
    for (int i = 0; i < rows; ++i)
        t.AppendRecord(Row(i));
    t.EnableControls();
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// One table for the read-only benchmarks, built on first use.
TMemTable& SharedPeople() {
    static TMemTable* table = [] {
        auto* t = new TMemTable;
        DefinePeople(*t);
        t->Open();
        Fill(*t, kRows);
        return t;
    }();
    return *table;
}

void BM_Append(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TMemTable t;
        DefinePeople(t);
        t.Open();
        size_t before = HeapInUse();
        state.ResumeTiming();
        Fill(t, kRows);
        state.PauseTiming();
        state.counters["bytes_per_record"] = double(HeapInUse() - before) / kRows;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScanReadingEveryField(benchmark::State& state) {
    TMemTable& t = SharedPeople();
    QList<TField*> fields = t.Fields()->List();
    for (auto _ : state) {
        t.First();
        while (!t.Eof()) {
            for (TField* f : fields)
                benchmark::DoNotOptimize(f->AsVariant());
            t.Next();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScanReadingEveryField)->Unit(benchmark::kMillisecond);

void BM_LocateIndexed(benchmark::State& state) {
    TMemTable& t = SharedPeople();
    t.SetIndexFieldNames("Id");
    std::mt19937 random(1);
    std::uniform_int_distribution<int> key(0, kRows - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Locate("Id", key(random)));
    t.SetIndexFieldNames("");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateIndexed)->Unit(benchmark::kMicrosecond);

void BM_LocateUnindexed(benchmark::State& state) {
    TMemTable& t = SharedPeople();
    std::mt19937 random(2);
    std::uniform_int_distribution<int> key(0, kRows - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Locate("Name", QString("Name%1").arg(key(random))));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateUnindexed)->Unit(benchmark::kMillisecond);

void BM_FilterKeepingOnePercent(benchmark::State& state) {
    TMemTable& t = SharedPeople();
    t.SetFilter("Age = 42");
    qint64 kept = 0;
    for (auto _ : state) {
        t.SetFiltered(true);
        kept = t.RecordCount();
        state.PauseTiming();
        t.SetFiltered(false);
        state.ResumeTiming();
    }
    state.counters["kept"] = double(kept);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FilterKeepingOnePercent)->Unit(benchmark::kMillisecond);

void BM_LookupFieldOverAllRecords(benchmark::State& state) {
    static TMemTable langs;
    static TMemTable people;
    if (!people.Active()) {
        langs.SetName("Langs");
        langs.FieldDefs()->Add("Id", ftInteger);
        langs.FieldDefs()->Add("Name", ftString, 20);
        langs.SetIndexFieldNames("Id");
        langs.Open();
        langs.DisableControls();
        for (int i = 0; i < kLookupRows; ++i)
            langs.AppendRecord({i, QString("Lang%1").arg(i)});
        langs.EnableControls();

        DefinePeople(people);
        people.Open();
        QList<TField*> data;
        people.Close();
        for (int i = 0; i < people.FieldDefs()->Count(); ++i) {
            const TFieldDef& d = people.FieldDefs()->Items(i);
            TField* f = CreateFieldForType(d.DataType, &people);
            f->SetFieldName(d.Name);
            f->SetSize(d.Size);
            f->SetDataSet(&people);
        }
        TField* lang = CreateFieldForType(ftString, &people);
        lang->SetFieldName("LangName");
        lang->SetFieldKind(fkLookup);
        lang->SetSize(20);
        lang->SetLookupDataSet(&langs);
        lang->SetLookupKeyFields("Id");
        lang->SetLookupResultField("Name");
        lang->SetKeyFields("Code");
        lang->SetDataSet(&people);
        people.Open();
        Fill(people, kRows);
    }
    TField* lang = people.FieldByName("LangName");
    for (auto _ : state) {
        people.First();
        while (!people.Eof()) {
            benchmark::DoNotOptimize(lang->AsVariant());
            people.Next();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LookupFieldOverAllRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
