/*
 * Tests NuvOther's table of global hooks and class references that other units fill: the list of
 * assigned entry names, how library initialisation and finalisation fill and empty the entries,
 * class references that create data sets, and chaining of FieldDefaultsHook.
 */
#include "library/core/NuvOther.h"

#include "library/Initialization.h"
#include "library/core/NuvDB.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <gtest/gtest.h>

using namespace nuv;

TEST(NuvOther, EveryEntryIsEmptyAfterInitialisation) {
    InitializeNuvLibrary();
    // The units fill entries of their own; NuvOther's initialisation empties
    // them all.
    InitializeNuvOther();
    EXPECT_TRUE(AssignedNuvOtherHooks().isEmpty());

    // Every entry is assigned, but only some of them appear in AssignedNuvOtherHooks.
    PlainIntegerEditHook = [](TComponentCore*, TField*) -> TControl* { return nullptr; };
    DBLookupControlHook = [](TComponentCore*, TField*) -> TControl* { return nullptr; };
    GridEditorHook = [](QObject*, TField*, QChar) -> TControl* { return nullptr; };
    PrintGridRecordHook = [](QObject*) {};
    FieldDefaultsHook = [](TField*, qint32, qint32) {};
    LookupComboHook = [](QObject*) {};
    OtherQueryClass = TDataSetClass::Of<TQuery>();
    DataSetOpenHook = [](TDataSet*) {};
    ValueReturned = true;
    // The names follow a fixed order, not the order of assignment, and DataSetOpenHook and
    // ValueReturned are left out.
    EXPECT_EQ(AssignedNuvOtherHooks(),
              (QStringList{"PlainIntegerEditHook", "DBLookupControlHook", "GridEditorHook",
                           "PrintGridRecordHook", "OtherQueryClass", "FieldDefaultsHook",
                           "LookupComboHook"}));

    FinalizeNuvLibrary();
    EXPECT_TRUE(AssignedNuvOtherHooks().isEmpty());
    InitializeNuvLibrary();
    // A fresh library initialisation leaves OtherQueryClass unassigned and ValueReturned false but
    // fills DataSetOpenHook again.
    EXPECT_FALSE(OtherQueryClass);
    EXPECT_TRUE(DataSetOpenHook); // the lookup unit prepares its fields there
    EXPECT_FALSE(ValueReturned);
    FinalizeNuvLibrary();
    EXPECT_FALSE(DataSetOpenHook);
}

TEST(NuvOther, AClassReferenceMakesInstancesOfItsClass) {
    // A default class reference creates nothing and has an empty class name.
    TDataSetClass none;
    EXPECT_EQ(none.Create(nullptr), nullptr);
    EXPECT_EQ(none.ClassName(), "");

    TDataSetClass tables = TDataSetClass::Of<TTable>();
    // Of<T> compares equal only for the same class, and Create builds an instance owned by the
    // given component.
    EXPECT_EQ(tables.ClassName(), "nuv::TTable");
    EXPECT_TRUE(tables == TDataSetClass::Of<TTable>());
    EXPECT_FALSE(tables == TDataSetClass::Of<TQuery>());
    TComponent owner;
    TDataSet* made = tables.Create(&owner);
    EXPECT_TRUE(qobject_cast<TTable*>(made));
    EXPECT_EQ(made->Owner(), &owner);
}

TEST(NuvOther, UnitsChainIntoFieldDefaultsInTheOrderTheyInitialise) {
    InitializeNuvOther();
    QStringList calls;
    // Each chained hook runs after the ones chained before it, with the same arguments.
    ChainFieldDefaultsHook(
        [&](TField*, qint32 a, qint32 b) { calls << QString("lookup %1 %2").arg(a).arg(b); });
    ChainFieldDefaultsHook(
        [&](TField*, qint32 a, qint32 b) { calls << QString("list %1 %2").arg(a).arg(b); });
    FieldDefaultsHook(nullptr, 3, 4);
    EXPECT_EQ(calls, QStringList({"lookup 3 4", "list 3 4"}));
    // Finalising NuvOther drops the whole chain.
    FinalizeNuvOther();
    EXPECT_FALSE(FieldDefaultsHook);
}
