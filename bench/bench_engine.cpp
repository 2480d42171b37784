// The database engine on SQLite, each case beside the nearest thing the
// SQLite C API or Qt SQL does on the same data: opening a table and showing
// a grid's first rows, First and Last, full scans of a typed table and of a
// text-heavy one, locating by key and by name prefix, and posted edits.
#include "bench/engine/EngineData.h"
#include "bench/support/Comparison.h"
#include "bench/support/Memory.h"
#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"
#include "platform/db/Field.h"
#include "platform/db/TextOrder.h"
#include "platform/engine/Query.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

using namespace nuv;
using namespace bench;

namespace {

constexpr int kGridRows = 30;

// Reads every field of the link's rows, as a grid paints them.
long long ReadGridRows(TDataLink& link, const QList<TField*>& fields) {
    const int active = link.ActiveRecord();
    const int rows = link.RecordCount();
    for (int r = 0; r < rows; ++r) {
        link.SetActiveRecord(r);
        for (TField* f : fields)
            benchmark::DoNotOptimize(f->AsVariant());
    }
    link.SetActiveRecord(active);
    return rows;
}

// Opens a table and reads every field of every record as its value (text
// as QString); when asked, samples the memory at record halfwayRow.
long long ScanTable(const QString& name, MemoryUse* halfway = nullptr, long long halfwayRow = 0) {
    LinkedTable t(name);
    t.table.Open();
    const QList<TField*> fields = t.table.Fields()->List();
    long long rows = 0;
    for (t.table.First(); !t.table.Eof(); t.table.Next()) {
        for (TField* f : fields)
            benchmark::DoNotOptimize(f->AsVariant());
        if (++rows == halfwayRow && halfway) *halfway = MemoryUse::Now();
    }
    return rows;
}

Anchor RawScan(SqliteConnection& db, const char* sql) {
    return {"raw C API", [&db, sql](int) {
                Statement select(db, sql);
                return StepAll(select, ReadRawColumns);
            }};
}

Anchor RawScanToVariants(SqliteConnection& db, const char* sql) {
    return {"raw C API to QVariant", [&db, sql](int) {
                Statement select(db, sql);
                return StepAll(select, ReadColumnsAsVariants);
            }};
}

// ---------------------------------------------------------------------------
// Opening a table and showing a grid's first rows

void BM_EngineOpenFirst30(benchmark::State& state) {
    Guarded(state, [&] {
        SqliteConnection raw(EngineData::Get().FileName());
        QSqlDatabase qt = EngineData::Get().QtConnection();
        Compare(state, "open people, read a grid's first 30 rows",
                [](int) {
                    LinkedTable people("people", kGridRows);
                    people.table.Open();
                    return ReadGridRows(people.link, people.table.Fields()->List());
                },
                {{"QSqlTableModel",
                  [&qt](int) {
                      QSqlTableModel model(nullptr, qt);
                      model.setTable("people");
                      if (!model.select()) throw std::runtime_error("select failed");
                      const int rows = std::min(kGridRows, model.rowCount());
                      for (int r = 0; r < rows; ++r)
                          for (int c = 0; c < model.columnCount(); ++c)
                              benchmark::DoNotOptimize(model.data(model.index(r, c)));
                      return (long long)rows;
                  }},
                 {"raw C API", [&raw](int) {
                      Statement select(raw, "SELECT * FROM people ORDER BY rowid LIMIT 30");
                      return StepAll(select, ReadRawColumns);
                  }}});
    });
}
BENCHMARK(BM_EngineOpenFirst30)->Apply(Anchored);

// ---------------------------------------------------------------------------
// First and Last with a grid's window

void BM_EngineFirstLast(benchmark::State& state) {
    Guarded(state, [&] {
        LinkedTable people("people", kGridRows);
        people.table.Open();
        SqliteConnection raw(EngineData::Get().FileName());
        Statement first(raw, "SELECT * FROM people ORDER BY rowid LIMIT 30");
        Statement last(raw, "SELECT * FROM people ORDER BY rowid DESC LIMIT 30");
        Compare(state, "First then Last, 30-row window",
                [&](int) {
                    people.table.First();
                    people.table.Last();
                    return 1ll;
                },
                {{"raw C API", [&](int) {
                      StepAll(first, ReadRawColumns);
                      StepAll(last, ReadRawColumns);
                      return 1ll;
                  }}});
    });
}
BENCHMARK(BM_EngineFirstLast)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Full scans

// The typed table beside the C API, the C API making QVariants, a
// forward-only QSqlQuery, and QSqlTableModel holding every row.
void BM_EngineScanPeople(benchmark::State& state) {
    Guarded(state, [&] {
        SqliteConnection raw(EngineData::Get().FileName());
        QSqlDatabase qt = EngineData::Get().QtConnection();
        const char* const sql = "SELECT * FROM people";
        MemoryUse start, halfway;
        Compare(state, "full scan, people",
                [&](int) {
                    start = MemoryUse::Now();
                    return ScanTable("people", &halfway, EngineData::People() / 2);
                },
                {RawScan(raw, sql),
                 RawScanToVariants(raw, sql),
                 {"QSqlQuery forward-only",
                  [&qt, sql](int) {
                      QSqlQuery query(qt);
                      query.setForwardOnly(true);
                      if (!query.exec(sql)) throw std::runtime_error("select failed");
                      const int columns = query.record().count();
                      long long rows = 0;
                      for (; query.next(); ++rows)
                          for (int c = 0; c < columns; ++c)
                              benchmark::DoNotOptimize(query.value(c));
                      return rows;
                  }},
                 {"QSqlTableModel holding all", [&qt](int) {
                      QSqlTableModel model(nullptr, qt);
                      model.setTable("people");
                      if (!model.select()) throw std::runtime_error("select failed");
                      while (model.canFetchMore())
                          model.fetchMore();
                      for (int r = 0; r < model.rowCount(); ++r)
                          for (int c = 0; c < model.columnCount(); ++c)
                              benchmark::DoNotOptimize(model.data(model.index(r, c)));
                      return (long long)model.rowCount();
                  }}});
        // Our scan's memory halfway through its last run: it reads on demand.
        state.counters["ours_half_heap_MiB"] = halfway.heap - start.heap;
        state.counters["ours_half_rss_MiB"] = halfway.resident - start.resident;
    });
}
// Three rounds: holding a million rows in the table model takes seconds.
BENCHMARK(BM_EngineScanPeople)->Apply(Anchored)->Iterations(3);

// Several VARCHAR columns of mixed-script text and a memo body, read as
// values, beside the C API stepping the same rows and reading the same
// columns.
void BM_EngineScanTextHeavy(benchmark::State& state) {
    Guarded(state, [&] {
        SqliteConnection raw(EngineData::Get().FileName());
        const char* const sql = "SELECT * FROM notes";
        Compare(state, "full scan, text-heavy notes", [](int) { return ScanTable("notes"); },
                {RawScan(raw, sql), RawScanToVariants(raw, sql)});
    });
}
BENCHMARK(BM_EngineScanTextHeavy)->Apply(Anchored);

// ---------------------------------------------------------------------------
// Locate

constexpr int kLocatesPerRun = 100;

void BM_EngineLocateId(benchmark::State& state) {
    Guarded(state, [&] {
        LinkedTable people("people");
        people.table.Open();
        SqliteConnection raw(EngineData::Get().FileName());
        Statement select(raw, "SELECT * FROM people WHERE id = ?");
        Compare(state, "Locate by id",
                [&](int run) {
                    std::mt19937 random(static_cast<unsigned>(run));
                    std::uniform_int_distribution<int> key(1, EngineData::People());
                    long long found = 0;
                    for (int i = 0; i < kLocatesPerRun; ++i)
                        found += people.table.Locate("id", key(random));
                    return found;
                },
                {{"raw C API", [&](int run) {
                      std::mt19937 random(static_cast<unsigned>(run));
                      std::uniform_int_distribution<int> key(1, EngineData::People());
                      long long found = 0;
                      for (int i = 0; i < kLocatesPerRun; ++i) {
                          sqlite3_bind_int(select, 1, key(random));
                          found += StepAll(select, ReadRawColumns);
                      }
                      return found;
                  }}});
    });
}
BENCHMARK(BM_EngineLocateId)->Apply(Anchored);

constexpr int kPrefixesPerRun = 10;

// Prefixes of names drawn at random, with their ASCII letters in the other
// case, so that only a search without case finds them.
QStringList NamePrefixes(int letters, int run, int count) {
    std::mt19937 random(static_cast<unsigned>(run));
    std::uniform_int_distribution<int> id(1, EngineData::People());
    QStringList prefixes;
    for (int i = 0; i < count; ++i)
        prefixes << SwapAsciiCase(FirstCharacters(EngineData::NameOf(id(random)), letters));
    return prefixes;
}

// The raw C API's indexed prefix search, the first match in the index's
// order or in row-id order (which sorts the index's matches).
Anchor RawPrefixLocate(SqliteConnection& raw, bool indexOrder, int letters) {
    auto select = std::make_shared<Statement>(
        raw, indexOrder ? "SELECT * FROM people WHERE name >= ?1 COLLATE NOCASE AND "
                          "name < ?2 COLLATE NOCASE ORDER BY name COLLATE NOCASE, "
                          "rowid LIMIT 1"
                        : "SELECT * FROM people WHERE name >= ?1 COLLATE NOCASE AND "
                          "name < ?2 COLLATE NOCASE ORDER BY rowid LIMIT 1");
    return {"raw C API", [select, letters](int run) {
                long long found = 0;
                for (const QString& prefix : NamePrefixes(letters, run, kPrefixesPerRun)) {
                    BindText(*select, 1, prefix.toStdString());
                    BindText(*select, 2, (prefix + HighestTextCharacter()).toStdString());
                    found += StepAll(*select, ReadRawColumns);
                }
                return found;
            }};
}

Run LocatePrefixes(TDataSet& dataSet, int letters) {
    return [&dataSet, letters](int run) {
        long long found = 0;
        for (const QString& prefix : NamePrefixes(letters, run, kPrefixesPerRun))
            found += dataSet.Locate("name", prefix, loPartialKey | loCaseInsensitive);
        return found;
    };
}

std::string PrefixTitle(const char* what, int letters, bool indexOrder) {
    return std::string("Locate name prefix in a ") + what + ", " + std::to_string(letters) +
           " letters, " + (indexOrder ? "index order" : "row-id order");
}

// Arguments: the prefix's letters, and 1 to search in the order of the
// case-insensitive name index, 0 in row-id order.
void BM_EngineLocateNamePrefix(benchmark::State& state) {
    Guarded(state, [&] {
        const int letters = int(state.range(0));
        const bool indexOrder = state.range(1) != 0;
        LinkedTable people("people");
        if (indexOrder) people.table.SetIndexName("people_name");
        people.table.Open();
        SqliteConnection raw(EngineData::Get().FileName());
        Compare(state, PrefixTitle("table", letters, indexOrder),
                LocatePrefixes(people.table, letters), {RawPrefixLocate(raw, indexOrder, letters)});
    });
}
BENCHMARK(BM_EngineLocateNamePrefix)
    ->ArgNames({"letters", "index_order"})
    ->ArgsProduct({{1, 2, 3, 6}, {1, 0}})
    ->Apply(Anchored);

// The same on a query of the list's columns, in the order of the index or
// of the row identity by its ORDER BY (without one, SQLite reads these two
// columns from the name index). A query's rows are read forward and kept, so
// a search reads the result as far as its first match once.
void BM_EngineQueryLocateNamePrefix(benchmark::State& state) {
    Guarded(state, [&] {
        const int letters = int(state.range(0));
        const bool indexOrder = state.range(1) != 0;
        EngineData::Get();
        TQuery query;
        query.SetDatabaseName(EngineData::kDatabaseName);
        query.SQL()->SetText(indexOrder ? "SELECT id, name FROM people ORDER BY name COLLATE NOCASE"
                                        : "SELECT id, name FROM people ORDER BY id");
        query.Open();
        SqliteConnection raw(EngineData::Get().FileName());
        Compare(state, PrefixTitle("query", letters, indexOrder), LocatePrefixes(query, letters),
                {RawPrefixLocate(raw, indexOrder, letters)});
        state.counters["rows_read"] = double(query.FetchedRecords());
    });
}
BENCHMARK(BM_EngineQueryLocateNamePrefix)
    ->ArgNames({"letters", "index_order"})
    ->ArgsProduct({{1, 2, 3, 6}, {1, 0}})
    ->Apply(Anchored);

// ---------------------------------------------------------------------------
// Filtered by a name prefix

constexpr int kListRows = 7;

// Opening the table in the name index's order, filtered by a trailing
// wildcard (argument 0) or by the range up to the highest character (1), and
// reading its first rows, as a lookup list limited to the typed text does;
// beside the C API's indexed select of the same rows.
void BM_EngineOpenFilteredByPrefix(benchmark::State& state) {
    Guarded(state, [&] {
        const int letters = int(state.range(0));
        const bool range = state.range(1) != 0;
        LinkedTable people("people");
        people.table.SetIndexName("people_name");
        SqliteConnection raw(EngineData::Get().FileName());
        Statement select(raw, "SELECT * FROM people WHERE name >= ?1 AND name < ?2 AND "
                              "name >= lower(?1) COLLATE NOCASE AND name < ?3 COLLATE NOCASE "
                              "ORDER BY name COLLATE NOCASE, rowid LIMIT 7");
        auto prefixes = [letters](int run) {
            std::mt19937 random(static_cast<unsigned>(run));
            std::uniform_int_distribution<int> id(1, EngineData::People());
            QStringList list;
            for (int i = 0; i < kPrefixesPerRun; ++i)
                list << FirstCharacters(EngineData::NameOf(id(random)), letters);
            return list;
        };
        const std::string title = std::string("open filtered by ") +
                                  (range ? "range" : "'prefix*'") + ", " + std::to_string(letters) +
                                  " letters, read 7 rows";
        Compare(state, title,
                [&](int run) {
                    long long rows = 0;
                    for (const QString& prefix : prefixes(run)) {
                        QString quoted = prefix;
                        quoted.replace("'", "''");
                        people.table.SetFilter(range ? "name >= '" + quoted + "' and name <= '" +
                                                           quoted + HighestTextCharacter() + "'"
                                                     : "name = '" + quoted + "*'");
                        people.table.SetFiltered(true);
                        people.table.Open();
                        for (int r = 0; r < kListRows && !people.table.Eof(); ++r) {
                            for (TField* f : people.table.Fields()->List())
                                benchmark::DoNotOptimize(f->AsVariant());
                            ++rows;
                            people.table.Next();
                        }
                        people.table.Close();
                    }
                    return rows;
                },
                {{"raw C API", [&](int run) {
                      long long rows = 0;
                      for (const QString& prefix : prefixes(run)) {
                          const QString lower = prefix.toLower();
                          BindText(select, 1, prefix.toStdString());
                          BindText(select, 2, (prefix + HighestTextCharacter()).toStdString());
                          BindText(select, 3, (lower + HighestTextCharacter()).toStdString());
                          rows += StepAll(select, ReadRawColumns);
                      }
                      return rows;
                  }}});
    });
}
BENCHMARK(BM_EngineOpenFilteredByPrefix)
    ->ArgNames({"letters", "range"})
    ->ArgsProduct({{1, 2, 3, 6}, {0, 1}})
    ->Apply(Anchored);

// ---------------------------------------------------------------------------
// Posted edits

constexpr int kEditsPerTransaction = 500;

// Per run, in one transaction: locate a random id, Edit, raise the salary,
// Post; beside the C API reading the row and updating it by id with the
// same durability (WAL, synchronous commits).
void ComparePostedEdits(benchmark::State& state, const std::string& title) {
    LinkedTable people("people");
    people.table.Open();
    TDatabase* db = people.table.Database();
    TField* salary = people.table.FieldByName("salary");
    SqliteConnection raw(EngineData::Get().FileName());
    raw.Exec("PRAGMA synchronous = FULL");
    Statement select(raw, "SELECT * FROM people WHERE id = ?");
    Statement update(raw, "UPDATE people SET salary = salary + 1 WHERE id = ?");
    Compare(state, title,
            [&](int run) {
                std::mt19937 random(static_cast<unsigned>(run));
                std::uniform_int_distribution<int> key(1, EngineData::People());
                db->StartTransaction();
                try {
                    for (int i = 0; i < kEditsPerTransaction; ++i) {
                        if (!people.table.Locate("id", key(random)))
                            throw std::runtime_error("record to edit not found");
                        people.table.Edit();
                        salary->SetAsFloat(salary->AsFloat() + 1.0);
                        people.table.Post();
                    }
                } catch (...) {
                    people.table.Cancel();
                    db->Rollback();
                    throw;
                }
                db->Commit();
                return (long long)kEditsPerTransaction;
            },
            {{"raw C API", [&](int run) {
                  std::mt19937 random(static_cast<unsigned>(run));
                  std::uniform_int_distribution<int> key(1, EngineData::People());
                  raw.Exec("BEGIN IMMEDIATE");
                  for (int i = 0; i < kEditsPerTransaction; ++i) {
                      const int id = key(random);
                      sqlite3_bind_int(select, 1, id);
                      if (StepAll(select, ReadRawColumns) != 1)
                          raw.Fail("record to edit not found");
                      sqlite3_bind_int(update, 1, id);
                      raw.Done(update);
                  }
                  raw.Exec("COMMIT");
                  return (long long)kEditsPerTransaction;
              }}});
}

// On the data as generated: timestamps are ISO text to the second, as
// SQLite's own datetime() writes them.
void BM_EnginePostedEdits(benchmark::State& state) {
    Guarded(state, [&] { ComparePostedEdits(state, "posted edits, one transaction per run"); });
}
BENCHMARK(BM_EnginePostedEdits)->Apply(Anchored);

// The same after the timestamps are rewritten with milliseconds
// ("2021-03-04 05:06:07.000"), the form the engine itself writes.
void BM_EnginePostedEditsMillisecondTimestamps(benchmark::State& state) {
    Guarded(state, [&] {
        {
            SqliteConnection db(EngineData::Get().FileName());
            db.Exec("UPDATE people SET updated = updated || '.000' WHERE length(updated) = 19");
        }
        ComparePostedEdits(state, "posted edits, millisecond timestamps");
    });
}
BENCHMARK(BM_EnginePostedEditsMillisecondTimestamps)->Apply(Anchored);

} // namespace

int main(int argc, char** argv) {
    if (!Initialize(argc, argv)) return 1;
    QCoreApplication app(argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (...) {
        EngineData::Release();
        throw;
    }
    EngineData::Release();
    Finish();
    return 0;
}
