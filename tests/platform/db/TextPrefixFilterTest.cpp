#include "platform/db/MemTable.h"
#include "platform/db/TextOrder.h"
#include "tests/platform/db/PeopleTable.h"
#include "tests/platform/db/TextPrefixSamples.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

// The dataset's own evaluation (an in-memory table, and every filter the
// engine does not take): a trailing wildcard and the range up to
// HighestTextCharacter() both select exactly the names that begin with the
// prefix, with and without case.
TEST(TextPrefixFilter, WildcardAndRangeSelectTheNamesThatBeginWithThePrefix) {
    TMemTable table;
    DefinePeople(table);
    table.Open();
    FillPeople(table, PrefixSampleNames());
    table.SetFiltered(true);
    for (const TFilterOptions options : {TFilterOptions(), TFilterOptions(foCaseInsensitive)}) {
        table.SetFilterOptions(options);
        const auto sensitivity =
            options.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (const QString& prefix : PrefixSamplePrefixes()) {
            for (const QString& filter : PrefixFilters("Name", prefix)) {
                table.SetFilter(filter);
                EXPECT_EQ(ColumnValues(table, "Name"), NamesBeginningWith(prefix, sensitivity))
                    << filter.toStdString() << " options " << int(options);
            }
        }
    }
}

// Code point order, the order of UTF-8 bytes, also where UTF-16 code units
// order otherwise; without case after folding each character.
TEST(TextPrefixFilter, TextsCompareByCodePoint) {
    struct Case {
        QString lower, higher;
        Qt::CaseSensitivity sensitivity;
    };
    const Case cases[] = {
        {"a", "b", Qt::CaseSensitive},
        {"B", "a", Qt::CaseSensitive},
        {"a", "B", Qt::CaseInsensitive},
        {"ab", "abc", Qt::CaseSensitive},
        {QString::fromUtf8("\uFFFF"), QString::fromUtf8("\U00010000"), Qt::CaseSensitive},
        {QString::fromUtf8("x\uE000"), QString::fromUtf8("x\U0001F600"), Qt::CaseInsensitive},
        {QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F601"), Qt::CaseSensitive},
        {QString::fromUtf8("ab\U0001F601z"), "ab" + HighestTextCharacter(), Qt::CaseSensitive},
        {QString::fromUtf8("\u212Aa"), "KB", Qt::CaseInsensitive}, // KELVIN SIGN folds to k
        {QString::fromUtf8("\U00010400"), QString::fromUtf8("\U00010429"), Qt::CaseInsensitive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTextByCodePoint(c.lower, c.higher, c.sensitivity), -1)
            << c.lower.toStdString() << " < " << c.higher.toStdString();
        EXPECT_EQ(CompareTextByCodePoint(c.higher, c.lower, c.sensitivity), 1);
        EXPECT_EQ(CompareTextByCodePoint(c.lower, c.lower, c.sensitivity), 0);
    }
    EXPECT_EQ(CompareTextByCodePoint(QString::fromUtf8("\U00010400"),
                                     QString::fromUtf8("\U00010428"), Qt::CaseInsensitive),
              0); // DESERET capital and small letter
}

// A partial search without case finds the first name that begins with the
// prefix, folded as QString folds, character by character from the stored
// UTF-8 (the in-memory table's and a query's search).
TEST(TextPrefixFilter, PartialLocateWithoutCaseFindsTheFirstNameBeginningWithThePrefix) {
    TMemTable table;
    DefinePeople(table);
    table.Open();
    const QStringList names = PrefixSampleNames();
    FillPeople(table, names);
    QStringList prefixes = PrefixSamplePrefixes();
    prefixes << QString::fromUtf8("ИВАН") << QString::fromUtf8("ΣΊΣ") << "K"
             << "STO" << QString::fromUtf8("\u212A") << QString::fromUtf8("\U0001F600 S") << "abcd";
    for (const QString& prefix : prefixes) {
        const QStringList matches = [&] {
            QStringList found;
            for (const QString& name : names)
                if (name.startsWith(prefix, Qt::CaseInsensitive)) found << name;
            return found;
        }();
        EXPECT_EQ(table.Locate("Name", prefix, loPartialKey | loCaseInsensitive),
                  !matches.isEmpty())
            << prefix.toStdString();
        if (!matches.isEmpty()) {
            EXPECT_EQ(table.FieldByName("Name")->AsString(), matches.first())
                << prefix.toStdString();
        }
    }
}
