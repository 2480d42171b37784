// The lookup combo as the user meets it, on SQLite: dropping the list down
// over a table of a million names beside the same over a thousand, and
// typing into the open list (each keystroke locates the first match, moves
// the list's window of rows and repaints list and combo) beside the SQLite C
// API running the same indexed prefix queries, with the list dataset in the
// search column's index order and in row-id order, unlimited and limited to
// the matches by a filter.
#include "bench/combo/ComboDatabase.h"
#include "bench/support/Comparison.h"
#include "bench/support/LibraryMain.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/db/DataSource.h"
#include "platform/db/TextOrder.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

using namespace nuv;
using namespace bench;

namespace {

// A shown form with a lookup combo in list-source mode ("id;name", searching
// the name) over one of the tables.
struct ComboOnTable {
    TForm form;
    TNuvTable table;
    TDataSource source;
    TNuvDBLookupCombo* combo;

    ComboOnTable(const QString& tableName, bool indexOrder, TNuvSearchLimitList limit) {
        ComboDatabase::Get();
        table.SetDatabaseName(ComboDatabase::kDatabaseName);
        table.SetTableName(tableName);
        if (indexOrder) table.SetIndexName(tableName + "_name");
        table.Open();
        source.SetDataSet(&table);
        form.SetBounds(0, 0, 400, 300);
        combo = new TNuvDBLookupCombo(&form, &form);
        combo->SetBounds(10, 10, 300, 21);
        combo->SetKeyField("id");
        combo->SetListField("id;name");
        combo->SetListFieldIndex(1);
        combo->SetListSource(&source);
        combo->SetSearchLimitList(limit);
        form.Show();
        QCoreApplication::processEvents();
    }
    ~ComboOnTable() { combo->CloseUp(false); }

    // Paints the combo and its list now, as the screen would.
    void Paint() {
        benchmark::DoNotOptimize(combo->grab());
        if (combo->ListVisible()) benchmark::DoNotOptimize(combo->DataList()->grab());
    }
    void Type(QChar c) {
        QKeyEvent press(QEvent::KeyPress, c == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo, &release);
        Paint();
    }
};

int RowOf(int run, int rows) {
    return 1 + int(Mix(quint64(run) + 7) % quint64(rows));
}

// Opening: the key of another row each run, the list dropped down, both
// painted, and closed again.
void BM_DropDown(benchmark::State& state) {
    Guarded(state, [&] {
        ComboOnTable big("names", true, slNone);
        ComboOnTable small("names_small", true, slNone);
        auto open = [](ComboOnTable& c, int rows) {
            return [&c, rows](int run) {
                c.combo->SetKeyValue(RowOf(run, rows));
                c.combo->DropDown();
                c.Paint();
                c.combo->CloseUp(false);
                return 1LL;
            };
        };
        Compare(state,
                "drop-down of the lookup combo over " + std::to_string(ComboDatabase::Rows()) +
                    " names, painted",
                open(big, ComboDatabase::Rows()),
                {{"the same over 1000 names", open(small, ComboDatabase::kSmallRows)}});
    });
}
BENCHMARK(BM_DropDown)->Apply(Anchored);

// The prefix of a name some row has, so that every typed letter is taken.
QString PrefixOf(int run, int letters) {
    return FirstCharacters(ComboDatabase::NameOf(RowOf(run, ComboDatabase::Rows())), letters);
}

// Typing a prefix of n letters into the open list and taking it back with
// Backspace: 2n keystrokes, each searched and painted.
void BM_SearchKeystrokes(benchmark::State& state) {
    const bool indexOrder = state.range(0) != 0;
    const int letters = int(state.range(1));
    const auto limit = TNuvSearchLimitList(state.range(2));
    Guarded(state, [&] {
        ComboOnTable c("names", indexOrder, limit);
        c.combo->SetKeyValue(RowOf(0, ComboDatabase::Rows()));
        c.combo->DropDown();
        SqliteConnection raw(ComboDatabase::Get().FileName());
        // The first name in the index that starts with the text, and the
        // list's rows from there; by id when the text is empty again.
        Statement byPrefix(raw, "SELECT id, name FROM names WHERE name >= ?1 COLLATE NOCASE "
                                "AND name < ?2 COLLATE NOCASE ORDER BY name COLLATE NOCASE "
                                "LIMIT 7");
        Statement byId(raw, "SELECT id, name FROM names WHERE id >= ?1 ORDER BY id LIMIT 7");
        const QString top = HighestTextCharacter();
        const char* orders[] = {"row-id order", "index order"};
        const char* limits[] = {"unlimited", "slUseFilter", "slUseFilterRange", "slUseOnFilter"};
        Compare(state,
                "keystroke in the open list, " + std::to_string(letters) + " letters, " +
                    orders[indexOrder] + ", " + limits[limit],
                [&](int run) {
                    const QString prefix = PrefixOf(run, letters);
                    for (QChar ch : prefix)
                        c.Type(ch);
                    for (int i = 0; i < prefix.size(); ++i)
                        c.Type(u'\b');
                    return 2LL * prefix.size();
                },
                {{"SQLite C API, indexed prefix query and 7 rows", [&](int run) {
                      const QString prefix = PrefixOf(run, letters);
                      long long keystrokes = 0;
                      auto query = [&](const QString& text) {
                          ++keystrokes;
                          if (text.isEmpty()) {
                              sqlite3_bind_int(byId, 1, RowOf(0, ComboDatabase::Rows()));
                              StepAll(byId, ReadRawColumns);
                              return;
                          }
                          BindText(byPrefix, 1, text.toStdString());
                          BindText(byPrefix, 2, (text + top).toStdString());
                          StepAll(byPrefix, ReadRawColumns);
                      };
                      for (int n = 1; n <= prefix.size(); ++n)
                          query(prefix.left(n));
                      for (int n = int(prefix.size()) - 1; n >= 0; --n)
                          query(prefix.left(n));
                      return keystrokes;
                  }}});
    });
}
BENCHMARK(BM_SearchKeystrokes)
    ->ArgsProduct({{1, 0}, {1, 2, 3, 6}, {slNone}})
    ->ArgsProduct({{0}, {1, 3, 6}, {slUseFilter, slUseFilterRange}})
    ->Apply(Anchored);

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, ComboDatabase::Release);
}
