/*
 * Checks the container controls: a scroll box's vertical bar against the height of its children, a
 * page control's tab changes and sheet management, and the painting of bevels, images and panels.
 * Painting is checked by attaching a TCanvasRecorder to a control's Canvas and calling grab(),
 * which renders the widget off screen so its painting runs. The recorder then lists each canvas
 * operation with its points, rect, text and colours. Tests that need real visibility, focus or
 * clicks put their controls on a ShownForm, which shows and activates a form first.
 */
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScrollBox.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Shows a 400x300 form, makes it the active window and processes pending events, so the controls
// put on it are visible and can take focus and clicks when the test starts.
struct ShownForm {
    TForm form;
    ShownForm() {
        form.resize(400, 300);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
};

} // namespace

// Each row is 25 high at y = 3 + 30*i, so the lowest row's bottom edge decides whether the rows
// fit in the box's height of 150.
TEST(ScrollBox, VerticalBarShowsWhileTheContentIsTallerThanTheBox) {
    ShownForm f;
    auto* box = new TScrollBox(nullptr, &f.form);
    box->SetBounds(0, 0, 200, 150);
    // Keeps the horizontal bar hidden, so that only the vertical bar is under test.
    box->HorzScrollBar()->SetVisible(false);
    QList<TControl*> rows;
    // Parents each row with SetParent after construction and places it 30 pixels below the one
    // before.
    auto addRow = [&] {
        auto* row = new TPanel;
        row->SetParent(box);
        row->SetBounds(5, 3 + 30 * int(rows.size()), 150, 25);
        rows << row;
    };
    for (int i = 0; i < 4; ++i)
        addRow();
    // With four rows the lowest bottom edge is 3 + 90 + 25 = 118, inside the box's 150, so there
    // is no bar.
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(rows[0]->Parent(), box);
    for (int i = 0; i < 4; ++i)
        addRow();
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    // The range is the lowest child's bottom edge: the eighth row (i = 7) ends at 3 + 210 + 25 =
    // 238.
    EXPECT_EQ(box->VertScrollBar()->Range(), 3 + 30 * 7 + 25);
    EXPECT_LT(box->ClientWidth(), 200 - 10); // the bar takes its width

    // Scrolling the last row into view moves the position off zero, and setting the position back
    // to 0 is kept as given.
    box->ScrollInView(rows.last());
    EXPECT_GT(box->VertScrollBar()->Position(), 0);
    box->VertScrollBar()->SetPosition(0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);

    // Deleting a child also takes it out of the box: with three rows the lowest edge is 3 + 60 +
    // 25 = 88, so the bar goes away.
    while (rows.size() > 3)
        delete rows.takeLast();
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    // The third row starts at y 63, so a height of 400 puts its bottom edge at 463, far below 150.
    rows.last()->SetHeight(400); // growing a child counts too
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    // Hiding the bar in code keeps it hidden even while the content overflows.
    box->VertScrollBar()->SetVisible(false);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

// An alTop child is laid out against the client width rather than its own width, and it follows
// that width when the box is resized.
TEST(ScrollBox, AlignedChildrenFillTheVisibleArea) {
    ShownForm f;
    auto* box = new TScrollBox(nullptr, &f.form);
    box->SetBounds(0, 0, 200, 150);
    auto* top = new TPanel;
    top->SetParent(box);
    top->SetHeight(40);
    top->SetAlign(alTop);
    EXPECT_EQ(top->BoundsRect(), QRect(0, 0, box->ClientWidth(), 40));
    box->SetWidth(300);
    EXPECT_EQ(top->Width(), box->ClientWidth());
}

namespace {

// Fixture: a page control with three captioned sheets. log collects OnChanging and OnChange in the
// order they fire, and allow is the answer OnChanging gives through its bool reference.
struct Pages {
    ShownForm f;
    TPageControl* pages;
    TTabSheet* sheets[3];
    QStringList log;
    bool allow = true;

    Pages() {
        pages = new TPageControl(nullptr, &f.form);
        pages->SetBounds(0, 0, 300, 200);
        const char* captions[] = {"Grid", "Lookups", "List Field"};
        for (int i = 0; i < 3; ++i) {
            sheets[i] = new TTabSheet(nullptr, pages);
            sheets[i]->SetCaption(captions[i]);
        }
        // ActivePage is read here before the switch happens, so each entry names the page being
        // left.
        pages->SetOnChanging([this](QObject*, bool& a) {
            log << "changing from " + pages->ActivePage()->Caption();
            a = allow;
        });
        pages->SetOnChange(
            [this](QObject*) { log << "change to " + pages->ActivePage()->Caption(); });
    }
    // Clicks the centre of the tab's rectangle on the real QTabBar, so the change comes in as user
    // input and not through a setter.
    void ClickTab(int index) {
        QTabBar* bar = pages->TabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

} // namespace

TEST(PageControl, UserChangesAskOnChangingWhichMayRefuse) {
    Pages p;
    EXPECT_EQ(p.pages->PageCount(), 3);
    EXPECT_EQ(p.pages->ActivePage(), p.sheets[0]);
    p.ClickTab(1);
    EXPECT_EQ(p.pages->ActivePageIndex(), 1);
    // From here on OnChanging refuses, so the click on the third tab must leave both the control
    // and the QTabWidget on the second sheet.
    p.allow = false;
    p.ClickTab(2);
    EXPECT_EQ(p.pages->ActivePage(), p.sheets[1]);
    EXPECT_EQ(p.pages->TabWidget()->currentIndex(), 1);
    EXPECT_TRUE(p.sheets[1]->isVisible());
    EXPECT_FALSE(p.sheets[2]->isVisible());
    // The refused change still logs its "changing" entry but has no "change" entry.
    EXPECT_EQ(p.log,
              (QStringList{"changing from Grid", "change to Lookups", "changing from Lookups"}));

    p.log.clear();
    p.pages->SetActivePageIndex(2); // code: no events
    EXPECT_TRUE(p.sheets[2]->isVisible());
    EXPECT_TRUE(p.log.isEmpty());
    // Only indices 0 to 2 exist, so 3 and -1 both raise EListError.
    EXPECT_THROW(p.pages->SetActivePageIndex(3), EListError);
    EXPECT_THROW(p.pages->Pages(-1), EListError);
}

// Moving the third sheet to index 0 shifts the others up by one, and the tab text follows the new
// order.
TEST(PageControl, SheetsMoveHideAndLeave) {
    Pages p;
    p.sheets[2]->SetPageIndex(0);
    EXPECT_EQ(p.pages->Pages(0), p.sheets[2]);
    EXPECT_EQ(p.sheets[0]->PageIndex(), 1);
    EXPECT_EQ(p.pages->TabWidget()->tabText(0), "List Field");

    p.pages->SetActivePage(p.sheets[1]);
    // Deleting the active sheet takes it out of the page count and leaves another sheet active
    // rather than none.
    delete p.sheets[1];
    EXPECT_EQ(p.pages->PageCount(), 2);
    EXPECT_NE(p.pages->ActivePage(), nullptr);

    // A hidden tab is hidden in the QTabWidget at the sheet's current index, and a sheet that
    // belongs to another page control cannot be made active there.
    p.sheets[0]->SetTabVisible(false);
    EXPECT_FALSE(p.pages->TabWidget()->isTabVisible(p.sheets[0]->PageIndex()));
    TPageControl other(nullptr, &p.f.form);
    EXPECT_THROW(other.SetActivePage(p.sheets[2]), EInvalidOperation);
}

// Focusing the page control puts the focus on its tab bar. OnKeyDown gets each key as a VK code,
// and setting it to 0 consumes the key, so the tab bar does not act on it.
TEST(PageControl, KeysOnTheTabBarPassThroughTheControlsTranslationOnce) {
    Pages p;
    p.pages->SetFocus();
    QTabBar* bar = p.pages->TabWidget()->tabBar();
    ASSERT_TRUE(bar->hasFocus());
    QList<quint16> downs;
    bool consume = true;
    p.pages->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        downs << key;
        if (consume) key = 0;
    });
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(p.pages->ActivePageIndex(), 0);
    consume = false;
    QTest::keyClick(bar, Qt::Key_Right); // the tab bar moves on, asking OnChanging
    EXPECT_EQ(p.pages->ActivePageIndex(), 1);
    EXPECT_EQ(p.log, (QStringList{"changing from Grid", "change to Lookups"}));
    QTest::keyClick(bar, Qt::Key_Q); // left by the tab bar to the tab widget
    // Each key reaches OnKeyDown exactly once: both Right presses, and the Q that the tab bar does
    // not use.
    EXPECT_EQ(downs, (QList<quint16>{VK_RIGHT, VK_RIGHT, 'Q'}));
}

// Each case expects two LineTo records with a 50x50 bevel. The lowered style draws shadow then
// highlight, the raised style draws highlight then shadow, and a bottom line lies on rows 48 and
// 49.
TEST(Bevel, PaintsItsShapeInShadowAndHighlight) {
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        QList<QList<QPoint>> lines; // the start and end of each line, in order
        QList<TColor> colors;
    };
    const Case cases[] = {
        {bsBottomLine,
         bsLowered,
         {{{0, 48}, {50, 48}}, {{0, 49}, {50, 49}}},
         {clBtnShadow, clBtnHighlight}},
        {bsTopLine,
         bsRaised,
         {{{0, 0}, {50, 0}}, {{0, 1}, {50, 1}}},
         {clBtnHighlight, clBtnShadow}},
        {bsLeftLine,
         bsLowered,
         {{{0, 0}, {0, 50}}, {{1, 0}, {1, 50}}},
         {clBtnShadow, clBtnHighlight}},
    };
    for (const Case& c : cases) {
        TBevel bevel;
        bevel.resize(50, 50);
        bevel.SetShape(c.shape);
        bevel.SetStyle(c.style);
        TCanvasRecorder recorder;
        bevel.Canvas()->SetRecorder(&recorder);
        // grab() renders the bevel while the recorder is attached, so its painting is recorded.
        bevel.grab();
        const QList<TCanvasRecord> lines = recorder.OfKind(TCanvasOperation::LineTo);
        ASSERT_EQ(lines.size(), c.lines.size()) << int(c.shape);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].points, c.lines[i]) << int(c.shape);
            EXPECT_EQ(lines[i].penColor, c.colors[i]) << int(c.shape);
        }
    }
    // With no shape or style set, a 30x20 bevel records four LineTo operations.
    TBevel box;
    box.resize(30, 20);
    TCanvasRecorder recorder;
    box.Canvas()->SetRecorder(&recorder);
    box.grab();
    EXPECT_EQ(recorder.OfKind(TCanvasOperation::LineTo).size(), 4);
}

// A 40x20 bitmap in a 100x100 image. Centred it starts at ((100-40)/2, (100-20)/2) = (30, 40).
// Stretched it fills the image. Stretched with proportional on, it scales to 100x50 and is centred
// vertically at (100-50)/2 = 25.
TEST(Image, DrawsThePictureAtTheCornerCentredOrStretched) {
    TBitmap bitmap;
    bitmap.SetSize(40, 20);
    struct Case {
        bool stretch, center, proportional;
        TCanvasOperation operation;
        QRect rect;
    };
    const Case cases[] = {
        {false, false, false, TCanvasOperation::Draw, {0, 0, 40, 20}},
        {false, true, false, TCanvasOperation::Draw, {30, 40, 40, 20}},
        {true, false, false, TCanvasOperation::StretchDraw, {0, 0, 100, 100}},
        {true, true, true, TCanvasOperation::StretchDraw, {0, 25, 100, 50}},
    };
    for (const Case& c : cases) {
        TImage image;
        image.resize(100, 100);
        image.Picture()->SetBitmap(&bitmap);
        image.SetStretch(c.stretch);
        image.SetCenter(c.center);
        image.SetProportional(c.proportional);
        TCanvasRecorder recorder;
        image.Canvas()->SetRecorder(&recorder);
        image.grab();
        ASSERT_EQ(recorder.Records().size(), 1);
        EXPECT_EQ(recorder.Records()[0].operation, c.operation);
        EXPECT_EQ(recorder.Records()[0].rect, c.rect);
    }
    // An image with no picture records no canvas operations at all.
    TImage empty;
    TCanvasRecorder recorder;
    empty.Canvas()->SetRecorder(&recorder);
    empty.grab();
    EXPECT_TRUE(recorder.Records().isEmpty());
}

// The client child is inset by 4 on each side, from the bevels and the border width of 2: 200 - 8
// = 192 and 100 - 8 = 92. The caption's centre lies within a pixel of the panel's middle at x 100.
TEST(Panel, ChildrenAlignInsideTheBevelsAndTheCaptionIsCentred) {
    ShownForm f;
    auto* panel = new TPanel(nullptr, &f.form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(2);
    panel->SetCaption("Nuv");
    auto* child = new TPanel(nullptr, panel);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), QRect(4, 4, 192, 92));
    TCanvasRecorder recorder;
    panel->Canvas()->SetRecorder(&recorder);
    panel->grab();
    const TCanvasRecord* caption = recorder.FindText("Nuv");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->rect.center().x(), 100, 1);
    EXPECT_EQ(recorder.OfKind(TCanvasOperation::LineTo).size(), 8); // two bevels
    // An integer that is not a bevel value is rejected with EConvertError.
    EXPECT_THROW(panel->SetBevelOuter(7), EConvertError);
}
