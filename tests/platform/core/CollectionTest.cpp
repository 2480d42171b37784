/*
 * Tests collections through TTestCollection and its items. It covers positions and ids as items
 * are inserted, moved, freed and deleted, and the errors for bad indices and for a class that is
 * not an item. It checks the update notifications recorded in the updates list, where a block of
 * changes or a Clear arrives as one null entry. It also covers Assign, which makes separate copies
 * of items and their properties.
 */
#include "platform/core/Collection.h"

#include "platform/core/Exceptions.h"
#include "tests/platform/core/FilerTestClasses.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Collects the KeyField of each item in order, so one comparison checks the whole order.
QStringList keysOf(const TTestCollection& items) {
    QStringList keys;
    for (int i = 0; i < items.Count(); ++i)
        keys.append(items.Item(i)->KeyField());
    return keys;
}

TTestItem* addItem(TTestCollection& items, const QString& key) {
    auto* item = static_cast<TTestItem*>(items.Add());
    item->SetKeyField(key);
    return item;
}

} // namespace

TEST(Collection, ItemsKeepPositionsAndIds) {
    TTestCollection items;
    TTestItem* a = addItem(items, "a");
    TTestItem* b = addItem(items, "b");
    static_cast<TTestItem*>(items.Insert(0))->SetKeyField("first");
    EXPECT_EQ(keysOf(items), QStringList({"first", "a", "b"}));
    EXPECT_EQ(a->Collection(), &items);
    // Inserting at 0 shifted a and b up by one, so b, added second, is now at index 2.
    EXPECT_EQ(b->Index(), 2);

    b->SetIndex(0);
    EXPECT_EQ(keysOf(items), QStringList({"b", "first", "a"}));
    // With three items the valid indices are 0 to 2, so moving to 3 is refused.
    EXPECT_THROW(b->SetIndex(3), EListError);
    EXPECT_EQ(items.FindItemID(a->ID()), a);

    // Freeing an item takes it out; ids are never handed out again.
    const int idOfA = a->ID();
    delete a;
    EXPECT_EQ(keysOf(items), QStringList({"b", "first"}));
    EXPECT_EQ(items.FindItemID(idOfA), nullptr);
    // A new item gets an id above any handed out before, even though a's id is free again.
    EXPECT_GT(addItem(items, "c")->ID(), idOfA);
    items.Delete(0);
    EXPECT_EQ(keysOf(items), QStringList({"first", "c"}));

    try {
        items.Items(2);
        ADD_FAILURE() << "index 2 accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(items.Insert(3), EListError);
    EXPECT_THROW({ TCollection wrong(&TTestFont::staticMetaObject); }, EComponentError);
}

TEST(Collection, UpdateReportsChangesOncePerBlock) {
    TTestCollection items;
    TTestItem* a = addItem(items, "a");
    items.updates.clear();
    a->SetWidth(1);
    EXPECT_EQ(items.updates, QList<TCollectionItem*>({a}));

    items.updates.clear();
    items.BeginUpdate();
    a->SetWidth(2);
    items.Add();
    items.Delete(1);
    EXPECT_TRUE(items.updates.isEmpty());
    items.EndUpdate();
    // SetWidth, Add and Delete inside the block are reported together as a single null entry at
    // EndUpdate, not one entry per change.
    EXPECT_EQ(items.updates, QList<TCollectionItem*>({nullptr}));

    items.updates.clear();
    items.Clear();
    EXPECT_EQ(items.updates, QList<TCollectionItem*>({nullptr}));
    EXPECT_EQ(items.Count(), 0);
}

TEST(Collection, AssignCopiesItemsWithTheirProperties) {
    TComponent dataSet;
    TTestCollection source;
    TTestItem* original = addItem(source, "Id");
    original->SetDataSet(&dataSet);
    original->SetWidth(5);
    addItem(source, "Name");

    TTestCollection copy;
    addItem(copy, "old");
    copy.Assign(&source);
    EXPECT_EQ(keysOf(copy), QStringList({"Id", "Name"}));
    EXPECT_EQ(copy.Item(0)->DataSet(), &dataSet);
    EXPECT_EQ(copy.Item(0)->Width(), 5);
    // The copy holds its own item, which is why changing the original's KeyField below leaves the
    // copy unchanged.
    EXPECT_NE(copy.Item(0), original);

    original->SetKeyField("changed");
    EXPECT_EQ(copy.Item(0)->KeyField(), "Id");
    TStringList notACollection;
    // Assign accepts only collections; a string list raises EConvertError.
    EXPECT_THROW(copy.Assign(&notACollection), EConvertError);
}
