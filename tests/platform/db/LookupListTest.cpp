#include "platform/db/LookupList.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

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

// Whole-number keys live in a table of their own that grows as keys come:
// every key of many (neighbours, far apart, negative, beyond 32 bits) is
// found with its value and the bytes it was added with, through each growth.
TEST(LookupList, ManyWholeNumberKeysKeepTheirValuesAndPreparedBytes) {
    TLookupList list;
    QList<qint64> keys;
    for (qint64 i = 0; i < 1000; ++i)
        keys << i << -i - 1 << (i << 32) + 7 << i * 1024;
    for (qint64 key : keys)
        list.Add(key, QString::number(key), QByteArray::number(key));
    // Two keys come twice: 7 (as 0 << 32 + 7) and 0 (as 0 * 1024).
    EXPECT_EQ(list.Count(), 3998);
    for (qint64 key : keys) {
        QByteArrayView prepared;
        const QVariant* value = list.Find(key, &prepared);
        ASSERT_TRUE(value) << key;
        EXPECT_EQ(*value, QString::number(key));
        EXPECT_EQ(prepared.toByteArray(), QByteArray::number(key));
    }
    EXPECT_EQ(list.Find(1000 * 1024 + 1), nullptr);
    EXPECT_EQ(list.Find(QString("7")), nullptr);
}

TEST(LookupList, AKeyKeepsItsFirstValueAndBytesWhateverItsType) {
    TLookupList list;
    list.Add(2, "int", "a");
    list.Add(2.0, "double", "b");
    list.Add(QVariantList{2}, "array", "c");
    list.Add(true, "true", "d");
    list.Add(1, "one", "e");
    // Beyond what a 64-bit integer holds: a key of its own.
    list.Add(quint64(1) << 63, "big", "f");
    list.Add(std::numeric_limits<qint64>::min(), "least", "g");
    list.Add("x", "text", "h");
    list.Add(QVariant(), "null");
    EXPECT_EQ(list.Count(), 6);
    const struct {
        QVariant key;
        QVariant value;
        QByteArray prepared;
    } cases[] = {
        {qint64(2), "int", "a"},
        {QVariantList{2.0}, "int", "a"},
        {1, "true", "d"},
        {quint64(1) << 63, "big", "f"},
        {std::numeric_limits<qint64>::min(), "least", "g"},
        {"x", "text", "h"},
        {QVariant(), "null", ""},
    };
    for (const auto& c : cases) {
        QByteArrayView prepared;
        const QVariant* value = list.Find(c.key, &prepared);
        ASSERT_TRUE(value) << c.key.toString().toStdString();
        EXPECT_EQ(*value, c.value);
        EXPECT_EQ(prepared.toByteArray(), c.prepared);
    }
    EXPECT_EQ(list.Find(-double(quint64(1) << 63)), nullptr);
    list.Clear();
    EXPECT_EQ(list.Find(2), nullptr);
    list.Add(2, "again");
    EXPECT_EQ(list.ValueOfKey(2.0), QVariant("again"));
}

} // namespace
