/*
 * Tests the variant helpers: Null versus other empty values, arrays and their high bound, and
 * conversion to text. It also covers the three-way comparison used to order dataset values, and
 * equality and prefix matching, each with an optional case-insensitive mode.
 */
#include "platform/core/Variants.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace nuv;

TEST(Variants, NullAndArrays) {
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsNull(QVariant(0)));
    // An empty QString is not Null; only Null() is.
    EXPECT_FALSE(VarIsNull(QVariant(QString())));
    QVariant arr = VarArrayOf({1, "Germany", Null()});
    EXPECT_TRUE(VarIsArray(arr));
    EXPECT_EQ(VarArrayHighBound(arr), 2);
    // A value that is not an array reports a high bound of -1.
    EXPECT_EQ(VarArrayHighBound(QVariant(5)), -1);
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStr(2.5), "2.5");
}

TEST(Variants, CompareOrdersAsDatasetsNeed) {
    struct Case {
        QVariant a, b;
        bool caseInsensitive;
        int expected;
    };
    const QDate d(2020, 5, 1);
    // Null sorts before every other value, including 0 and the empty string.
    const Case cases[] = {
        {Null(), Null(), false, 0},
        {Null(), 0, false, -1},
        {"", Null(), false, 1},
        {2, 10, false, -1},                                  // numbers by value, not as text
        {2, 2.0, false, 0},                                  // across integer and float kinds
        {qint64(1) << 53, (qint64(1) << 53) + 1, false, -1}, // exact beyond double precision
        {true, false, false, 1},
        {"abc", "ABD", false, 1}, // code point order
        {"abc", "ABD", true, -1},
        {"abc", "ABC", true, 0},
        {d, QDateTime(d, QTime(10, 0), Qt::UTC), false, -1},
        {QTime(9, 0), QTime(8, 59), false, 1},
        {"10", 9, false, 1}, // numeric text against a number
        {VarArrayOf({1, "b"}), VarArrayOf({1, "a"}), false, 1},
        {VarArrayOf({1}), VarArrayOf({1, "a"}), false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarCompare(c.a, c.b, c.caseInsensitive), c.expected)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        // Each pair is also checked with its sides swapped, so the result must flip sign, for
        // example from -1 to 1.
        EXPECT_EQ(VarCompare(c.b, c.a, c.caseInsensitive), -c.expected);
    }
}

TEST(Variants, EqualityAndPartialKeys) {
    EXPECT_TRUE(VarEquals(Null(), Null()));
    // Null never equals the empty string.
    EXPECT_FALSE(VarEquals(Null(), ""));
    EXPECT_TRUE(VarEquals("Ger", "ger", true));
    EXPECT_TRUE(VarStartsWith("Germany", "Ger"));
    EXPECT_FALSE(VarStartsWith("Germany", "ger"));
    EXPECT_TRUE(VarStartsWith("Germany", "ger", true));
    EXPECT_FALSE(VarStartsWith(Null(), "G"));
    // Null starts with Null but not with any text prefix.
    EXPECT_TRUE(VarStartsWith(Null(), Null()));
}
