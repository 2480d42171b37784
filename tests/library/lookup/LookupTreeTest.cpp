/*
 * Checks a lookup combo on ProfName that shows the professions as a tree. Dropping it down lists
 * only the roots, and Enter or a click on a row with children lists that row's children, adding a
 * head line per level. A leaf, Ctrl+Enter, Ctrl+click or Esc closes the list and sets the value.
 * Every case runs under each pairing of the application's filter text and its Filtered flag, and
 * each run checks that both come back unchanged afterwards. The fixture supplies people, profs,
 * combo, profName, dialogs and the Type, ClickRow, Listed and Value helpers.
 */
#include "LookupLevelsFixture.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

using LookupTree = LookupLevelsForm;

// The professions tree on Carl (Civil engineer, 2), the application's
// filter on the professions left as the case finds it.
TEST_P(LookupTree, RootsThenChildrenUntilALeafOrAnImmediateChoice) {
    using Step = std::function<void(LookupLevelsForm&)>;
    // Steps are callables on the fixture, so one case can mix key presses and clicks. The last
    // step of each case is the one expected to close the list.
    const Step enter = [](LookupLevelsForm& t) { t.Type(Qt::Key_Return); };
    const Step ctrlEnter = [](LookupLevelsForm& t) { t.Type(Qt::Key_Return, Qt::ControlModifier); };
    const Step down = [](LookupLevelsForm& t) { t.Type(Qt::Key_Down); };
    const Step home = [](LookupLevelsForm& t) { t.Type(Qt::Key_Home); };
    const Step escape = [](LookupLevelsForm& t) { t.Type(Qt::Key_Escape); };
    // click and ctrlClick capture the row by value, so each case builds its own step for the row
    // it needs.
    const auto click = [](int row) {
        return Step([row](LookupLevelsForm& t) { t.ClickRow(row); });
    };
    const auto ctrlClick = [](int row) {
        return Step([row](LookupLevelsForm& t) { t.ClickRow(row, Qt::ControlModifier); });
    };
    // listed and headLines are compared after every step but the last. A head line reads "Id:Name"
    // for each level entered, for example "1:Engineer" after entering Engineer.
    const struct {
        const char* what;
        QList<Step> steps;
        QStringList listed;    // before the last step
        QStringList headLines; // before the last step
        QVariant prof;         // afterwards
    } cases[] = {
        {"Enter down to a leaf",
         {home, enter, down, down, enter, home, enter},
         {"Compiler writer"},
         {"1:Engineer", "3:Software engineer"},
         4},
        {"a root without children", {home, down, enter}, {"Engineer", "Doctor"}, {}, 5},
        {"Ctrl+Enter on a root with children", {home, ctrlEnter}, {"Engineer", "Doctor"}, {}, 1},
        {"Ctrl+Enter on a child with children",
         {home, enter, home, down, ctrlEnter},
         {"Civil engineer", "Software engineer"},
         {"1:Engineer"},
         3},
        {"clicks down to a leaf",
         {click(0), click(1), click(0)},
         {"Compiler writer"},
         {"1:Engineer", "3:Software engineer"},
         4},
        {"Ctrl+click on a root with children", {ctrlClick(0)}, {"Engineer", "Doctor"}, {}, 1},
        {"Esc at the roots", {home, escape}, {"Engineer", "Doctor"}, {}, 2},
        {"Esc among the children",
         {home, enter, down, escape},
         {"Civil engineer", "Software engineer"},
         {"1:Engineer"},
         2},
    };
    // Two filter texts, two Filtered flags and eight cases give 32 runs on one fixture, so each
    // run must start from a known state.
    for (const char* filter : {"", "Id <> 99"})
        for (bool filtered : {false, true})
            for (const auto& c : cases) {
                SCOPED_TRACE(QString("%1, filter '%2' %3")
                                 .arg(c.what, filter, filtered ? "on" : "off")
                                 .toStdString());
                // Cancel drops any edit left by the previous run, so people starts in browse. The
                // state check after the last step relies on this.
                people->Cancel();
                profs->SetFiltered(false);
                profs->SetFilter(filter);
                profs->SetFiltered(filtered);
                ComboOn("ProfName");
                DropDown();
                ASSERT_TRUE(combo->ListVisible());
                EXPECT_TRUE(combo->TreeFilterActive());
                // Every step before the last must keep the list open; an early close fails the
                // step by its index.
                for (qsizetype i = 0; i + 1 < c.steps.size(); ++i) {
                    c.steps[i](*this);
                    ASSERT_TRUE(combo->ListVisible()) << "step " << i;
                }
                EXPECT_EQ(Listed(), c.listed);
                EXPECT_EQ(combo->HeadLines()->Count(), c.headLines.size());
                for (qsizetype i = 0; i < c.headLines.size(); ++i)
                    EXPECT_EQ(combo->HeadLines()->Strings(int(i)), c.headLines[i]);
                c.steps.last()(*this);
                EXPECT_FALSE(combo->ListVisible());
                EXPECT_FALSE(combo->TreeFilterActive());
                EXPECT_FALSE(combo->ImmediateSelect());
                EXPECT_EQ(Value("Prof"), c.prof);
                EXPECT_EQ(combo->KeyValue(), c.prof);
                // Only the value 2 (the record's own profession, kept by both Esc cases) leaves
                // people in browse. Any other choice puts it in edit.
                EXPECT_EQ(people->State(), c.prof == 2 ? dsBrowse : dsEdit);
                EXPECT_EQ(profs->Filter(), filter);
                EXPECT_EQ(profs->Filtered(), filtered);
                EXPECT_EQ(combo->HeadLines()->Count(), 0);
            }
    // None of the 32 runs may raise a dialog.
    EXPECT_TRUE(dialogs->AskedDialogs().isEmpty());
}

// The root filter is "IdUp=null" by default and "IdUp is null" once foIsNullInFilter is set.
// Entering Engineer changes it to "IdUp=1".
TEST_P(LookupTree, TheRootsAreTheRecordsWithoutParentAndMarkTheirChildren) {
    ComboOn("ProfName");
    DropDown();
    EXPECT_EQ(profs->Filter(), "IdUp=null");
    // The new options only show on the next drop-down, so the list is closed with Esc and dropped
    // down again.
    profName->SetOptions(DefaultLookFieldOptions | foIsNullInFilter);
    Type(Qt::Key_Escape);
    DropDown();
    EXPECT_EQ(profs->Filter(), "IdUp is null");
    EXPECT_EQ(Listed(), (QStringList{"Engineer", "Doctor"}));
    Type(Qt::Key_Home);
    Type(Qt::Key_Return);
    EXPECT_EQ(profs->Filter(), "IdUp=1");
    // The professions closing among the children: the filter is taken off.
    profs->Close();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_FALSE(combo->TreeFilterActive());
    EXPECT_EQ(profs->Filter(), "");
    EXPECT_FALSE(profs->Filtered());
    // After reopening, the combo shows the record's own profession and people stays in browse, so
    // the closing wrote nothing.
    profs->Open();
    EXPECT_EQ(combo->Text(), "Civil engineer");
    EXPECT_EQ(people->State(), dsBrowse);
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(LookupTree);
