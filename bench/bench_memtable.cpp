// The in-memory dataset on a million ten-column rows, each case beside the
// same work on plain C++ rows (a vector of structs, a sorted vector, a hash):
// appending, scanning, locating by key, by prefix and by free text,
// filtering, lookup fields, and the memory a record takes.
#include "bench/support/Comparison.h"
#include "bench/support/Memory.h"
#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/MemTable.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

using namespace nuv;
using namespace bench;

namespace {

// The row count every benchmark here works over, taken from Scaled; it is called again on each
// loop test rather than cached.
int Rows() {
    return Scaled(1'000'000, 100'000);
}

// Size of the language table in BM_LookupFieldOverAllRecords, and the modulus for each row's Code,
// so every Code from 0 to LookupRows() - 1 has a matching language.
int LookupRows() {
    return Scaled(100'000, 10'000);
}

// Column order here is the contract that Row and the PersonRow constructor index by position: Id
// is 0 and Note is 9, so inserting or reordering a column means updating both.
void DefinePeople(TMemTable& t) {
    t.SetName("People");
    t.FieldDefs()->Add("Id", ftInteger);
    t.FieldDefs()->Add("Name", ftString, 40);
    t.FieldDefs()->Add("City", ftString, 30);
    t.FieldDefs()->Add("Age", ftSmallint);
    t.FieldDefs()->Add("Salary", ftFloat);
    t.FieldDefs()->Add("Born", ftDate);
    t.FieldDefs()->Add("Active", ftBoolean);
    t.FieldDefs()->Add("Code", ftInteger);
    t.FieldDefs()->Add("Updated", ftDateTime);
    t.FieldDefs()->Add("Note", ftString, 60);
}

// Row i in column order; a third of the rows have no note.
QVariantList Row(int i) {
    // Every column but Id, Name, City and Note is carved from different bit ranges of this one
    // hash, so values are fixed per row yet vary across rows. Age, for example, is 18 + (h >> 8) %
    // 63, which lies in 18..80, the range that AgeOfRun draws from.
    const quint64 h = Mix(quint64(i));
    return {
        i,
        PersonName(quint64(i)),
        CityName(quint64(i)),
        int(18 + (h >> 8) % 63),
        1000.0 + double((h >> 16) % 800'000) / 100.0,
        QDate(1950, 1, 1).addDays(qint64((h >> 24) % 20'000)),
        ((h >> 40) & 1) != 0,
        int((h >> 41) % quint64(LookupRows())),
        QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64((h >> 20) % 150'000'000)),
        (h >> 50) % 3 == 0 ? QVariant() : QVariant(FreeText(quint64(i), 20, 60))};
}

// The anchor's record: the same columns as typed members.
struct PersonRow {
    // Members follow the column order of DefinePeople, with the same widths where they matter
    // (qint16 for the smallint Age).
    int id;
    QString name;
    QString city;
    qint16 age;
    double salary;
    QDate born;
    bool active;
    int code;
    QDateTime updated;
    QString note;

    // Reads by position from a list built by Row. A missing note is an invalid QVariant, and
    // toString turns it into a null QString, which ReadRow and the note search later tell apart
    // from an empty one.
    explicit PersonRow(const QVariantList& v)
        : id(v[0].toInt()), name(v[1].toString()), city(v[2].toString()), age(qint16(v[3].toInt())),
          salary(v[4].toDouble()), born(v[5].toDate()), active(v[6].toBool()), code(v[7].toInt()),
          updated(v[8].toDateTime()), note(v[9].toString()) {}
};

// Every member as a QVariant, as a dataset's fields answer AsVariant.
void ReadRow(const PersonRow& r) {
    benchmark::DoNotOptimize(QVariant(r.id));
    benchmark::DoNotOptimize(QVariant(r.name));
    benchmark::DoNotOptimize(QVariant(r.city));
    benchmark::DoNotOptimize(QVariant(int(r.age)));
    benchmark::DoNotOptimize(QVariant(r.salary));
    benchmark::DoNotOptimize(QVariant(r.born));
    benchmark::DoNotOptimize(QVariant(r.active));
    benchmark::DoNotOptimize(QVariant(r.code));
    benchmark::DoNotOptimize(QVariant(r.updated));
    // A null note becomes an invalid QVariant, matching what a dataset's Null field answers, so
    // both sides do the same work per row.
    benchmark::DoNotOptimize(r.note.isNull() ? QVariant() : QVariant(r.note));
}

// The same rows twice, made on first use: in a table opened on People and
// as the anchor's vector.
struct SharedPeople {
    TMemTable table;
    std::vector<PersonRow> rows;

    // Each generated row is made once and fed to both the table and the vector, so both sides hold
    // identical data and every comparison reads equal rows.
    SharedPeople() {
        DefinePeople(table);
        table.Open();
        // All appends run between DisableControls and EnableControls, as in BM_Append, so the
        // build measures the same append path the benchmarks time.
        table.DisableControls();
        rows.reserve(size_t(Rows()));
        for (int i = 0; i < Rows(); ++i) {
            const QVariantList row = Row(i);
            table.AppendRecord(row);
            rows.emplace_back(row);
        }
        table.EnableControls();
    }

    static SharedPeople& Get() {
        // Deliberately never deleted: the million rows are built once on first use, shared by
        // every benchmark after it, and left out of static destruction at exit.
        static SharedPeople* people = new SharedPeople; // lives for the run
        return *people;
    }
};

// ---------------------------------------------------------------------------
// Appending and the memory a record takes

void BM_Append(benchmark::State& state) {
    Guarded(state, [&] {
        // A pool of rows used over and over, so both sides time appending
        // rather than making values.
        std::vector<QVariantList> pool;
        // 4096 prebuilt rows are reused by index modulo the pool size. Row 5000, for instance,
        // reuses pool[904], so Row's hashing and string building stay out of both timings.
        for (int i = 0; i < 4096; ++i)
            pool.push_back(Row(i));
        MemoryUse oursBefore, oursAfter, anchorBefore, anchorAfter;
        Compare(state, "append",
                [&](int) {
                    TMemTable t;
                    DefinePeople(t);
                    t.Open();
                    // Measured after Open, so the table's fixed setup is excluded and only the
                    // records' growth counts. Compare may run this lambda several times, and the
                    // values from the last run are the ones reported.
                    oursBefore = MemoryUse::Now();
                    t.DisableControls();
                    for (int i = 0; i < Rows(); ++i)
                        t.AppendRecord(pool[size_t(i) % pool.size()]);
                    t.EnableControls();
                    oursAfter = MemoryUse::Now();
                    return (long long)t.RecordCount();
                },
                {{"vector of structs", [&](int) {
                      // The vector is still alive when anchorAfter is taken, just as t is for
                      // oursAfter, so both differences include the rows they hold.
                      anchorBefore = MemoryUse::Now();
                      std::vector<PersonRow> rows;
                      for (int i = 0; i < Rows(); ++i)
                          rows.emplace_back(pool[size_t(i) % pool.size()]);
                      anchorAfter = MemoryUse::Now();
                      return (long long)rows.size();
                  }}});
        // Scales a difference in MiB to bytes per record, going by the counters' B_per_record
        // names. At a million rows, 200 MiB gives 200 * 1048576 / 1000000, about 210 B per record.
        const double perRecord = 1024.0 * 1024.0 / Rows();
        state.counters["ours_heap_B_per_record"] = (oursAfter.heap - oursBefore.heap) * perRecord;
        state.counters["ours_rss_B_per_record"] =
            (oursAfter.resident - oursBefore.resident) * perRecord;
        state.counters["anchor_heap_B_per_record"] =
            (anchorAfter.heap - anchorBefore.heap) * perRecord;
        state.counters["anchor_rss_B_per_record"] =
            (anchorAfter.resident - anchorBefore.resident) * perRecord;
    });
}
// Three rounds: a million appends on each side take seconds.
BENCHMARK(BM_Append)->Apply(Anchored)->Iterations(3);

// ---------------------------------------------------------------------------
// Scanning

void BM_ScanReadingEveryField(benchmark::State& state) {
    Guarded(state, [&] {
        SharedPeople& people = SharedPeople::Get();
        // The field list is fetched once outside the timed loop, so only the cursor moves and the
        // AsVariant reads are timed.
        const QList<TField*> fields = people.table.Fields()->List();
        Compare(state, "scan reading every field",
                [&](int) {
                    long long rows = 0;
                    for (people.table.First(); !people.table.Eof(); people.table.Next(), ++rows)
                        for (TField* f : fields)
                            benchmark::DoNotOptimize(f->AsVariant());
                    return rows;
                },
                {{"vector of structs", [&](int) {
                      for (const PersonRow& r : people.rows)
                          ReadRow(r);
                      return (long long)people.rows.size();
                  }}});
    });
}
BENCHMARK(BM_ScanReadingEveryField)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Locate

void BM_LocateIdIndexed(benchmark::State& state) {
    Guarded(state, [&] {
        constexpr int kLocates = 1000;
        SharedPeople& people = SharedPeople::Get();
        // The shared table is indexed on Id only for this benchmark and reset at the end, because
        // later benchmarks expect row-id order on the same table.
        people.table.SetIndexFieldNames("Id");
        std::vector<int> ids;
        for (const PersonRow& r : people.rows)
            ids.push_back(r.id);
        std::sort(ids.begin(), ids.end());
        Compare(state, "Locate by indexed id",
                [&](int run) {
                    // Seeding both sides with the run number gives them the same 1000 keys. Ids
                    // are 0..Rows() - 1 and keys fall in that range, so each side should find all
                    // 1000.
                    std::mt19937 random(static_cast<unsigned>(run));
                    std::uniform_int_distribution<int> key(0, Rows() - 1);
                    long long found = 0;
                    for (int i = 0; i < kLocates; ++i)
                        found += people.table.Locate("Id", key(random));
                    return found;
                },
                {{"sorted vector", [&](int run) {
                      std::mt19937 random(static_cast<unsigned>(run));
                      std::uniform_int_distribution<int> key(0, Rows() - 1);
                      long long found = 0;
                      for (int i = 0; i < kLocates; ++i) {
                          const int k = key(random);
                          const auto at = std::lower_bound(ids.begin(), ids.end(), k);
                          found += at != ids.end() && *at == k;
                      }
                      return found;
                  }}});
        // Restores the unindexed order on the shared table. If the lambda throws before here, the
        // index stays set for later benchmarks.
        people.table.SetIndexFieldNames("");
    });
}
BENCHMARK(BM_LocateIdIndexed)->Apply(Anchored);

// Prefixes of names drawn at random, their ASCII letters in the other case.
QStringList NamePrefixes(int letters, int run, int count) {
    // Seeding with the run gives the table and its anchor the same prefixes. Swapping the case
    // means a match has to come from case-insensitive comparison, not from exact equality.
    std::mt19937 random(static_cast<unsigned>(run));
    std::uniform_int_distribution<int> row(0, Rows() - 1);
    QStringList prefixes;
    for (int i = 0; i < count; ++i)
        prefixes << SwapAsciiCase(FirstCharacters(PersonName(quint64(row(random))), letters));
    return prefixes;
}

// Arguments: the prefix's letters, and 1 to search a table sorted by name
// without case (the anchor: a sorted vector of case-folded names), 0 in
// row-id order (the anchor: a loop over the rows).
void BM_LocateNamePrefix(benchmark::State& state) {
    Guarded(state, [&] {
        const int letters = int(state.range(0));
        const bool indexOrder = state.range(1) != 0;
        constexpr int kPerRun = 10;
        SharedPeople& people = SharedPeople::Get();
        std::vector<std::pair<QString, int>> sorted;
        if (indexOrder) {
            // Case-insensitivity is set before the index field, so the Name index is built without
            // case. Both settings are undone after timing, in reverse order.
            people.table.SetIndexCaseInsensitive(true);
            people.table.SetIndexFieldNames("Name");
            for (const PersonRow& r : people.rows)
                sorted.emplace_back(r.name.toCaseFolded(), r.id);
            std::sort(sorted.begin(), sorted.end());
        }
        const std::string title = "Locate name prefix, " + std::to_string(letters) + " letters, " +
                                  (indexOrder ? "index order" : "row-id order");
        Compare(state, title,
                [&](int run) {
                    long long found = 0;
                    for (const QString& prefix : NamePrefixes(letters, run, kPerRun))
                        found +=
                            people.table.Locate("Name", prefix, loPartialKey | loCaseInsensitive);
                    return found;
                },
                {{indexOrder ? "sorted vector" : "loop over rows", [&](int run) {
                      long long found = 0;
                      for (const QString& prefix : NamePrefixes(letters, run, kPerRun)) {
                          if (indexOrder) {
                              const QString folded = prefix.toCaseFolded();
                              const auto at = std::lower_bound(sorted.begin(), sorted.end(),
                                                               std::make_pair(folded, -1));
                              found += at != sorted.end() && at->first.startsWith(folded);
                          } else {
                              // The unindexed anchor stops at the first row whose name starts with
                              // the prefix, as a Locate in row-id order would.
                              found += std::any_of(
                                  people.rows.begin(), people.rows.end(), [&](const PersonRow& r) {
                                      return r.name.startsWith(prefix, Qt::CaseInsensitive);
                                  });
                          }
                      }
                      return found;
                  }}});
        people.table.SetIndexFieldNames("");
        people.table.SetIndexCaseInsensitive(false);
    });
}
BENCHMARK(BM_LocateNamePrefix)
    ->ArgNames({"letters", "index_order"})
    ->ArgsProduct({{1, 2, 3, 6}, {1, 0}})
    ->Apply(Anchored);

// An exact free-text note of a random row, in row-id order: on average half
// the table is compared.
void BM_LocateNoteUnindexed(benchmark::State& state) {
    Guarded(state, [&] {
        constexpr int kLocates = 2;
        SharedPeople& people = SharedPeople::Get();
        auto notes = [&](int run) {
            std::mt19937 random(static_cast<unsigned>(run));
            std::uniform_int_distribution<int> row(0, Rows() - 1);
            QStringList texts;
            // Rows without a note are redrawn until two real notes are picked. Each note exists in
            // the table, so every search succeeds, and on average it scans half the rows before it
            // does.
            while (texts.size() < kLocates) {
                const QString& note = people.rows[size_t(row(random))].note;
                if (!note.isNull()) texts << note;
            }
            return texts;
        };
        Compare(state, "Locate by free-text note, unindexed",
                [&](int run) {
                    long long found = 0;
                    for (const QString& note : notes(run))
                        found += people.table.Locate("Note", note);
                    return found;
                },
                {{"loop over rows", [&](int run) {
                      long long found = 0;
                      for (const QString& note : notes(run))
                          found += std::any_of(people.rows.begin(), people.rows.end(),
                                               [&](const PersonRow& r) { return r.note == note; });
                      return found;
                  }}});
    });
}
BENCHMARK(BM_LocateNoteUnindexed)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Filtering

int AgeOfRun(int run) {
    // Maps a run to an age in 18..80, the same range Row generates, and repeats every 63 runs.
    return 18 + run % 63;
}

// Each run filters by another age, keeping about one record in 63.
void BM_FilterByAge(benchmark::State& state) {
    Guarded(state, [&] {
        SharedPeople& people = SharedPeople::Get();
        // The filter is switched on before timing, so each timed run only swaps the condition and
        // counts the records it keeps.
        people.table.SetFilter("Age = 30");
        people.table.SetFiltered(true);
        Compare(state, "filter Age = n",
                [&](int run) {
                    people.table.SetFilter(QString("Age = %1").arg(AgeOfRun(run)));
                    return (long long)people.table.RecordCount();
                },
                {{"loop over rows", [&](int run) {
                      std::vector<int> kept;
                      const int age = AgeOfRun(run);
                      for (const PersonRow& r : people.rows)
                          if (r.age == age) kept.push_back(r.id);
                      return (long long)kept.size();
                  }}});
        // Filtering is switched off before the filter text is cleared, which hands the shared
        // table back unfiltered to later benchmarks.
        people.table.SetFiltered(false);
        people.table.SetFilter("");
    });
}
BENCHMARK(BM_FilterByAge)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Lookup fields

// People with a lookup field naming their language, beside a hash join.
void BM_LookupFieldOverAllRecords(benchmark::State& state) {
    Guarded(state, [&] {
        // Static so the million-record table with its lookup field is built once, even if this
        // benchmark function is called more than once. The Active check guards that build.
        static TMemTable langs;
        static TMemTable people;
        if (!people.Active()) {
            langs.SetName("Langs");
            langs.FieldDefs()->Add("Id", ftInteger);
            langs.FieldDefs()->Add("Name", ftString, 20);
            // langs is indexed on Id, the lookup key, so each record's lookup can search by key
            // instead of scanning.
            langs.SetIndexFieldNames("Id");
            langs.Open();
            langs.DisableControls();
            for (int i = 0; i < LookupRows(); ++i)
                langs.AppendRecord({i, QString("Lang%1").arg(i)});
            langs.EnableControls();

            DefinePeople(people);
            // A field is created for each defined column, with its defined type and size, so that
            // Code, the lookup's key field, exists next to LangName once the table opens.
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
            // Code is matched against langs.Id and the result is Name. Codes lie in
            // 0..LookupRows() - 1, as do the language ids, so every record resolves to a name and
            // none is Null.
            lang->SetKeyFields("Code");
            lang->SetDataSet(&people);
            people.Open();
            people.DisableControls();
            // Appends the shared rows in column order, so this table holds the same data as the
            // anchor's vector.
            for (const PersonRow& r : SharedPeople::Get().rows)
                people.AppendRecord({r.id, r.name, r.city, int(r.age), r.salary, r.born, r.active,
                                     r.code, r.updated, r.note});
            people.EnableControls();
        }
        // The anchor's hash holds the same id-to-name pairs as langs, so both sides return equal
        // names for each row.
        QHash<int, QString> langNames;
        for (int i = 0; i < LookupRows(); ++i)
            langNames.insert(i, QString("Lang%1").arg(i));
        const std::vector<PersonRow>& rows = SharedPeople::Get().rows;
        TField* lang = people.FieldByName("LangName");
        Compare(state, "lookup field over all records",
                [&](int) {
                    long long rowsRead = 0;
                    for (people.First(); !people.Eof(); people.Next(), ++rowsRead)
                        benchmark::DoNotOptimize(lang->AsVariant());
                    return rowsRead;
                },
                {{"hash join", [&](int) {
                      for (const PersonRow& r : rows)
                          benchmark::DoNotOptimize(QVariant(langNames.value(r.code)));
                      return (long long)rows.size();
                  }}});
    });
}
// Three rounds: a million lookups take seconds.
BENCHMARK(BM_LookupFieldOverAllRecords)->Apply(Anchored)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Initialize may refuse the arguments, in which case the program exits with 1 before running
    // any benchmark. Finish runs only after all benchmarks have completed.
    if (!Initialize(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Finish();
    return 0;
}
