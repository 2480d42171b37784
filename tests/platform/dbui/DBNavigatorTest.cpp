/*
 * Tests for the data navigator: which buttons a dataset's state enables, what clicks do to the
 * table and to the BeforeAction and OnClick events, the delete confirmation, the buttons' glyphs,
 * widths and focus, and their hints and tooltips. The helpers walk the buttons by bit, where
 * button i is TNavigateBtn(1 << i) for i from 0 to NavigateButtonCount - 1. Each test builds a
 * fresh DBForm whose table holds three records, the last two named P2 and P3.
 */
#include "platform/dbui/DBNavigator.h"

#include "DBFormFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/core/Strings.h"
#include "platform/ui/Bitmap.h"
#include "tests/support/ModalAnswerer.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

TButtonSet EnabledButtons(TDBNavigator* navigator) {
    TButtonSet enabled;
    for (int i = 0; i < NavigateButtonCount; ++i) {
        const auto button = TNavigateBtn(1 << i);
        // A button is added to the set only when its widget is enabled.
        if (navigator->Buttons(button)->isEnabled()) enabled |= button;
    }
    return enabled;
}

void Click(TDBNavigator* navigator, TNavigateBtn button) {
    // Clicking the inner widget sends the click through Qt's mouse handling, so a disabled button
    // ignores it.
    QTest::mouseClick(navigator->Buttons(button)->InnerWidget(), Qt::LeftButton);
}

QStringList Hints(TDBNavigator* navigator) {
    QStringList hints;
    for (int i = 0; i < NavigateButtonCount; ++i)
        hints << navigator->Buttons(TNavigateBtn(1 << i))->Hint();
    return hints;
}

// The tooltip Qt shows when the mouse rests on the button.
QString TooltipOver(TNavButton* button) {
    QWidget* inner = button->InnerWidget();
    const QPoint at = inner->rect().center();
    // The help event goes to the centre of the inner widget, in both local and global coordinates.
    QHelpEvent event(QEvent::ToolTip, at, inner->mapToGlobal(at));
    QApplication::sendEvent(inner, &event);
    // Ignored all the way up to the window: nobody had a tooltip to show.
    const QString text = event.isAccepted() ? QToolTip::text() : QString();
    // The shown tooltip is hidden so that the next call starts without one.
    QToolTip::hideText();
    return text;
}

} // namespace

TEST(DBNavigator, ButtonsAreEnabledByTheDatasetState) {
    const TButtonSet moves = nbFirst | nbPrior | nbNext | nbLast;
    struct Case {
        const char* what;
        std::function<void(DBForm&)> arrange;
        TButtonSet enabled;
    };
    // First and Prior go off at the first record and Next and Last at the last; editing swaps Edit
    // and Refresh for Post and Cancel; an empty table leaves only Insert, Edit and Refresh;
    // read-only leaves the moves and Refresh; closed or unbound leaves none.
    const Case cases[] = {
        {"first record", [](DBForm&) {},
         nbNext | nbLast | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"middle record", [](DBForm& f) { f.table.Next(); },
         moves | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"last record", [](DBForm& f) { f.table.Last(); },
         nbFirst | nbPrior | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"editing",
         [](DBForm& f) {
             f.table.Next();
             f.table.Edit();
         },
         moves | nbInsert | nbDelete | nbPost | nbCancel},
        {"inserting",
         [](DBForm& f) {
             f.table.Last();
             f.table.Insert();
         },
         moves | nbInsert | nbDelete | nbPost | nbCancel},
        {"moved on from the last record",
         [](DBForm& f) {
             // Three Next calls from the first record pass the end of the three records and stay
             // on the last.
             for (int i = 0; i < 3; ++i)
                 f.table.Next();
         },
         nbFirst | nbPrior | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"moved back from the first record",
         [](DBForm& f) {
             // Prior past the start leaves the first record current.
             f.table.Next();
             f.table.Prior();
             f.table.Prior();
         },
         nbNext | nbLast | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"appending",
         [](DBForm& f) {
             // While appending, only First and Prior of the moves are enabled.
             f.table.Next();
             f.table.Append();
         },
         nbFirst | nbPrior | nbInsert | nbDelete | nbPost | nbCancel},
        {"inserting into an empty table",
         [](DBForm& f) {
             f.table.EmptyDataSet();
             f.table.Insert();
         },
         nbInsert | nbDelete | nbPost | nbCancel},
        {"empty", [](DBForm& f) { f.table.EmptyDataSet(); }, nbInsert | nbEdit | nbRefresh},
        {"read-only",
         [](DBForm& f) {
             f.table.Close();
             f.table.SetReadOnly(true);
             f.table.Open();
             f.table.Next();
         },
         moves | nbRefresh},
        {"closed", [](DBForm& f) { f.table.Close(); }, {}},
        {"no data source", [](DBForm& f) { f.source.SetDataSet(nullptr); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBForm f;
        auto* navigator = f.Bound<TDBNavigator>({}, {0, 0, 240, 25});
        c.arrange(f);
        EXPECT_EQ(EnabledButtons(navigator), c.enabled);
    }
}

TEST(DBNavigator, ClickingButtonsMovesAndEdits) {
    DBForm f;
    auto* navigator = f.Place<TDBNavigator>({0, 0, 240, 25});
    navigator->SetDataSource(&f.source);
    QStringList log;
    // Throwing EAbort for Refresh calls that action off, so no click entry follows its before
    // entry.
    navigator->SetBeforeAction([&](QObject*, TNavigateBtn button) {
        log << "before " + TDBNavigator::ButtonHint(button);
        if (button == nbRefresh) throw EAbort("Operation aborted");
    });
    navigator->SetOnClick(
        [&](QObject*, TNavigateBtn button) { log << "click " + TDBNavigator::ButtonHint(button); });

    Click(navigator, nbNext);
    EXPECT_EQ(f.table.RecNo(), 2);
    Click(navigator, nbLast);
    EXPECT_EQ(f.table.RecNo(), 3);
    Click(navigator, nbFirst);
    EXPECT_EQ(f.table.RecNo(), 1);
    Click(navigator, nbPrior); // disabled at the beginning
    Click(navigator, nbEdit);
    EXPECT_EQ(f.table.State(), dsEdit);
    f.Field("Name")->SetAsString("Edited");
    Click(navigator, nbPost);
    EXPECT_EQ(f.table.State(), dsBrowse);
    Click(navigator, nbInsert);
    EXPECT_EQ(f.table.State(), dsInsert);
    Click(navigator, nbCancel);
    EXPECT_EQ(f.table.State(), dsBrowse);
    Click(navigator, nbRefresh); // called off by BeforeAction: no click event
    EXPECT_EQ(f.Names(), (QStringList{"Edited", "P2", "P3"}));
    // Each action logs before and then click; the disabled Prior logged nothing at all.
    EXPECT_EQ(log, (QStringList{"before Next record", "click Next record", "before Last record",
                                "click Last record", "before First record", "click First record",
                                "before Edit record", "click Edit record", "before Post edit",
                                "click Post edit", "before Insert record", "click Insert record",
                                "before Cancel edit", "click Cancel edit", "before Refresh data"}));

    // An error of the operation is reported, not raised out of the click.
    ScopedModalAnswerer answerer;
    // One message box is expected: posting the insert fails, the error is shown rather than
    // thrown, and the table stays inserting.
    answerer->ExpectMessage();
    Click(navigator, nbInsert);
    Click(navigator, nbPost); // Id is required
    EXPECT_TRUE(answerer->AllAnswered());
    EXPECT_EQ(f.table.State(), dsInsert);
}

TEST(DBNavigator, DeleteAsksFirstAndBothAnswersAreHonoured) {
    DBForm f;
    auto* navigator = f.Bound<TDBNavigator>({}, {0, 0, 240, 25});
    ScopedModalAnswerer answerer;
    // The first confirm is answered no and keeps all three records; the second is answered yes and
    // deletes the current one.
    answerer->ExpectConfirm(false);
    Click(navigator, nbDelete);
    EXPECT_EQ(f.table.RecordCount(), 3);
    answerer->ExpectConfirm(true);
    Click(navigator, nbDelete);
    EXPECT_EQ(f.Names(), (QStringList{"P2", "P3"}));
    ASSERT_EQ(answerer->AskedDialogs().size(), 2);
    EXPECT_EQ(answerer->AskedDialogs()[1].text, "Delete record?");

    navigator->SetConfirmDelete(false);
    // With confirmation off, the delete runs with no dialog expected.
    Click(navigator, nbDelete);
    EXPECT_EQ(f.Names(), (QStringList{"P3"}));
}

TEST(DBNavigator, ButtonsShowDistinctGlyphsShareTheWidthAndTakeNoFocus) {
    DBForm f;
    auto* navigator = f.Bound<TDBNavigator>({}, {0, 0, 243, 25});
    QList<QImage> glyphs;
    for (int i = 0; i < NavigateButtonCount; ++i) {
        TNavButton* button = navigator->Buttons(TNavigateBtn(1 << i));
        EXPECT_FALSE(button->CanFocus());
        EXPECT_GE(button->Width(), 24);
        const QImage glyph = button->Glyph()->ToImage();
        // Each glyph must differ from every earlier one and have at least one pixel that is not
        // fully transparent.
        EXPECT_FALSE(glyphs.contains(glyph)) << i;
        bool drawn = false;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                drawn = drawn || qAlpha(glyph.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << i;
        glyphs << glyph;
    }
    // With two buttons visible, Prior starts at 0, Next starts where Prior ends, and together they
    // fill the full 243 pixels.
    navigator->SetVisibleButtons(nbPrior | nbNext);
    EXPECT_EQ(GetSetProp(navigator, "VisibleButtons"), (QStringList{"nbPrior", "nbNext"}));
    EXPECT_FALSE(navigator->Buttons(nbFirst)->Visible());
    EXPECT_EQ(navigator->Buttons(nbNext)->Left(), navigator->Buttons(nbPrior)->Width());
    EXPECT_EQ(navigator->Buttons(nbNext)->Width() + navigator->Buttons(nbPrior)->Width(), 243);
    navigator->SetShowHint(true);
    EXPECT_EQ(navigator->Buttons(nbPost)->Hint(), "Post edit");
}

TEST(DBNavigator, ButtonsShowTheirHintsWhichAHintListMayReplace) {
    const QStringList classic{"First record",  "Prior record",  "Next record", "Last record",
                              "Insert record", "Delete record", "Edit record", "Post edit",
                              "Cancel edit",   "Refresh data"};
    DBForm f;
    auto* navigator = f.Bound<TDBNavigator>({}, {0, 0, 240, 25});
    EXPECT_EQ(Hints(navigator), classic);
    EXPECT_EQ(TooltipOver(navigator->Buttons(nbPost)), "Post edit");

    struct Case {
        const char* what;
        QStringList lines;
        QStringList hints;
    };
    // The first case gives lines for buttons 0 and 2, while the empty second line keeps the
    // classic hint.
    QStringList replaced = classic;
    replaced[0] = "To the start";
    replaced[2] = "One on";
    const Case cases[] = {
        {"a line per button, an empty one keeps the classic hint",
         {"To the start", "", "One on"},
         replaced},
        {"lines past the last button are ignored", QStringList(12, "x"), QStringList(10, "x")},
        {"an empty list brings the classic hints back", {}, classic},
    };
    for (const Case& c : cases) {
        TStringList lines;
        for (const QString& line : c.lines)
            lines.Add(line);
        SetObjectProp(navigator, "Hints", &lines); // assigns, like a form being read
        EXPECT_EQ(Hints(navigator), c.hints) << c.what;
    }
    // After the last case the navigator's own list is empty, so adding one line replaces only the
    // first button's hint.
    auto* own = qobject_cast<TStrings*>(GetObjectProp(navigator, "Hints"));
    ASSERT_NE(own, nullptr);
    own->Add("To the start"); // the list itself, changed in place
    EXPECT_EQ(navigator->Buttons(nbFirst)->Hint(), "To the start");

    navigator->SetShowHint(false);
    // With ShowHint off every hint is empty and no tooltip is shown; once it is back on, buttons
    // without a line (here Prior) show their classic hint.
    EXPECT_EQ(Hints(navigator), QStringList(10, QString()));
    EXPECT_EQ(TooltipOver(navigator->Buttons(nbPost)), "");
    navigator->SetShowHint(true);
    EXPECT_EQ(navigator->Buttons(nbPrior)->Hint(), "Prior record");
}
