#include "platform/db/LookupList.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

TEST(LookupList, KeysMatchAsTheDatasetComparesValues) {
    TLookupList list;
    list.Add(2, "two");
    list.Add("2", "text two");
    list.Add(QVariantList{1, "a"}, "pair");
    list.Add(QDate(2024, 3, 5), "date");
    list.Add(QVariant(), "null");
    list.Add(0.5, "half");

    const struct {
        QVariant key;
        QVariant value;
    } cases[] = {
        {2, "two"},
        {2.0, "two"}, // whole doubles meet integers
        {qint64(2), "two"},
        {true, QVariant()}, // 1, not 2
        {"2", "text two"},  // texts are their own keys
        {"2.0", QVariant()},
        {QVariantList{1, "a"}, "pair"},
        {QVariantList{1.0, "a"}, "pair"},
        {QVariantList{1, "A"}, QVariant()},
        {QVariantList{"1", "a"}, QVariant()},
        {QVariantList{2}, "two"}, // a one-value array is the value
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC), "date"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1), Qt::UTC), QVariant()},
        {QVariant(), "null"},
        {0.5, "half"},
        {0.50000000000000011, QVariant()},
        {3, QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.ValueOfKey(c.key), c.value) << c.key.toString().toStdString();
}

TEST(LookupList, TheFirstValueOfAKeyStays) {
    TLookupList list;
    list.Add(QVariantList{1, 2}, "first");
    list.Add(QVariantList{1, 2.0}, "second");
    // Elements cannot run into each other: "1" + "2;3" is not "1;2" + "3".
    list.Add(QVariantList{"1", "2;3"}, "a");
    list.Add(QVariantList{"1;2", "3"}, "b");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ValueOfKey(QVariantList{1, 2}), QVariant("first"));
    EXPECT_EQ(list.ValueOfKey(QVariantList{"1;2", "3"}), QVariant("b"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ValueOfKey(QVariantList{1, 2}), QVariant());
}

} // namespace
