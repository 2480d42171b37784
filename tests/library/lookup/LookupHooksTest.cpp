/*
 * Tests the controls the lookup unit hands out through the NuvOther hooks. DBTextHook makes a text
 * control, PlainLookupControlHook makes a combo that copies the lookup field's settings, and
 * DBLookupControlHook makes a combo that takes only the head settings. SetUp gives langName
 * distinctive values and one level, so each test can tell copied settings from defaults. It also
 * installs LookupComboHook, which records every combo a hook creates. TearDown removes
 * LookupComboHook before the fixture tears down.
 */
#include "library/core/NuvOther.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "tests/library/lookup/LookupFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The controls the lookup unit gives generated record forms through the
// hook table, for LookupFixture's LangName and for its plain key field.
class LookupHooks : public LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        // When the fixture's SetUp fails fatally, langName may never have been made, so the
        // settings below are skipped.
        if (HasFatalFailure()) return;
        langName->SetListFieldIndex(1);
        langName->SetHeadColor(0x123456);
        langName->SetHeadLine(false);
        langName->SetLookupLevelUp("Up");
        langName->SetLookupLevelDown("Down");
        langName->SetLookupFilterField("Lang");
        langName->SetOptions(langName->Options() | foAutoResorting);
        auto* level = static_cast<TNuvLookupLevelItem*>(langName->LookupLevels()->Add());
        level->SetDataSet(langs.get());
        level->SetKeyField("Id");
        level->SetResultFields("Name");
        // The lambda captures this, so TearDown clears the hook before the fixture is destroyed,
        // keeping later combos from writing into a dead list.
        LookupComboHook = [this](QObject* combo) { hooked << combo; };
    }
    void TearDown() override {
        LookupComboHook = nullptr;
        LookupFixture::TearDown();
    }
    QList<QObject*> hooked;
    // Passed to every hook, and each test checks that the created control reports it as its Owner.
    TComponent owner;
};

TEST_P(LookupHooks, TheUnitFillsTheRecordFormsLookupHooks) {
    const QStringList assigned = AssignedNuvOtherHooks();
    // The unit is expected to have filled all three of these hook entries.
    for (const char* name : {"PlainLookupControlHook", "DBTextHook", "DBLookupControlHook"})
        EXPECT_TRUE(assigned.contains(name)) << name;
}

TEST_P(LookupHooks, DBTextShowsEveryResultValueOfALookupField) {
    auto* text = qobject_cast<TNuvDBText*>(DBTextHook(&owner, langName));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Owner(), &owner);
    EXPECT_EQ(text->LookField(), "id;Name");
    // A field that is not a lookup field still gets a text control, but with an empty LookField.
    auto* plain = qobject_cast<TNuvDBText*>(DBTextHook(&owner, people->FieldByName("Lang")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->LookField(), "");
    EXPECT_TRUE(hooked.isEmpty()); // labels are no combos
}

TEST_P(LookupHooks, APlainModeComboCopiesTheLookupFieldsSettings) {
    auto* combo = qobject_cast<TNuvDBLookupCombo*>(PlainLookupControlHook(&owner, langName));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Owner(), &owner);
    EXPECT_EQ(combo->PopupMenu(), DBLookupPopupMenu());
    EXPECT_EQ(combo->ListField(), "id;Name");
    EXPECT_EQ(combo->ListFieldIndex(), 1);
    EXPECT_EQ(combo->HeadColor(), 0x123456);
    EXPECT_FALSE(combo->HeadLine());
    EXPECT_EQ(combo->LookupLevelUp(), "Up");
    EXPECT_EQ(combo->LookupLevelDown(), "Down");
    EXPECT_EQ(combo->LookupFilterField(), "Lang");
    // This includes foAutoResorting, which SetUp added to langName's options.
    EXPECT_EQ(combo->Options(), langName->Options());
    ASSERT_EQ(combo->LookupLevels()->Count(), 1);
    EXPECT_EQ(combo->LookupLevels()->DataSet(0), langs.get());
    // The combo holds its own level item, not the field's.
    EXPECT_NE(combo->LookupLevels()->Level(0), langName->LookupLevels()->Level(0)); // a copy
    // Creating this one combo calls LookupComboHook exactly once.
    EXPECT_EQ(hooked, QList<QObject*>{combo});
    // Another field gives a combo left at its defaults.
    auto* plain = qobject_cast<TNuvDBLookupCombo*>(
        PlainLookupControlHook(&owner, people->FieldByName("Lang")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ListField(), "");
    EXPECT_EQ(plain->LookupLevels()->Count(), 0);
    // The hook fires for the plain field's combo too, so two combos are now recorded.
    EXPECT_EQ(hooked.size(), 2);
}

TEST_P(LookupHooks, ADataAwareComboTakesTheHeadSettingsAndLeavesTheRestToTheField) {
    auto* combo = qobject_cast<TNuvDBLookupCombo*>(DBLookupControlHook(&owner, langName));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Owner(), &owner);
    EXPECT_EQ(combo->PopupMenu(), DBLookupPopupMenu());
    EXPECT_EQ(combo->HeadColor(), 0x123456);
    EXPECT_FALSE(combo->HeadLine());
    // Unlike the plain-mode combo, ListField and the levels stay empty here.
    EXPECT_EQ(combo->ListField(), "");
    EXPECT_EQ(combo->LookupLevels()->Count(), 0);
    EXPECT_EQ(hooked, QList<QObject*>{combo});
}

// Only the Memory backend is instantiated for these tests.
INSTANTIATE_TEST_SUITE_P(Memory, LookupHooks, ::testing::Values(Backend::Memory), BackendName);

} // namespace
