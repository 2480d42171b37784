// Lookup fields that store every looked-up column in the record: a scan of
// a million people with two such fields, in memory and on SQLite, beside the
// same scan without them (and a hand-written hash join, or the SQLite C API
// joining); lookups by the lookup table's primary key alone and as a grid's
// screen shows them, beside the C API doing the same selects; and a count
// proving that reading a stored column again never reads the lookup dataset.
#include "bench/lookup/LookupDatabase.h"
#include "bench/lookup/LookupSample.h"
#include "bench/lookup/LookupTables.h"
#include "bench/lookup/MemoryTables.h"
#include "bench/support/Comparison.h"
#include "bench/support/Figures.h"
#include "bench/support/LibraryMain.h"
#include "bench/support/Program.h"
#include "bench/support/SqliteConnection.h"
#include "platform/db/FieldFactory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <stdexcept>

using namespace nuv;
using namespace bench;

namespace {

// ---------------------------------------------------------------------------
// Scans reading every field of every record; the lookup fields (language
// and profession, "id;name", the name their value) fill their slots from
// LookupCache as each record is read.

// Every member as a QVariant, as a dataset's fields answer AsVariant.
void ReadPerson(const Person& p) {
    benchmark::DoNotOptimize(QVariant(p.id));
    benchmark::DoNotOptimize(QVariant(p.name));
    benchmark::DoNotOptimize(QVariant(p.city));
    benchmark::DoNotOptimize(QVariant(p.lang));
    benchmark::DoNotOptimize(p.prof ? QVariant(p.prof) : QVariant());
    benchmark::DoNotOptimize(QVariant(p.country));
    benchmark::DoNotOptimize(QVariant(p.born));
    benchmark::DoNotOptimize(QVariant(p.salary));
}

void BM_LookupScanInMemory(benchmark::State& state) {
    Guarded(state, [&] {
        MemoryTables m;
        Compare(state, "scan, 2 stored lookup fields, in memory",
                [&](int) { return ScanReadingEveryField(m.people); },
                {{"same scan without lookup fields",
                  [&](int) { return ScanReadingEveryField(m.plainPeople); }},
                 {"hash join over vectors of structs", [&](int) {
                      for (const Person& p : m.rows) {
                          ReadPerson(p);
                          benchmark::DoNotOptimize(QVariant(m.langNames.value(p.lang)));
                          benchmark::DoNotOptimize(p.prof ? QVariant(m.profNames.value(p.prof))
                                                          : QVariant());
                      }
                      return (long long)m.rows.size();
                  }}});
    });
}
BENCHMARK(BM_LookupScanInMemory)->Apply(Anchored);

void BM_LookupScanSqlite(benchmark::State& state) {
    Guarded(state, [&] {
        auto langs = DatabaseTable("lang");
        auto profs = DatabaseTable("prof");
        langs->Open();
        profs->Open();
        auto people = DatabaseTable("people");
        AddColumnFields(*people);
        AddLookupField(*people, "LangName", "lang", *langs, true);
        AddLookupField(*people, "ProfName", "prof", *profs, true);
        people->Open();
        auto plain = DatabaseTable("people");
        plain->Open();
        SqliteConnection raw(LookupDatabase::Get().FileName());
        Compare(state, "scan, 2 stored lookup fields, SQLite",
                [&](int) { return ScanReadingEveryField(*people); },
                {{"same scan without lookup fields",
                  [&](int) { return ScanReadingEveryField(*plain); }},
                 {"raw C API join", [&](int) {
                      Statement join(raw, "SELECT p.*, l.id, l.name, f.id, f.name FROM people p "
                                          "LEFT JOIN lang l ON l.id = p.lang "
                                          "LEFT JOIN prof f ON f.id = p.prof");
                      return StepAll(join, ReadRawColumns);
                  }}});
    });
}
BENCHMARK(BM_LookupScanSqlite)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Without the cache every record read looks its lookup records up by the
// lookup table's primary key.

// A profession id per lookup, drawn from the run's number.
std::vector<int> ProfessionKeys(int run, int count) {
    std::mt19937 random(static_cast<unsigned>(run));
    std::uniform_int_distribution<int> id(1, Professions());
    std::vector<int> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(id(random));
    return keys;
}

// The dataset's step a lookup field takes per record (fields resolved once),
// beside the C API's select of the same row.
void BM_LookupByPrimaryKeySqlite(benchmark::State& state) {
    Guarded(state, [&] {
        constexpr int kLookups = 100;
        auto profs = DatabaseTable("prof");
        profs->Open();
        const QList<TField*> keys = profs->GetFieldList("id");
        const QList<TField*> results = profs->GetFieldList("id;name");
        SqliteConnection raw(LookupDatabase::Get().FileName());
        Statement select(raw, "SELECT id, name FROM prof WHERE id = ?");
        const std::string title =
            "lookup by primary key, " + std::to_string(Professions()) + " professions, SQLite";
        Compare(state, title,
                [&](int run) {
                    long long found = 0;
                    for (int key : ProfessionKeys(run, kLookups)) {
                        const QVariant row = profs->LookupRecord(keys, {key}, results);
                        found += !row.isNull();
                        benchmark::DoNotOptimize(row);
                    }
                    return found;
                },
                {{"raw C API", [&](int run) {
                      long long found = 0;
                      for (int key : ProfessionKeys(run, kLookups)) {
                          sqlite3_bind_int(select, 1, key);
                          found += StepAll(select, ReadRawColumns);
                      }
                      return found;
                  }}});
        if (!state.error_occurred())
            ReportFigure(state, title, "us_per_lookup",
                         state.counters["ours_ms"] * 1000 / state.counters["items"]);
    });
}
BENCHMARK(BM_LookupByPrimaryKeySqlite)->Apply(Anchored);

constexpr int kScreenRows = 40;
// Language, profession and country.
constexpr int kScreenLookups = 3;

// A grid's screen of 40 people with three stored lookup fields, paged down
// (the window moves on by a screen: 40 records read, each looking up three
// records) and painted. Items are record-lookups; the screen without lookup
// fields gives the cost of the rest, so the difference is the lookups' own.
// The C API reads the same rows, then selects each looked-up row by its
// key, as the records are calculated once their page is read.
void BM_LookupGridScreenSqlite(benchmark::State& state) {
    Guarded(state, [&] {
        auto langs = DatabaseTable("lang");
        auto profs = DatabaseTable("prof");
        auto countries = DatabaseTable("country");
        for (TDataSet* lookup : {langs.get(), profs.get(), countries.get()})
            lookup->Open();
        auto people = DatabaseTable("people");
        AddColumnFields(*people);
        AddLookupField(*people, "LangName", "lang", *langs, false);
        AddLookupField(*people, "ProfName", "prof", *profs, false);
        AddLookupField(*people, "CountryName", "country", *countries, false);
        people->Open();
        auto plain = DatabaseTable("people");
        plain->Open();
        Window screen(*people, kScreenRows);
        Window plainScreen(*plain, kScreenRows);
        // The current record at the window's foot, so that each page down
        // reads a whole screen.
        people->MoveBy(kScreenRows - 1);
        plain->MoveBy(kScreenRows - 1);
        auto pageDown = [](TDataSet& dataSet, Window& window) {
            if (dataSet.MoveBy(kScreenRows) < kScreenRows)
                throw std::runtime_error("table too short");
            return ReadWindow(window) * kScreenLookups;
        };

        SqliteConnection raw(LookupDatabase::Get().FileName());
        Statement page(raw, "SELECT * FROM people WHERE id > ? ORDER BY id LIMIT 40");
        Statement lang(raw, "SELECT id, name FROM lang WHERE id = ?");
        Statement prof(raw, "SELECT id, name FROM prof WHERE id = ?");
        Statement country(raw, "SELECT id, name FROM country WHERE id = ?");
        sqlite3_stmt* const lookups[kScreenLookups] = {lang, prof, country};
        int lastId = kScreenRows;

        const std::string title = "grid screen, 40 rows x 3 lookup fields, no cache, SQLite";
        const std::string withoutLookups = "same screen without lookup fields";
        Compare(state, title, [&](int) { return pageDown(*people, screen); },
                {{withoutLookups, [&](int) { return pageDown(*plain, plainScreen); }},
                 {"raw C API", [&](int) {
                      sqlite3_bind_int(page, 1, lastId);
                      std::vector<std::array<int, kScreenLookups>> keys;
                      StepAll(page, [&](sqlite3_stmt* row) {
                          ReadRawColumns(row);
                          lastId = sqlite3_column_int(row, 0);
                          // lang, prof and country; 0 for a Null key (no lookup).
                          keys.push_back({sqlite3_column_int(row, 3), sqlite3_column_int(row, 4),
                                          sqlite3_column_int(row, 5)});
                      });
                      for (const auto& rowKeys : keys) {
                          for (int i = 0; i < kScreenLookups; ++i) {
                              if (rowKeys[size_t(i)] == 0) continue;
                              sqlite3_bind_int(lookups[i], 1, rowKeys[size_t(i)]);
                              StepAll(lookups[i], ReadRawColumns);
                          }
                      }
                      return (long long)keys.size() * kScreenLookups;
                  }}});
        if (state.error_occurred()) return;
        const double ours = state.counters["ours_ms"];
        const double items = state.counters["items"];
        ReportFigure(state, title, "ms_per_screen",
                     ours / (items / (kScreenRows * kScreenLookups)));
        ReportFigure(state, title, "us_per_record_lookup",
                     (ours - state.counters[CounterName(withoutLookups) + "_ms"]) * 1000 / items);
    });
}
BENCHMARK(BM_LookupGridScreenSqlite)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Reading a stored lookup column again reads the record buffer only: a count
// of the lookup dataset's record calculations (each record it reads for a
// lookup is calculated, as it has a calculated field), while every lookup
// column of a record is read many times. Without stored data the same reads
// go to the lookup dataset, which shows that the count sees them.

constexpr int kRereads = 1000;

// Every entry's value and texts, then the field's own, times times.
void ReadEveryLookupColumn(TNuvLookField& field, int times) {
    const int entries = int(field.LookupFieldList().size());
    for (int t = 0; t < times; ++t) {
        for (int i = 0; i < entries; ++i) {
            field.SetCurrentResultIndex(i);
            benchmark::DoNotOptimize(field.AsVariant());
            benchmark::DoNotOptimize(field.AsString());
            benchmark::DoNotOptimize(field.DisplayText());
        }
        field.SetCurrentResultIndex(-1);
        benchmark::DoNotOptimize(field.AsVariant());
        benchmark::DoNotOptimize(field.AsString());
        benchmark::DoNotOptimize(field.DisplayText());
        benchmark::DoNotOptimize(field.Text());
        benchmark::DoNotOptimize(field.IsNull());
    }
}

// A person with a profession, near the middle of the table.
int PersonWithProfession() {
    for (int id = People() / 2;; ++id)
        if (PersonOf(id).prof) return id;
}

void BM_StoredLookupColumnsReadAgain(benchmark::State& state) {
    Guarded(state, [&] {
        auto profs = DatabaseTable("prof");
        AddColumnFields(*profs);
        TField* counted = CreateFieldForType(ftInteger, profs.get());
        counted->SetFieldName("Counted");
        counted->SetFieldKind(fkCalculated);
        counted->SetDataSet(profs.get());
        long long calculations = 0;
        profs->SetOnCalcFields([&](TDataSet*) { ++calculations; });
        profs->Open();
        auto stored = DatabaseTable("people");
        AddColumnFields(*stored);
        TNuvLookField* storedField = AddLookupField(*stored, "ProfName", "prof", *profs, false);
        stored->Open();
        auto unstored = DatabaseTable("people");
        AddColumnFields(*unstored);
        TNuvLookField* unstoredField = AddLookupField(*unstored, "ProfName", "prof", *profs, false);
        unstoredField->SetStoreLookupData(false);
        unstored->Open();

        auto count = [&](auto work) {
            calculations = 0;
            work();
            return calculations;
        };
        const int id = PersonWithProfession();
        long long readingRecord = 0, storedAgain = 0, unstoredAgain = 0;
        for (auto _ : state) {
            readingRecord = count([&] { stored->Locate("id", id); });
            storedAgain = count([&] { ReadEveryLookupColumn(*storedField, kRereads); });
            unstored->Locate("id", id);
            unstoredAgain = count([&] { ReadEveryLookupColumn(*unstoredField, kRereads); });
        }
        if (readingRecord == 0)
            throw std::runtime_error("reading the record calculated no lookup record: the count "
                                     "sees nothing");
        const std::string title = "stored lookup columns read again (1000 times each)";
        ReportFigure(state, title, "lookup_calcs_reading_record", double(readingRecord));
        ReportFigure(state, title, "lookup_calcs_reading_stored_again", double(storedAgain));
        ReportFigure(state, title, "lookup_calcs_reading_unstored_again", double(unstoredAgain));
    });
}
BENCHMARK(BM_StoredLookupColumnsReadAgain)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, LookupDatabase::Release);
}
