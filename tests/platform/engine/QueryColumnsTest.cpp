/*
 * Checks how ColumnTypeFromValues picks a field type and text size for one column of rows already
 * read, using only the values. complete tells it whether these rows are the whole result. Nulls
 * are skipped, and an incomplete result widens the guess: small integers become ftLargeint, and
 * text gets size 255. Text size counts characters, so "été" is 3 although its UTF-8 form has 5
 * bytes.
 */
#include "platform/engine/QueryColumns.h"

#include <gtest/gtest.h>

using namespace nuv;

// 9000 characters pushes text past a string into ftMemo; mixed numbers and text give ftString
// sized by the longest text form, "12345".
TEST(QueryColumnsTest, TypesExpressionColumnsFromTheirValues) {
    const QString longText(9000, u'x');
    struct Case {
        const char* what;
        QVariantList values;
        bool complete;
        TFieldType type;
        int size;
    };
    const Case cases[] = {
        {"small integers, whole result", {1, qint64(-5), QVariant()}, true, ftInteger, 0},
        {"small integers, more rows follow", {1, 2}, false, ftLargeint, 0},
        {"a 64-bit integer", {qint64(1) << 40}, true, ftLargeint, 0},
        {"reals and integers", {1, 2.5}, true, ftFloat, 0},
        {"text: the longest value in characters",
         {"ab", QString::fromUtf8("\xc3\xa9t\xc3\xa9")},
         true,
         ftString,
         3},
        {"text, more rows follow", {"ab"}, false, ftString, 255},
        {"numbers mixed with text", {12345, "a"}, true, ftString, 5},
        {"text too long for a string", {longText}, true, ftMemo, 0},
        {"blobs", {QByteArray("\x01\x02", 2), "a"}, true, ftBlob, 0},
        {"only Nulls", {QVariant(), QVariant(QMetaType(QMetaType::QString))}, true, ftString, 1},
        {"no rows", {}, true, ftString, 1},
    };
    for (const Case& c : cases) {
        std::vector<QVariantList> rows;
        // The value sits in column 1 beside a Null in column 0, so only the column asked for is
        // judged.
        for (const QVariant& v : c.values)
            rows.push_back({QVariant(), v});
        // Starting at -1 shows that size is written in every case, 0 for types that are not text.
        int size = -1;
        EXPECT_EQ(ColumnTypeFromValues(rows, 1, c.complete, &size), c.type) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
    }
}
