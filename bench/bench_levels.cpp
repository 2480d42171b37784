// Lookup levels and trees as the user meets them, on SQLite over 100,000
// places: the list dropped down at the upper level (1,000 regions), a region
// chosen and Enter, which shows that region's places (the engine's indexed
// condition region = N) and paints them; and the tree's roots dropped down,
// a root chosen and Enter, which shows its children (up = N). Beside each,
// the SQLite C API running the same indexed queries for the rows shown.
#include "bench/levels/LevelsDatabase.h"
#include "bench/support/Comparison.h"
#include "bench/support/LibraryMain.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"
#include "library/data/NuvTable.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace nuv;
using namespace bench;

namespace {

// A shown form with a lookup combo in list-source mode over the places
// ("id;name", searching the name), its key a place of no region's start.
struct LevelsCombo {
    TForm form;
    TNuvTable places, regions;
    TDataSource source;
    TNuvDBLookupCombo* combo;

    LevelsCombo() {
        LevelsDatabase::Get();
        for (TNuvTable* table : {&places, &regions}) {
            table->SetDatabaseName(LevelsDatabase::kDatabaseName);
            table->SetTableName(table == &places ? "places" : "regions");
            table->Open();
        }
        source.SetDataSet(&places);
        form.SetBounds(0, 0, 400, 300);
        combo = new TNuvDBLookupCombo(&form, &form);
        combo->SetBounds(10, 10, 300, 21);
        combo->SetKeyField("id");
        combo->SetListField("id;name");
        combo->SetListFieldIndex(1);
        combo->SetListSource(&source);
        combo->SetKeyValue(LevelsDatabase::kPlaces / 2 + 7);
        form.Show();
        QCoreApplication::processEvents();
    }
    ~LevelsCombo() { combo->CloseUp(false); }

    void Paint() {
        benchmark::DoNotOptimize(combo->grab());
        if (combo->ListVisible()) benchmark::DoNotOptimize(combo->DataList()->grab());
    }
    void Enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(combo, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(combo, &release);
    }
    // Drops the list down, highlights key there, accepts it and paints
    // what the step shows; then closes without choosing.
    void Step(int key) {
        combo->DropDown();
        combo->NuvDataList()->SetKeyValue(key);
        Enter();
        Paint();
        if (!combo->ListVisible() || combo->HeadLines()->Count() != 1)
            throw std::runtime_error("the step did not stay open on the chosen record");
        combo->CloseUp(false);
    }
};

int Chosen(int run) {
    return 1 + int(Mix(quint64(run) + 11) % LevelsDatabase::kRegions);
}

// The upper level's rows around the chosen key, then the first rows of the
// next list, by the raw API.
Run RawStep(SqliteConnection& raw, const char* upper, const char* lower) {
    auto above = std::make_shared<Statement>(raw, upper);
    auto below = std::make_shared<Statement>(raw, lower);
    return [above, below](int run) {
        const int key = Chosen(run);
        sqlite3_bind_int(*above, 1, key);
        StepAll(*above, ReadRawColumns);
        sqlite3_bind_int(*below, 1, key);
        if (StepAll(*below, ReadRawColumns) == 0) throw std::runtime_error("no rows below");
        return 1LL;
    };
}

void BM_LevelStep(benchmark::State& state) {
    Guarded(state, [&] {
        LevelsCombo c;
        c.combo->SetLookupFilterField("region");
        auto* level = static_cast<TNuvLookupLevelItem*>(c.combo->LookupLevels()->Add());
        level->SetDataSet(&c.regions);
        level->SetKeyField("id");
        level->SetResultFields("id;name");
        SqliteConnection raw(LevelsDatabase::Get().FileName());
        Compare(state,
                "level step: a region of 1000 chosen, its places of " +
                    std::to_string(LevelsDatabase::kPlaces) + " shown, painted",
                [&](int run) {
                    c.Step(Chosen(run));
                    return 1LL;
                },
                {{"SQLite C API, the regions and the region's places, 7 rows each",
                  RawStep(raw, "SELECT id, name FROM regions WHERE id >= ?1 ORDER BY id LIMIT 7",
                          "SELECT id, name FROM places WHERE region = ?1 ORDER BY id LIMIT 7")}});
    });
}
BENCHMARK(BM_LevelStep)->Apply(Anchored);

void BM_TreeStep(benchmark::State& state) {
    Guarded(state, [&] {
        LevelsCombo c;
        c.combo->SetLookupLevelUp("up");
        c.combo->SetLookupLevelDown("down");
        SqliteConnection raw(LevelsDatabase::Get().FileName());
        Compare(state,
                "tree step: a root of 1000 chosen, its children of " +
                    std::to_string(LevelsDatabase::kPlaces) + " shown, painted",
                [&](int run) {
                    c.Step(Chosen(run));
                    return 1LL;
                },
                {{"SQLite C API, the roots and the root's children, 7 rows each",
                  RawStep(raw,
                          "SELECT id, name, down FROM places WHERE up IS NULL AND id >= ?1 "
                          "ORDER BY id LIMIT 7",
                          "SELECT id, name, down FROM places WHERE up = ?1 ORDER BY id LIMIT 7")}});
    });
}
BENCHMARK(BM_TreeStep)->Apply(Anchored);

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, LevelsDatabase::Release);
}
