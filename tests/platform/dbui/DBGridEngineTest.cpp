// The data grid over a table of the database engine reads the rows it
// shows and keeps the scroll bar's record position without counting or
// numbering records as it moves.
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/engine/Table.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Form.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

constexpr int kRows = 3000;
// A page or two of the engine's around the shown rows, at most.
constexpr int kNearby = 600;

// A table that counts how often it is asked for its record count and for
// record numbers.
class CountingTable : public TTable {
public:
    int counts = 0;
    int recNos = 0;
    qint64 RecordCount() override {
        ++counts;
        return TTable::RecordCount();
    }
    qint64 RecNo() override {
        ++recNos;
        return TTable::RecNo();
    }
};

// A table "items" of kRows rows (id 1..kRows, name "Item" and the id with
// five digits) and a grid on a shown form over it.
class DBGridEngine : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        QStringList values;
        for (int i = 1; i <= kRows; ++i) {
            values << QString("(%1, 'Item%2')").arg(i).arg(i, 5, 10, QChar('0'));
            if (values.size() == 500 || i == kRows) {
                Exec("INSERT INTO items (id, name) VALUES " + values.join(", "));
                values.clear();
            }
        }
        items.SetDatabaseName(AliasName);
        items.SetTableName("items");
        source.SetDataSet(&items);
        form.SetBounds(100, 100, 360, 220);
        grid = new TDBGrid(nullptr, &form);
        grid->SetBounds(10, 10, 300, 150);
        grid->SetDataSource(&source);
        form.Show();
        QApplication::setActiveWindow(&form);
        grid->SetFocus();
    }

    void TearDown() override {
        // Before the database goes.
        items.Close();
        EngineFixture::TearDown();
    }

    // Counts the rows the engine hands the dataset (the filter accepts all;
    // a dataset filter numbers no records cheaply).
    void CountRowsRead() {
        items.SetOnFilterRecord([this](TDataSet*, bool& accept) {
            ++rowsRead;
            accept = true;
        });
        items.SetFiltered(true);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(grid, key, modifiers);
    }
    int Id() { return items.FieldByName("id")->AsInteger(); }
    int Bar() const { return grid->VertScrollBar()->value(); }
    // Paints the grid; returns the texts drawn.
    QStringList Paint() {
        TCanvasRecorder recorder;
        grid->Canvas()->SetRecorder(&recorder);
        grid->grab();
        grid->Canvas()->SetRecorder(nullptr);
        QStringList texts;
        for (const TCanvasRecord& r : recorder.Texts())
            texts << r.text;
        return texts;
    }

    CountingTable items;
    TDataSource source;
    TForm form;
    TDBGrid* grid = nullptr;
    int rowsRead = 0;
};

} // namespace

TEST_P(DBGridEngine, ReadsOnlyTheShownRowsAndPagesThroughInBoundedReads) {
    CountRowsRead();
    rowsRead = 0;
    items.Open();
    EXPECT_LT(rowsRead, kNearby);
    const int rows = grid->VisibleRowCount();
    ASSERT_GT(rows, 2);
    EXPECT_EQ(grid->DataLink()->BufferCount(), rows);
    EXPECT_EQ(items.BufferCount(), rows);

    // Painting reads the buffered rows, nothing from the engine.
    rowsRead = 0;
    const QStringList texts = Paint();
    EXPECT_TRUE(texts.contains("Item00001"));
    EXPECT_TRUE(texts.contains(QString("Item%1").arg(rows, 5, 10, QChar('0'))));
    EXPECT_FALSE(texts.contains(QString("Item%1").arg(rows + 1, 5, 10, QChar('0'))));
    EXPECT_EQ(rowsRead, 0);

    // Page by page to the end: every step reads about a page at most.
    int pages = 0;
    while (!items.Eof() && pages < kRows) {
        rowsRead = 0;
        Key(Qt::Key_PageDown);
        EXPECT_LT(rowsRead, kNearby);
        EXPECT_EQ(items.BufferedRecords(), rows);
        ++pages;
    }
    EXPECT_EQ(Id(), kRows);
    EXPECT_GE(pages, (kRows - 1) / rows);
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home}) {
        rowsRead = 0;
        Key(key, Qt::ControlModifier);
        EXPECT_LT(rowsRead, kNearby);
    }
    EXPECT_EQ(Id(), 1);
    // Unnumbered, the bar has its three places, and nothing was counted.
    EXPECT_EQ(grid->VertScrollBar()->maximum(), 4);
    EXPECT_EQ(items.counts, 0);
    EXPECT_EQ(items.recNos, 0);
}

TEST_P(DBGridEngine, TheBarShowsTheRecordNumberWithoutAskingForItAsItMoves) {
    items.Open();
    EXPECT_EQ(items.counts, 1);
    const int rows = grid->VisibleRowCount();
    QScrollBar* bar = grid->VertScrollBar();
    EXPECT_EQ(bar->maximum(), kRows);
    EXPECT_EQ(Bar(), 1);
    for (int page = 1; page <= 5; ++page) {
        Key(Qt::Key_PageDown);
        EXPECT_EQ(Bar(), 1 + page * rows);
        EXPECT_EQ(Id(), Bar());
    }
    Key(Qt::Key_Up);
    EXPECT_EQ(Bar(), 5 * rows);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Bar(), kRows);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Bar(), kRows - rows);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Bar(), kRows - 2 * rows);
    EXPECT_EQ(Id(), Bar());
    Paint();
    EXPECT_EQ(items.counts, 1);
    EXPECT_EQ(items.recNos, 0);

    // A jump asks the number once; moves from there do not.
    items.Locate("id", 1500);
    EXPECT_EQ(items.recNos, 1);
    EXPECT_EQ(Bar(), 1500);
    Key(Qt::Key_Down);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Bar(), 1501 + rows);
    EXPECT_EQ(Id(), Bar());
    EXPECT_EQ(items.recNos, 1);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Bar(), 1);
    EXPECT_EQ(items.recNos, 1);
}

TEST_P(DBGridEngine, AFilterTheEngineEvaluatesKeepsTheNumbers) {
    items.Open();
    items.SetFilter("id > 1000");
    items.SetFiltered(true);
    EXPECT_TRUE(grid->RecordPosition().Sequenced());
    EXPECT_EQ(grid->VertScrollBar()->maximum(), kRows - 1000);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Bar(), kRows - 1000);
    EXPECT_EQ(Id(), kRows);
    EXPECT_EQ(items.recNos, 0);
}

NUV_INSTANTIATE_ENGINE_SUITE(DBGridEngine);
