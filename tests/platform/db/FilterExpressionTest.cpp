/*
 * Tests how filter text is compiled against a fixed ten-column schema and then evaluated over five
 * in-memory records. `resolve` maps a field name, ignoring case, to its column index and type for
 * TFilterExpression::Compile. `matchingIds` then runs Matches on each record, passing a callback
 * that reads a value by index, and collects the Id (column 0) of every record that passes.
 * `expectMatches` checks a table of text, options and expected ids, and records any raised
 * Exception as a failure so the remaining cases still run. The other tests cover empty text, the
 * reported field indexes, exact error messages and the nesting limit.
 */
#include "platform/db/FilterExpression.h"

#include "platform/core/Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// The position of a Column in Columns is the index that resolve returns, so every row in records()
// must list its values in that same order.
struct Column {
    QString name;
    QMetaType::Type type;
};

// "First name" contains a space, so a filter has to name it in [] or "" quotes; "Lang" is 64-bit
// and "Price" is a double, which lets numbers of different kinds meet.
const QList<Column> Columns = {
    {"Id", QMetaType::Int},
    {"Name", QMetaType::QString},
    {"Price", QMetaType::Double},
    {"Active", QMetaType::Bool},
    {"Born", QMetaType::QDate},
    {"Prof", QMetaType::Int},
    {"First name", QMetaType::QString},
    {"Lang", QMetaType::LongLong},
    {"Start", QMetaType::QTime},
    {"Stamp", QMetaType::QDateTime},
};

// A default-constructed QVariant, used in records() wherever a field is Null.
const QVariant N; // Null

QList<QVariantList> records() {
    // Row 1's Stamp is midnight UTC on Born's date, which is why "Stamp = Born" matches only Id 1.
    // Row 2's noon stamp is the only one later than 11:59:59.
    const QDateTime noon(QDate(2020, 1, 15), QTime(12, 0));
    return {
        {1, "Germany", 10.5, true, QDate(2020, 1, 15), 2, "Anna", 3LL, QTime(9, 30),
         QDateTime(QDate(2020, 1, 15), QTime(0, 0), Qt::UTC)},
        {2, "O'Brien", 3.0, false, QDate(1999, 12, 31), N, "anna", 1LL, QTime(14, 0), noon},
        {3, "germany", 2.5, true, QDate(2020, 3, 1), 1, "Bob", 3LL, QTime(8, 15, 30), N},
        {4, "Ger*", 12.0, false, N, 2, N, 12LL, N, N},
        {5, "France", N, N, QDate(2021, 6, 30), N, "Claire", 7LL, QTime(23, 59), N},
    };
}

// An unknown name returns a default TFilterFieldInfo, and Compile then reports "Field '...' not
// found".
TFilterFieldInfo resolve(const QString& name) {
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return {i, Columns[i].type};
    return {};
}

QList<int> matchingIds(const TFilterExpression& filter) {
    QList<int> ids;
    // records() builds a fresh list on every call, and the callback reads the current record by
    // reference only while Matches runs.
    for (const QVariantList& record : records())
        if (filter.Matches([&](int index) { return record.at(index); }))
            ids << record.at(0).toInt();
    return ids;
}

struct MatchCase {
    const char* text;
    TFilterOptions options;
    QList<int> ids;
};

void expectMatches(const QList<MatchCase>& cases) {
    for (const MatchCase& c : cases) {
        // Labels each failure with the filter text, so a table row that fails can be found.
        SCOPED_TRACE(c.text);
        try {
            EXPECT_EQ(matchingIds(TFilterExpression::Compile(c.text, resolve, c.options)), c.ids);
        } catch (const Exception& e) {
            // Catches the base Exception, so a case that wrongly raises counts as one failure and
            // does not end the loop.
            ADD_FAILURE() << "raised: " << e.what();
        }
    }
}

const TFilterOptions CI = foCaseInsensitive;

} // namespace

// Example: "Lang = Price" matches only row 4, where the qint64 12 equals the double 12.0. Row 5's
// Price is Null, so it never passes a comparison with Lang.
TEST(FilterExpression, ComparesNumbersAcrossKinds) {
    expectMatches({
        {"Lang = 3", {}, {1, 3}},
        {"Lang <> 3", {}, {2, 4, 5}},
        {"Lang < 3", {}, {2}},
        {"Lang > 3", {}, {4, 5}},
        {"Lang <= 3", {}, {1, 2, 3}},
        {"Lang >= 7", {}, {4, 5}},
        {"3 < Lang", {}, {4, 5}},
        {"7>=Lang", {}, {1, 2, 3, 5}},
        {"Lang < 2.5", {}, {2}},
        {"Lang > -1e1", {}, {1, 2, 3, 4, 5}},
        {"Lang = +7.0", {}, {5}},
        {"Lang = '7'", {}, {5}},
        {"Price > 3", {}, {1, 4}},
        {"Price <= 3.0", {}, {2, 3}},
        {"Price = .25e1", {}, {3}},
        {"Lang < Price", {}, {1, 2}},
        {"Lang = Price", {}, {4}},
        {"Id = Id", {}, {1, 2, 3, 4, 5}},
    });
}

// Case-sensitive "Name > 'Z'" matches only "germany", because lowercase letters order after 'Z'.
// With CI nothing matches. A trailing * is a prefix match, but foNoPartialCompare makes it
// literal, which leaves only row 4's "Ger*".
TEST(FilterExpression, ComparesStrings) {
    expectMatches({
        {"Name = 'Germany'", {}, {1}},
        {"Name = 'O''Brien'", {}, {2}},
        {"Name <> 'Germany'", {}, {2, 3, 4, 5}},
        {"Name > 'Z'", {}, {3}},
        {"Name > 'Z'", CI, {}},
        {"Name = 'GERMANY'", CI, {1, 3}},
        {"Name = 'Ger*'", {}, {1, 4}},
        {"Name = 'ger*'", CI, {1, 3, 4}},
        {"Name = 'Ger*'", foNoPartialCompare, {4}},
        {"Name <> 'Ger*'", {}, {1, 2, 3, 5}},
        {"'Fr*' = Name", {}, {5}},
        {"Name >= 'Ger' and Name <= 'Ger\u00ff'", {}, {1, 4}},
        {"name = 'France'", {}, {5}},
        {"[First name] = 'anna'", {}, {2}},
        {"\"First name\" = 'anna'", CI, {1, 2}},
        {"Name > [First name]", {}, {1, 3, 5}},
        {"Name > [First name]", CI, {1, 2, 3, 5}},
    });
}

// A Null never satisfies a comparison with a value: "Prof <> 2" gives only {3} and leaves out the
// Null rows 2 and 5. Yet "not Active" accepts row 5, whose Active is Null.
TEST(FilterExpression, NullsAndBooleans) {
    expectMatches({
        {"Prof = null", {}, {2, 5}},
        {"Prof=NULL", {}, {2, 5}},
        {"null = Prof", {}, {2, 5}},
        {"Prof is null", {}, {2, 5}},
        {"Prof <> null", {}, {1, 3, 4}},
        {"Prof IS NOT NULL", {}, {1, 3, 4}},
        {"Prof <> 2", {}, {3}},
        {"Prof > null", {}, {}},
        {"Active", {}, {1, 3}},
        {"not Active", {}, {2, 4, 5}},
        {"Active = True", {}, {1, 3}},
        {"Active = false", {}, {2, 4}},
        {"Active <> TRUE", {}, {2, 4}},
        {"Active = 'true'", {}, {1, 3}},
        {"True", {}, {1, 2, 3, 4, 5}},
    });
}

// A database may hold '' where a string field would store Null; the filter
// sees Null either way.
TEST(FilterExpression, EmptyTextIsNull) {
    // This record has only seven values, and record.value() returns a null QVariant past the end.
    // Name is '' and First name is "x", so each of the six texts holds only if '' is read as Null.
    const QVariantList record = {1, QString(""), N, N, N, N, QString("x")};
    for (const char* text : {"Name is null", "not (Name < 'b')", "not (Name <> 'x')",
                             "not (Name = '*')", "not (Name <> [First name])", "Name = null"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TFilterExpression::Compile(text, resolve).Matches([&](int index) {
            return record.value(index);
        }));
    }
}

TEST(FilterExpression, PrecedenceAndParentheses) {
    expectMatches({
        {"(Prof = 2) or (Prof is null)", {}, {1, 2, 4, 5}},
        {"Active or Lang = 1 and Prof = 2", {}, {1, 3}},
        {"not Active and Lang = 12", {}, {4}},
        {"not (Lang = 3 or Lang = 1)", {}, {4, 5}},
        {"not not Active", {}, {1, 3}},
        {"((Lang = 3) and ((Name = 'germany') or (Prof = 7)))", {}, {3}},
        {"lang = 1 OR Name = 'France'", {}, {2, 5}},
        {"Lang=1 or Lang=7 or Lang=12", {}, {2, 4, 5}},
        {"(Lang=3)and(Prof=1)", {}, {3}},
    });
}

TEST(FilterExpression, DatesAndTimesWrittenAsStrings) {
    expectMatches({
        {"Born = '2020-01-15'", {}, {1}},
        {"Born < '1/1/2020'", {}, {2}},
        {"Born = '3/1/2020'", {}, {3}},
        {"Born = '1.3.2020'", {}, {3}},
        {"Born >= '1.3.2020'", {}, {3, 5}},
        {"Born > '2020-03-01 12:00'", {}, {5}},
        {"Born is null", {}, {4}},
        {"Start < '9:00'", {}, {3}},
        {"Start >= '14:00:00'", {}, {2, 5}},
        {"Start = '08:15:30'", {}, {3}},
        {"Stamp > '2020-01-15 11:59:59'", {}, {2}},
        {"Stamp >= '2020-01-15'", {}, {1, 2}},
        {"Stamp = Born", {}, {1}},
    });
}

TEST(FilterExpression, FarOffDatesKeepTheirOrder) {
    const TFilterExpression before = TFilterExpression::Compile("Born < '2020-01-01'", resolve);
    // A billion years either side of 2020 still has to order correctly against the compiled date.
    const QDate farFuture = QDate(2020, 1, 1).addYears(1'000'000'000);
    const QDate farPast = QDate(2020, 1, 1).addYears(-1'000'000'000);
    EXPECT_FALSE(before.Matches([&](int) { return QVariant(farFuture); }));
    EXPECT_TRUE(before.Matches([&](int) { return QVariant(farPast); }));
}

TEST(FilterExpression, BlankTextAcceptsEveryRecord) {
    for (const QString& text : {QString(), QStringLiteral("  \t ")}) {
        const TFilterExpression filter = TFilterExpression::Compile(text, resolve);
        EXPECT_TRUE(filter.IsEmpty());
        EXPECT_EQ(matchingIds(filter), QList<int>({1, 2, 3, 4, 5}));
    }
    // A default-constructed expression, like blank text, accepts any record.
    EXPECT_TRUE(TFilterExpression().Matches([](int) { return QVariant(); }));
}

TEST(FilterExpression, ReportsEachFieldReadOnce) {
    const TFilterExpression filter = TFilterExpression::Compile(
        "Lang = 3 and (lang > 1 or Name = [First name]) or Prof = null", resolve);
    // Indexes are listed in the order fields are first read, and repeats are dropped: Lang 7 (and
    // "lang" again), Name 1, First name 6, Prof 5.
    EXPECT_EQ(filter.FieldIndexes(), QList<int>({7, 1, 6, 5}));
    EXPECT_EQ(filter.Text(), "Lang = 3 and (lang > 1 or Name = [First name]) or Prof = null");
}

TEST(FilterExpression, RejectsMalformedTextsNamingTheProblem) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Name = 'abc", "unterminated string starting at position 8"},
        {"Lang =", "expected a field name or value but found end of expression"},
        {"Lang = 3 and", "expected a field name or value but found end of expression"},
        {"and Lang = 3", "expected a field name or value but found 'and' at position 1"},
        {"Lang = = 3", "expected a field name or value but found '=' at position 8"},
        {"(Lang = 3", "missing ')' for '(' at position 1"},
        {"((Lang = 3)", "missing ')' for '(' at position 1"},
        {"Lang = 3)", "unexpected ')' at position 9"},
        {"Lang = 3 xyz", "unexpected 'xyz' at position 10"},
        {"(Lang = 3 Prof = 2)", "unexpected 'Prof' at position 11"},
        {"()", "empty parentheses at position 1"},
        {"Active and ()", "empty parentheses at position 12"},
        {"[First name = 'x'", "missing ']' for the field name at position 1"},
        {"\"First name = 'x'", "unterminated field name starting at position 1"},
        {"Lang = 3 # 4", "unexpected character '#' at position 10"},
        {"Lang = 1.2.3", "invalid number '1.2.3' at position 8"},
        {"Lang = 12abc", "invalid number '12abc' at position 8"},
        {"Lang = 1e", "invalid number '1e' at position 8"},
        {"Prof is 3", "expected 'null' after 'is' but found '3' at position 9"},
        {"Nope = 1", "Field 'Nope' not found"},
        {"Lang = 1 or [Last name] is null", "Field 'Last name' not found"},
        {"Lang = 'abc'", "Type mismatch in expression"},
        {"Price > 'cheap'", "Type mismatch in expression"},
        {"Born = '2020-13-45'", "Type mismatch in expression"},
        {"Born = '2020-01-15 25:00'", "Type mismatch in expression"},
        {"Start = '2020-01-15'", "Type mismatch in expression"},
        {"Born = 2020", "Type mismatch in expression"},
        {"Name = 3", "Type mismatch in expression"},
        {"Active = 'maybe'", "Type mismatch in expression"},
        {"Lang < Name", "Type mismatch in expression"},
        {"Name", "Type mismatch in expression"},
        {"'a' = 1", "Type mismatch in expression"},
    };
    // Only EDatabaseError is caught, so an exception of any other type escapes and fails the test.
    auto expectError = [](const QString& text, const char* message) {
        try {
            TFilterExpression::Compile(text, resolve);
            ADD_FAILURE() << "no error raised";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(message)) << e.what();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectError(c.text, c.message);
    }
    // Hostile nesting is refused before it can exhaust the stack.
    expectError(QString(100'000, u'(') + "Active", "nested too deeply");
    expectError(QString("not ").repeated(100'000) + "Active", "nested too deeply");
}
