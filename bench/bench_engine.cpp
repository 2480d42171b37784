// The database engine on SQLite with a million nine-column rows: opening a
// table and showing a grid's first rows, Last, a full scan, locating by key
// and by name prefix, and posted edits, each beside the nearest thing Qt SQL
// or the SQLite C API does on the same data.
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

using namespace nuv;

namespace {

constexpr int kPeople = 1'000'000;
constexpr int kLangs = 100'000;
constexpr int kGridRows = 30;
constexpr int kEdits = 10'000;
const char* const kAlias = "BenchEngine";
const char* const kDatabaseName = "BenchEngineDb";
const char* const kAnchorConnection = "BenchEngineAnchor";

double MiB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

double HeapInUse() {
    return double(mallinfo2().uordblks);
}

// ---------------------------------------------------------------------------
// Generated data: every value follows from the row number, so a benchmark can
// name an existing value without keeping a list of them.

quint64 Mix(quint64 x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string NameOf(int id) {
    static const char* const syllables[] = {"ka", "lo", "mi", "ra", "tse", "vin", "dor", "el",
                                            "fa", "gu", "ha", "jo", "ne",  "pi",  "qu",  "sto"};
    quint64 h = Mix(quint64(id));
    std::string name;
    for (int i = 0; i < 3; ++i)
        name += syllables[(h >> (4 * i)) & 15];
    name[0] = char(name[0] - 'a' + 'A');
    return name + std::to_string((h >> 16) % 10'000);
}

class Sqlite {
public:
    explicit Sqlite(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open");
    }
    ~Sqlite() { sqlite3_close(db_); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
        return statement;
    }
    void Done(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) Fail("step");
        sqlite3_reset(statement);
    }
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

void BindText(sqlite3_stmt* statement, int column, const std::string& text) {
    sqlite3_bind_text(statement, column, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

void GenerateDatabase(const std::string& file) {
    static const char* const cities[] = {"Berlin",  "Paris",     "Rome",  "Madrid", "Vienna",
                                         "Prague",  "Lisbon",    "Oslo",  "Dublin", "Warsaw",
                                         "Athens",  "Zurich",    "Lyon",  "Porto",  "Krakow",
                                         "Seville", "Amsterdam", "Milan", "Munich", "Bergen"};
    Sqlite db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(20), "
            "age SMALLINT, salary FLOAT, born DATE, active BOOLEAN, lang INTEGER, "
            "updated TIMESTAMP)");
    db.Exec("CREATE TABLE lang (id INTEGER PRIMARY KEY, name VARCHAR(20))");

    sqlite3_stmt* person = db.Prepare("INSERT INTO people VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate firstBirthday(1950, 1, 1);
    const QDateTime firstUpdate(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int id = 1; id <= kPeople; ++id) {
        quint64 h = Mix(quint64(id) + 0x5151);
        sqlite3_bind_int(person, 1, id);
        BindText(person, 2, NameOf(id));
        BindText(person, 3, cities[h % 20]);
        sqlite3_bind_int(person, 4, int(18 + (h >> 8) % 63));
        sqlite3_bind_double(person, 5, 1000.0 + double((h >> 16) % 800'000) / 100.0);
        BindText(
            person, 6,
            firstBirthday.addDays(qint64((h >> 24) % 20'000)).toString(Qt::ISODate).toStdString());
        sqlite3_bind_int(person, 7, int((h >> 40) & 1));
        sqlite3_bind_int(person, 8, int(1 + (h >> 41) % kLangs));
        BindText(person, 9,
                 firstUpdate.addSecs(qint64((h >> 20) % 150'000'000))
                     .toString("yyyy-MM-dd HH:mm:ss")
                     .toStdString());
        db.Done(person);
    }
    sqlite3_finalize(person);

    sqlite3_stmt* lang = db.Prepare("INSERT INTO lang VALUES (?, ?)");
    for (int id = 1; id <= kLangs; ++id) {
        sqlite3_bind_int(lang, 1, id);
        BindText(lang, 2, "Lang" + std::to_string(id));
        db.Done(lang);
    }
    sqlite3_finalize(lang);
    db.Exec("CREATE INDEX people_name ON people (name COLLATE NOCASE)");
    db.Exec("COMMIT");
}

// The generated folder, its alias and a connected database, made on first use
// and removed at exit.
class EngineData {
public:
    EngineData() {
        if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
        GenerateDatabase(TDatabase::SqliteFileName(folder_.path()).toStdString());
        TSession::SetConfigFolder(folder_.path());
        Session()->SetConfigMode(cmVirtual);
        Session()->AddStandardAlias(kAlias, folder_.path(), "PARADOX");
        database_.SetAliasName(kAlias);
        database_.SetDatabaseName(kDatabaseName);
        database_.Open();
    }
    ~EngineData() {
        database_.Close();
        Session()->DeleteAlias(kAlias);
        QSqlDatabase::removeDatabase(kAnchorConnection);
    }

    QString File() const { return TDatabase::SqliteFileName(folder_.path()); }

    // A connection of Qt SQL's own for the anchors.
    QSqlDatabase Anchor() {
        if (!QSqlDatabase::contains(kAnchorConnection)) {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kAnchorConnection);
            db.setDatabaseName(File());
            if (!db.open()) throw std::runtime_error("anchor connection not opened");
        }
        return QSqlDatabase::database(kAnchorConnection);
    }

    static EngineData& Get() {
        if (!instance_) instance_ = std::make_unique<EngineData>();
        return *instance_;
    }
    static void Release() { instance_.reset(); }

private:
    QTemporaryDir folder_;
    TDatabase database_;
    static inline std::unique_ptr<EngineData> instance_;
};

// The people table on the generated database, with a grid-sized window.
struct PeopleTable {
    TTable table;
    TDataSource source;
    TDataLink link;

    explicit PeopleTable(int bufferCount = 1) {
        EngineData::Get();
        table.SetDatabaseName(kDatabaseName);
        table.SetTableName("people");
        source.SetDataSet(&table);
        link.SetBufferCount(bufferCount);
        link.SetDataSource(&source);
    }
    ~PeopleTable() { link.SetDataSource(nullptr); }
};

// Runs a benchmark body, reporting an engine error as the benchmark's error.
template <typename Body> void Guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Mean seconds of one raw scan, so the other scans can report their ratio.
double rawScanSeconds = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---------------------------------------------------------------------------
// 1. Opening and showing the first rows

// Reads every field of the link's rows, as a grid paints them.
int ReadGridRows(TDataLink& link, const QList<TField*>& fields) {
    int active = link.ActiveRecord();
    int rows = link.RecordCount();
    for (int r = 0; r < rows; ++r) {
        link.SetActiveRecord(r);
        for (TField* f : fields)
            benchmark::DoNotOptimize(f->AsVariant());
    }
    link.SetActiveRecord(active);
    return rows;
}

// Mean seconds of the table model's open and first rows, for the engine's ratio.
double tableModelFirst30Seconds = 0;

void BM_EngineAnchorTableModelFirst30(benchmark::State& state) {
    Guarded(state, [&] {
        QSqlDatabase db = EngineData::Get().Anchor();
        int rows = 0;
        int selected = 0;
        double seconds = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            QSqlTableModel model(nullptr, db);
            model.setTable("people");
            if (!model.select()) throw std::runtime_error("select failed");
            rows = std::min(kGridRows, model.rowCount());
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < model.columnCount(); ++c)
                    benchmark::DoNotOptimize(model.data(model.index(r, c)));
            selected = model.rowCount();
            seconds += Seconds(start);
        }
        tableModelFirst30Seconds = seconds / double(state.iterations());
        state.counters["rows_shown"] = rows;
        state.counters["rows_selected"] = selected;
    });
}
BENCHMARK(BM_EngineAnchorTableModelFirst30)->Unit(benchmark::kMillisecond);

void BM_EngineOpenFirst30(benchmark::State& state) {
    Guarded(state, [&] {
        EngineData::Get();
        int rows = 0;
        double seconds = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            auto people = std::make_unique<PeopleTable>(kGridRows);
            people->table.Open();
            rows = ReadGridRows(people->link, people->table.Fields()->List());
            seconds += Seconds(start);
            state.PauseTiming();
            people.reset();
            state.ResumeTiming();
        }
        state.counters["rows_shown"] = rows;
        if (tableModelFirst30Seconds > 0)
            state.counters["x_table_model"] =
                seconds / double(state.iterations()) / tableModelFirst30Seconds;
    });
}
BENCHMARK(BM_EngineOpenFirst30)->Unit(benchmark::kMillisecond);

void BM_EngineAnchorTableModelLoadAll(benchmark::State& state) {
    Guarded(state, [&] {
        QSqlDatabase db = EngineData::Get().Anchor();
        for (auto _ : state) {
            double before = HeapInUse();
            QSqlTableModel model(nullptr, db);
            model.setTable("people");
            if (!model.select()) throw std::runtime_error("select failed");
            while (model.canFetchMore())
                model.fetchMore();
            state.PauseTiming();
            state.counters["rows"] = model.rowCount();
            state.counters["heap_MiB"] = MiB(HeapInUse() - before);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_EngineAnchorTableModelLoadAll)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// 2. Last

void BM_EngineLast(benchmark::State& state) {
    Guarded(state, [&] {
        PeopleTable people(kGridRows);
        people.table.Open();
        TField* id = people.table.FieldByName("id");
        for (auto _ : state) {
            state.PauseTiming();
            people.table.First();
            state.ResumeTiming();
            people.table.Last();
        }
        state.counters["last_id"] = id->AsVariant().toDouble();
    });
}
BENCHMARK(BM_EngineLast)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// 3. Full forward scan

// Steps SELECT * FROM people, handing every column to read (statement,
// column, storage class); returns the rows.
template <typename ReadColumn> qint64 RawScan(sqlite3_stmt* select, ReadColumn read) {
    qint64 rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        int columns = sqlite3_column_count(select);
        for (int c = 0; c < columns; ++c)
            read(select, c, sqlite3_column_type(select, c));
        ++rows;
    }
    sqlite3_reset(select);
    return rows;
}

void BM_EngineAnchorRawScan(benchmark::State& state) {
    Guarded(state, [&] {
        Sqlite db(EngineData::Get().File().toStdString());
        sqlite3_stmt* select = db.Prepare("SELECT * FROM people");
        qint64 rows = 0;
        double seconds = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            rows = RawScan(select, [](sqlite3_stmt* st, int c, int type) {
                switch (type) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
                    break;
                default:
                    break;
                }
            });
            seconds += Seconds(start);
        }
        sqlite3_finalize(select);
        rawScanSeconds = seconds / double(state.iterations());
        state.counters["rows"] = double(rows);
        state.SetItemsProcessed(state.iterations() * rows);
    });
}
BENCHMARK(BM_EngineAnchorRawScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The raw scan that also makes a QVariant of every value (text as QString):
// the floor for any cursor whose fields answer AsVariant.
void BM_EngineAnchorRawScanToVariants(benchmark::State& state) {
    Guarded(state, [&] {
        Sqlite db(EngineData::Get().File().toStdString());
        sqlite3_stmt* select = db.Prepare("SELECT * FROM people");
        qint64 rows = 0;
        double seconds = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            rows = RawScan(select, [](sqlite3_stmt* st, int c, int type) {
                QVariant v;
                switch (type) {
                case SQLITE_INTEGER:
                    v = qint64(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c));
                    break;
                default:
                    break;
                }
                benchmark::DoNotOptimize(v);
            });
            seconds += Seconds(start);
        }
        sqlite3_finalize(select);
        state.counters["rows"] = double(rows);
        if (rawScanSeconds > 0)
            state.counters["x_raw_api"] = seconds / double(state.iterations()) / rawScanSeconds;
        state.SetItemsProcessed(state.iterations() * rows);
    });
}
BENCHMARK(BM_EngineAnchorRawScanToVariants)->Unit(benchmark::kMillisecond)->Iterations(3);

// What Qt SQL alone costs for the same scan: a forward-only query reading
// every value as a QVariant, the floor for a cursor that reads through it.
void BM_EngineAnchorQtQueryScan(benchmark::State& state) {
    Guarded(state, [&] {
        QSqlDatabase db = EngineData::Get().Anchor();
        qint64 rows = 0;
        double seconds = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec("SELECT * FROM people")) throw std::runtime_error("select failed");
            rows = 0;
            while (query.next()) {
                for (int c = 0; c < 9; ++c)
                    benchmark::DoNotOptimize(query.value(c));
                ++rows;
            }
            seconds += Seconds(start);
        }
        state.counters["rows"] = double(rows);
        if (rawScanSeconds > 0)
            state.counters["x_raw_api"] = seconds / double(state.iterations()) / rawScanSeconds;
        state.SetItemsProcessed(state.iterations() * rows);
    });
}
BENCHMARK(BM_EngineAnchorQtQueryScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineScanReadingEveryField(benchmark::State& state) {
    Guarded(state, [&] {
        EngineData::Get();
        qint64 rows = 0;
        double heapMid = 0;
        double heapEnd = 0;
        double seconds = 0;
        for (auto _ : state) {
            state.PauseTiming();
            double before = HeapInUse();
            auto people = std::make_unique<PeopleTable>();
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            people->table.Open();
            QList<TField*> fields = people->table.Fields()->List();
            people->table.First();
            rows = 0;
            while (!people->table.Eof()) {
                for (TField* f : fields)
                    benchmark::DoNotOptimize(f->AsVariant());
                people->table.Next();
                if (++rows == kPeople / 2) heapMid = HeapInUse() - before;
            }
            seconds = Seconds(start);
            state.PauseTiming();
            heapEnd = HeapInUse() - before;
            people.reset();
            state.ResumeTiming();
        }
        state.counters["rows"] = double(rows);
        state.counters["heap_half_MiB"] = MiB(heapMid);
        state.counters["heap_end_MiB"] = MiB(heapEnd);
        if (rawScanSeconds > 0) state.counters["x_raw_api"] = seconds / rawScanSeconds;
        state.SetItemsProcessed(state.iterations() * rows);
    });
}
BENCHMARK(BM_EngineScanReadingEveryField)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// 4-5. Locate

void BM_EngineLocateId(benchmark::State& state) {
    Guarded(state, [&] {
        PeopleTable people;
        people.table.Open();
        std::mt19937 random(4);
        std::uniform_int_distribution<int> key(1, kPeople);
        qint64 found = 0;
        for (auto _ : state)
            found += people.table.Locate("id", key(random));
        state.counters["found_share"] = double(found) / double(state.iterations());
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_EngineLocateId)->Unit(benchmark::kMicrosecond);

void BM_EngineLocateNamePrefix(benchmark::State& state) {
    Guarded(state, [&] {
        PeopleTable people;
        people.table.Open();
        std::mt19937 random(5);
        std::uniform_int_distribution<int> row(1, kPeople);
        std::uniform_int_distribution<int> length(4, 6);
        qint64 found = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // Upper case, so only a case-insensitive search finds it.
            QString prefix =
                QString::fromStdString(NameOf(row(random)).substr(0, size_t(length(random))))
                    .toUpper();
            state.ResumeTiming();
            found += people.table.Locate("name", prefix, loPartialKey | loCaseInsensitive);
        }
        state.counters["found_share"] = double(found) / double(state.iterations());
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_EngineLocateNamePrefix)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// 6. Posted edits in one transaction

// Locate a random id, Edit, change salary, Post; kEdits times in one
// transaction.
void RunPostedEdits(benchmark::State& state) {
    PeopleTable people;
    people.table.Open();
    TDatabase* db = people.table.Database();
    TField* salary = people.table.FieldByName("salary");
    std::mt19937 random(6);
    std::uniform_int_distribution<int> key(1, kPeople);
    double commitSeconds = 0;
    for (auto _ : state) {
        db->StartTransaction();
        try {
            for (int i = 0; i < kEdits; ++i) {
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
        auto start = std::chrono::steady_clock::now();
        db->Commit();
        commitSeconds = Seconds(start);
    }
    state.counters["commit_ms"] = commitSeconds * 1000;
    state.SetItemsProcessed(state.iterations() * kEdits);
}

// On the data as generated: timestamps are ISO text to the second, as
// SQLite's own datetime() writes them.
void BM_EnginePostedEdits(benchmark::State& state) {
    Guarded(state, [&] { RunPostedEdits(state); });
}
BENCHMARK(BM_EnginePostedEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same after the timestamps are rewritten with milliseconds
// ("2021-03-04 05:06:07.000"), the form the engine itself writes.
void BM_EnginePostedEditsMillisecondTimestamps(benchmark::State& state) {
    Guarded(state, [&] {
        Sqlite db(EngineData::Get().File().toStdString());
        db.Exec("UPDATE people SET updated = updated || '.000' WHERE length(updated) = 19");
        RunPostedEdits(state);
    });
}
BENCHMARK(BM_EnginePostedEditsMillisecondTimestamps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (...) {
        EngineData::Release();
        throw;
    }
    EngineData::Release();
    benchmark::Shutdown();
    return 0;
}
