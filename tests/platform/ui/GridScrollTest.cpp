// The scroll bars: when they show, their ranges, and clicks on them.
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/GridFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A grid logging the scroll codes that reach it.
class ScrollLogGrid : public TextGrid {
public:
    using TextGrid::TextGrid;

protected:
    void VerticalScroll(TScrollCode code, int pos) override {
        log << QString("v %1 %2").arg(int(code)).arg(pos);
        TextGrid::VerticalScroll(code, pos);
    }
    void HorizontalScroll(TScrollCode code, int pos) override {
        log << QString("h %1 %2").arg(int(code)).arg(pos);
        TextGrid::HorizontalScroll(code, pos);
    }
};

struct ScrollForm : GridForm {
    ScrollLogGrid* grid2;
    ScrollForm() {
        grid2 = new ScrollLogGrid(nullptr, &form);
        grid2->SetBounds(grid->x(), grid->y(), grid->width(), grid->height());
        delete grid;
        grid = grid2;
        grid->SetFocus();
    }
};

} // namespace

TEST(GridScroll, BarsShowWhenNeededAndAllowed) {
    struct Case {
        const char* name;
        TScrollStyle style;
        int cols, rows;
        bool vert, horz;
    };
    const Case cases[] = {
        {"everything fits", ssBoth, 4, 5, false, false},
        {"many rows", ssBoth, 4, 30, true, false},
        {"many columns", ssBoth, 9, 5, false, true},
        {"both", ssBoth, 9, 30, true, true},
        // Four columns fit 298 pixels, not 298 less a vertical bar... with
        // five they fit neither way; rows that fit only above a horizontal
        // bar need the vertical one too.
        {"one bar makes the other needed", ssBoth, 9, 6, true, true},
        {"vertical only", ssVertical, 9, 30, true, false},
        {"horizontal only", ssHorizontal, 9, 30, false, true},
        {"none", ssNone, 9, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(c.style);
        g->SetColCount(c.cols);
        g->SetRowCount(c.rows);
        QScrollBar* v = g->VertScrollBar();
        QScrollBar* h = g->HorzScrollBar();
        EXPECT_EQ(v->isVisible(), c.vert);
        EXPECT_EQ(h->isVisible(), c.horz);
        const int e = VerticalScrollBarWidth();
        QRect client(1, 1, 298, 148);
        if (c.vert) {
            EXPECT_EQ(v->geometry(), QRect(299 - e, 1, e, 148 - (c.horz ? e : 0)));
            client.setRight(298 - e);
        }
        if (c.horz) {
            EXPECT_EQ(h->geometry(), QRect(1, 149 - e, 298 - (c.vert ? e : 0), e));
            client.setBottom(148 - e);
        }
        EXPECT_EQ(g->GetClientRect(), client);
        // The shown rows and columns fit what is left.
        EXPECT_LE(g->GridWidth(), client.width());
        EXPECT_LE(g->GridHeight(), client.height());
    }
}

TEST(GridScroll, RangesPagesAndPositionsFollowTheGrid) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetColCount(12);
    g->SetRowCount(40);
    QScrollBar* v = g->VertScrollBar();
    QScrollBar* h = g->HorzScrollBar();
    const int visibleRows = g->VisibleRowCount();
    const int visibleCols = g->VisibleColCount();
    // The last position shows the last row (column) at the far edge.
    EXPECT_EQ(v->minimum(), 0);
    EXPECT_EQ(v->maximum(), 40 - 1 - visibleRows);
    EXPECT_EQ(v->pageStep(), visibleRows);
    EXPECT_EQ(h->maximum(), 12 - 1 - visibleCols);
    EXPECT_EQ(h->pageStep(), visibleCols);
    g->SetTopRow(7);
    g->SetLeftCol(3);
    EXPECT_EQ(v->value(), 6);
    EXPECT_EQ(h->value(), 2);
    // Keys that scroll move the thumb too.
    f.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(h->value(), h->maximum());
    // Higher rows mean fewer rows to a page and more positions.
    g->SetDefaultRowHeight(50);
    EXPECT_EQ(v->maximum(), 40 - 1 - g->VisibleRowCount());
    EXPECT_GT(v->maximum(), 40 - 1 - visibleRows);
    EXPECT_EQ(v->value(), g->TopRow() - 1);
}

TEST(GridScroll, ClicksOnTheBarsScrollThroughTheScrollOperations) {
    ScrollForm f;
    TextGrid* g = f.grid;
    g->SetColCount(12);
    g->SetRowCount(40);
    g->log.clear();
    QScrollBar* v = g->VertScrollBar();
    QScrollBar* h = g->HorzScrollBar();
    const int e = v->width();
    const int pageRows = g->VisibleRowCount();

    // The arrow at the bottom end: a line down.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(e / 2, v->height() - e / 2));
    EXPECT_EQ(g->TopRow(), 2);
    // The trough below the thumb: a page down.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(e / 2, v->height() - e - 3));
    EXPECT_EQ(g->TopRow(), 2 + pageRows);
    // The arrow at the right end: a column to the right.
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - e / 2, e / 2));
    EXPECT_EQ(g->LeftCol(), 2);
    EXPECT_EQ(g->log.filter(QRegularExpression("^[vh] ")),
              (QStringList{"v 1 1", QString("v 3 %1").arg(1 + pageRows), "h 1 1"}));
    EXPECT_EQ(v->value(), g->TopRow() - 1);
    EXPECT_EQ(g->Row(), 1); // scrolling leaves the current cell
    EXPECT_TRUE(g->Focused());
}

TEST(GridScroll, TheThumbScrollsWhenReleasedOrWhileDraggedWithThumbTracking) {
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        ScrollForm f;
        TextGrid* g = f.grid;
        g->SetRowCount(40);
        if (tracking) g->SetOptions(g->Options() | goThumbTracking);
        g->log.clear();
        QScrollBar* v = g->VertScrollBar();
        const int e = v->width();
        // The thumb sits right below the top arrow.
        const QPoint thumb(e / 2, e + 4);
        QTest::mousePress(v, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(v, thumb + QPoint(0, 30));
        ASSERT_TRUE(v->isSliderDown());
        const int held = v->sliderPosition();
        ASSERT_GT(held, 0);
        EXPECT_EQ(g->TopRow(), tracking ? 1 + held : 1);
        QTest::mouseRelease(v, Qt::LeftButton, {}, thumb + QPoint(0, 30));
        EXPECT_EQ(g->TopRow(), 1 + held);
        EXPECT_EQ(v->value(), held);
        EXPECT_TRUE(g->log.contains(QString("v 5 %1").arg(held)));          // scTrack
        EXPECT_EQ(g->log.contains(QString("v 4 %1").arg(held)), !tracking); // scPosition
    }
}
