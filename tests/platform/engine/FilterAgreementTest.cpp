/*
 * Checks that the engine and the dataset's own filter evaluation agree. A table "kinds", with one
 * column per filterable type, is filled through the fixture's direct connection. It is opened
 * through the engine as a TTable, and its records are copied into a TMemTable, which evaluates
 * every filter itself and serves as the reference. Each filter is applied to both tables, and the
 * sorted ids and error texts are compared. EngineCondition shows the SQL the engine was given in
 * failure messages and counts how many filters were translated. The tests cover random filters
 * from FilterGenerator, fixed edge cases, and very long or deeply nested filters.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/engine/Database.h"
#include "platform/engine/FilterSql.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace nuv;
using namespace nuv::test;

namespace {

// A table with a column of every type the engine filters, and a copy of its
// records in an in-memory table: the engine's records for a filter (sent as
// SQL where it can be) must be exactly those the dataset's own evaluation
// selects in the copy.
struct Column {
    // The column name, also used in filter texts and in LiteralsFor.
    const char* name;
    // The declared type in CREATE TABLE for SQLite; postgresType below plays the same role on
    // PostgreSQL.
    const char* sqliteType;
    const char* postgresType;
    // Values as SQL literals of the column; the first is the engine's own
    // form, later ones forms other programs write (SQLite only).
    QList<QStringList> values;
};

// The order matters. CreateAndFill walks the columns in this order while drawing random numbers,
// so reordering the list changes every random row for a given seed.
const QList<Column>& Columns() {
    static const QList<Column> columns = {
        {"i",
         "INTEGER",
         "INTEGER",
         {{"0"}, {"1"}, {"2"}, {"-1"}, {"5"}, {"100"}, {"2147483647"}, {"-2147483648"}}},
        {"si", "SMALLINT", "SMALLINT", {{"0"}, {"1"}, {"2"}, {"-7"}, {"32767"}, {"-32768"}}},
        {"big",
         "BIGINT",
         "BIGINT",
         {{"0"},
          {"2"},
          {"-5"},
          {"99999999999"},
          {"9007199254740993"},
          {"9223372036854775807"},
          {"-9223372036854775808"},
          {"4611686018427387904"}}},
        {"f",
         "FLOAT",
         "DOUBLE PRECISION",
         {{"0"}, {"0.5"}, {"1"}, {"1.5"}, {"-0.5"}, {"0.1"}, {"1e20"}, {"-1e300"}, {"2"}}},
        {"cur",
         "MONEY",
         "NUMERIC(19,4)",
         {{"0"}, {"1.5"}, {"2"}, {"1.2345"}, {"-7.25"}, {"99999999999.5"}}},
        {"s",
         "VARCHAR(20)",
         "VARCHAR(20)",
         {{"''"},
          {"'a'"},
          {"'apple'"},
          {"'Apple'"},
          {"'apples'"},
          {"'Ärger'"},
          {"'ärger'"},
          {"'Straße'"},
          {"'STRASSE'"},
          {"'\u212Aelvin'"}, // KELVIN SIGN, folding to k
          {"'\u017Ftop'"},   // LONG S, folding to s
          {"'stop'"},
          {"'\U0001F600 smile'"},
          {"'\uFF01bang'"},
          {"'o''Brien'"},
          {"'Zebra'"},
          {"'\u4E2D\u6587'"},
          {"'\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2'"}}},
        {"s2",
         "VARCHAR(20)",
         "VARCHAR(20)",
         {{"''"}, {"'apple'"}, {"'Apple'"}, {"'z'"}, {"'Ärger'"}, {"'\uFF01bang'"}}},
        {"d",
         "DATE",
         "DATE",
         {{"'2021-03-04'", "'2021-03-04 10:00:00'", "''"},
          {"'2020-02-29'"},
          {"'1999-12-31'"},
          {"'2021-03-05'"},
          {"'0001-01-01'"},
          {"'9999-12-31'"}}},
        {"t",
         "TIME",
         "TIME",
         {{"'10:00:00.000'", "'10:00'", "'10:00:00'", "''"},
          {"'10:00:05.250'", "'10:00:05.25'"},
          {"'00:00:00.000'"},
          {"'23:59:59.999'"},
          {"'12:30:00.000'", "'12:30'"}}},
        {"dt",
         "TIMESTAMP",
         "TIMESTAMP",
         {{"'2021-03-04 00:00:00.000'", "'2021-03-04'", "'2021-03-04T00:00'"},
          {"'2021-03-04 10:00:00.000'", "'2021-03-04 10:00'", "'2021-03-04T10:00:00'", "''"},
          {"'2021-03-04 10:00:05.250'", "'2021-03-04T10:00:05.25'"},
          {"'2021-03-05 00:00:00.000'"},
          {"'2020-02-29 23:59:59.999'"}}},
        {"b", "BOOLEAN", "BOOLEAN", {{"0"}, {"1"}}},
    };
    return columns;
}

// Filter literals for each column, of its own type and of others the
// dataset reads as its type.
QStringList LiteralsFor(const QString& column) {
    // The numeric literals mix values inside and outside the integer columns' ranges, fractions,
    // exponents, and quoted texts that the dataset reads as numbers.
    static const QStringList numbers = {"0",
                                        "1",
                                        "2",
                                        "-1",
                                        "1.5",
                                        "0.5",
                                        "-0.5",
                                        "2.0",
                                        "1e3",
                                        "100",
                                        "32767",
                                        "0.1",
                                        "1.2345",
                                        "-7.25",
                                        "1e20",
                                        "-1e300",
                                        "1e999",
                                        "'2'",
                                        "' 1.5 '",
                                        "99999999999.5",
                                        "99999999999",
                                        "9007199254740993",
                                        "9007199254740992.5",
                                        "9223372036854775807",
                                        "9223372036854775808",
                                        "-9223372036854775809",
                                        "2147483647",
                                        "-2147483648",
                                        "4611686018427387904",
                                        "'nan'",
                                        "'inf'"};
    // The text literals include "*" patterns, case variants and characters beyond the Basic
    // Multilingual Plane. These test partial comparison, case folding and code unit order.
    static const QStringList texts = {
        "''",       "'a'",       "'A'",      "'apple'",      "'APPLE'",       "'apples'",
        "'b'",      "'Ärger'",   "'ärger'",  "'Straße'",     "'stop'",        "'STOP'",
        "'kelvin'", "'KELVIN'",  "'z'",      "'Zebra'",      "'o''brien'",    "'a*'",
        "'A*'",     "'*'",       "'st*'",    "'K*'",         "'Ä*'",          "'ab*'",
        "'o''B*'",  "'\u4E2D*'", "'\uFF01'", "'\U0001F600'", "'\U0001F600*'", "'\u017F'",
        "'m'",      "'ſtop'",    "'\u03A3*'"};
    // The date literals are written in several textual forms, with and without a time part.
    static const QStringList dates = {"'2021-03-04'",
                                      "'3/4/2021'",
                                      "'4.3.2021'",
                                      "'2021-03-04 10:00'",
                                      "'2021-03-04T10:00:05.25'",
                                      "'2021-3-4'",
                                      "'2020-02-29 23:59:59.999'",
                                      "'0001-01-01'",
                                      "'9999-12-31'",
                                      "'2021-03-05 00:00:00'"};
    static const QStringList times = {"'10:00'", "'10:00:05.25'", "'9:00'",    "'23:59:59.999'",
                                      "'00:00'", "'12:30:00'",    "'10:00:05'"};
    static const QStringList booleans = {"true", "false", "'TRUE'", "'false'"};
    // The column "id" and all numeric columns fall through to the numbers list.
    if (column == "s" || column == "s2") return texts;
    if (column == "d" || column == "dt") return dates;
    if (column == "t") return times;
    if (column == "b") return booleans;
    return numbers;
}

// Pairs of columns the dataset can compare.
const QList<QPair<QString, QString>>& ComparablePairs() {
    // Leaf draws from these pairs for column-to-column comparisons; the pair ("id", "i") also
    // brings in the primary key.
    static const QList<QPair<QString, QString>> pairs = {
        {"i", "si"},    {"i", "big"}, {"i", "f"},  {"big", "f"}, {"cur", "f"},
        {"big", "cur"}, {"s", "s2"},  {"d", "dt"}, {"dt", "dt"}, {"d", "d"},
        {"t", "t"},     {"b", "b"},   {"id", "i"}};
    return pairs;
}

class FilterAgreementTest : public EngineFixture {
protected:
    // The first rows hold every value in every form, row 21 only Nulls, the
    // rest random values.
    void CreateAndFill(std::mt19937& random, int rows) {
        // The SQLite and PostgreSQL paths differ in the column types used, the value forms
        // inserted, and the spelling of boolean values.
        const bool sqlite = Driver() == TDriverKind::SQLite;
        QStringList definitions = {"id INTEGER PRIMARY KEY"};
        for (const Column& c : Columns())
            definitions << QString("%1 %2").arg(c.name, sqlite ? c.sqliteType : c.postgresType);
        Exec("CREATE TABLE kinds (" + definitions.join(", ") + ")");
        QStringList names = {"id"}, rowValues;
        for (const Column& c : Columns())
            names << c.name;
        for (int id = 1; id <= rows; ++id) {
            QStringList values = {QString::number(id)};
            for (const Column& c : Columns()) {
                QStringList all; // every value in the forms this engine can hold
                for (const QStringList& forms : c.values)
                    all += sqlite ? forms : forms.mid(0, 1);
                QString value = "NULL";
                // Rows 1–20 cycle through all forms, at index (id − 1) % size. For b, rows 1, 2
                // and 3 get "0", "1" and "0". The longest list, s with 18 forms, still fits in 20
                // rows. Row 21 matches neither branch and stays NULL. Later rows are NULL with
                // roughly 1 chance in 7, and otherwise take a random form.
                if (id <= 20)
                    value = all[(id - 1) % all.size()];
                else if (id > 21 && random() % 7 != 0)
                    value = all[int(random() % all.size())];
                // PostgreSQL's BOOLEAN column takes TRUE and FALSE here rather than the integers 0
                // and 1.
                if (!sqlite && QString(c.name) == "b" && value != "NULL")
                    value = value == "1" ? "TRUE" : "FALSE";
                values << value;
            }
            rowValues << "(" + values.join(", ") + ")";
        }
        // All rows go in as a single multi-row INSERT.
        Exec("INSERT INTO kinds (" + names.join(", ") + ") VALUES " + rowValues.join(", "));
        table_->SetDatabaseName(AliasName);
        table_->SetTableName("kinds");
        table_->Open();
        // The copy takes its field definitions and values from the engine's reading of the table,
        // so both sides hold the same converted values whatever form was stored.
        copy_.FieldDefs()->Assign(table_->FieldDefs());
        copy_.Open();
        for (table_->First(); !table_->Eof(); table_->Next()) {
            QVariantList values;
            for (int i = 0; i < table_->FieldCount(); ++i)
                values << table_->Fields()->Fields(i)->AsVariant();
            copy_.AppendRecord(values);
        }
    }

    // The ids the dataset selects, sorted; an error's text when it refuses
    // the filter. Changes only what differs, so the engine reads once.
    static QList<int> Select(TDataSet& ds, const QString& filter, TFilterOptions options,
                             QString& error) {
        QList<int> ids;
        try {
            // Filter options are only set while filtering is off. When the filter text is
            // unchanged, the dataset just moves to the first record instead of being filtered
            // again.
            if (!ds.Filtered() || ds.FilterOptions() != options) {
                ds.SetFiltered(false);
                ds.SetFilterOptions(options);
                ds.SetFilter(filter);
                ds.SetFiltered(true);
            } else if (ds.Filter() != filter) {
                ds.SetFilter(filter);
            } else {
                ds.First();
            }
        } catch (const EDatabaseError& e) {
            // A refused filter gives an empty id list, and its message goes to error, which Agrees
            // compares.
            error = e.Message();
            return ids;
        }
        for (; !ds.Eof(); ds.Next())
            ids << ds.FieldByName("id")->AsInteger();
        // Sorting makes the comparison independent of the order in which each side returns
        // records.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The condition the engine is given for a filter, or an empty text.
    QString EngineCondition(const QString& filter, TFilterOptions options) {
        TFilterSql sql;
        // Known fields map to their double-quoted name and data type. An unknown name leaves the
        // TFilterColumn default-constructed for FilterToSql to handle.
        auto column = [this](const QString& name) {
            TFilterColumn c;
            if (TField* f = table_->FindField(name))
                c = {'"' + f->FieldName() + '"', f->DataType()};
            return c;
        };
        // An empty result means FilterToSql did not translate the filter, so the dataset evaluates
        // it itself.
        return FilterToSql(filter, options, Driver(), column, sql) ? sql.Condition : QString();
    }

    // Checks one filter; false when the engine and the dataset disagree (or,
    // when it must, the dataset refuses the filter).
    bool Agrees(const QString& filter, TFilterOptions options, bool mustCompile = true) {
        QString tableError, copyError;
        const QList<int> expected = Select(copy_, filter, options, copyError);
        const QList<int> actual = Select(*table_, filter, options, tableError);
        // Agreement requires equal ids and equal error texts. With mustCompile false, both sides
        // refusing the filter with the same message also counts as agreement.
        if (expected == actual && tableError == copyError && (copyError.isEmpty() || !mustCompile))
            return true;
        ADD_FAILURE() << "filter: " << filter.toStdString() << "  options: " << int(options)
                      << "\n  SQL: " << EngineCondition(filter, options).toStdString()
                      << "\n  engine: " << ::testing::PrintToString(actual) << " "
                      << tableError.toStdString()
                      << "\n  dataset: " << ::testing::PrintToString(expected) << " "
                      << copyError.toStdString();
        return false;
    }

    void TearDown() override {
        table_.reset(); // before the fixture drops the database
        EngineFixture::TearDown();
    }

    // table_ is held by pointer so that TearDown can destroy it before the base class drops the
    // database.
    std::unique_ptr<TTable> table_ = std::make_unique<TTable>();
    TMemTable copy_;
};

class FilterGenerator {
public:
    explicit FilterGenerator(std::mt19937& random) : random_(random) {}

    QString Condition(int depth) {
        // At depth 0, pick is always 9, which gives a leaf. Otherwise the chances are 2/10 "and",
        // 2/10 "or", 1/10 "not", 1/10 parentheses and 4/10 a leaf. Condition(3) therefore has at
        // most three levels of operators and at most eight leaves.
        const unsigned pick = depth > 0 ? Below(10) : 9;
        // Parts joined by "and" and "or" are not parenthesised, so operator precedence is decided
        // by the filter parser, which both sides share.
        if (pick < 2) return Condition(depth - 1) + " and " + Condition(depth - 1);
        if (pick < 4) return Condition(depth - 1) + " or " + Condition(depth - 1);
        if (pick < 5) return "not (" + Condition(depth - 1) + ")";
        if (pick < 6) return "(" + Condition(depth - 1) + ")";
        return Leaf();
    }

private:
    unsigned Below(unsigned n) { return random_() % n; }
    template <typename List> const auto& Any(const List& list) {
        return list[qsizetype(Below(unsigned(list.size())))];
    }

    QString Leaf() {
        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
        static const QStringList columns = {"id", "i",  "si", "big", "f",  "cur",
                                            "s",  "s2", "d",  "t",   "dt", "b"};
        // The column is drawn even in the cases that ignore it, so every leaf takes the same draws
        // up to the switch.
        const QString column = Any(columns);
        // Cases 5–11, seven chances in twelve, compare a column with a literal on the right. Case
        // 4 puts the literal on the left.
        switch (Below(12)) {
        case 0:
            return column + (Below(2) ? " is null" : " is not null");
        case 1:
            return column + " " + Any(ops) + " null";
        case 2:
            return "b";
        case 3: {
            const auto& pair = Any(ComparablePairs());
            return pair.first + " " + Any(ops) + " " + pair.second;
        }
        case 4:
            return Any(LiteralsFor(column)) + " " + Any(ops) + " " + column;
        default:
            return column + " " + Any(ops) + " " + Any(LiteralsFor(column));
        }
    }

    std::mt19937& random_;
};

} // namespace

// Seeded, so a failure repeats; each failure prints the filter's text.
TEST_P(FilterAgreementTest, RandomFiltersSelectTheDatasetsRecords) {
    // The same generator fills the table first and then builds the filters, so both depend on this
    // seed.
    std::mt19937 random(20240611);
    CreateAndFill(random, 60);
    FilterGenerator generate(random);
    const TFilterOptions optionSets[] = {{}, foCaseInsensitive, foNoPartialCompare};
    int failures = 0, inEngine = 0;
    const int filters = 600;
    // The loop stops after ten disagreements to keep the output short.
    for (int n = 0; n < filters && failures < 10; ++n) {
        const QString filter = generate.Condition(3);
        // n * 3 / filters gives option set 0 for n from 0 to 199, set 1 for 200 to 399, and set 2
        // for 400 to 599.
        const TFilterOptions options = optionSets[n * 3 / filters];
        if (!EngineCondition(filter, options).isEmpty()) ++inEngine;
        // mustCompile is false because a random filter may be refused, for example over mismatched
        // types. That case counts as agreement when both sides refuse it alike.
        if (!Agrees(filter, options, false)) ++failures;
    }
    // Most filters must really have been answered by the engine.
    EXPECT_GT(inEngine, filters / 2);
}

// Where the engines and the dataset part ways unless the translation takes
// care: literals of other types, large numbers, empty text, code unit order,
// letters folding to ASCII, date and time texts of other programs.
TEST_P(FilterAgreementTest, EdgeCasesSelectTheDatasetsRecords) {
    std::mt19937 random(11);
    CreateAndFill(random, 30);
    const TFilterOptions CI = foCaseInsensitive;
    const QList<QPair<const char*, TFilterOptions>> cases = {
        {"i = 1.5", {}},
        {"i > 0.5", {}},
        {"i >= 99999999999", {}},
        {"si < 1e999", {}},
        {"i = '2'", {}},
        {"i <> 'nan'", {}},
        {"big > 9007199254740992.5", {}},
        {"big = 9223372036854775807.0", {}},
        {"big < -9223372036854775809", {}},
        {"f = 0.1", {}},
        {"cur = 1.2345", {}},
        {"cur < 2", {}},
        {"s <> ''", {}},
        {"s > ''", {}},
        {"s <= ''", {}},
        {"s = '*'", {}},
        {"s is null", {}},
        {"not (s < 'b')", {}},
        {"s < '\uFF01'", {}},
        {"s > '\U0001F600'", {}},
        {"s = '\U0001F600*'", {}},
        {"s = 'kelvin'", CI},
        {"s < 'm'", CI},
        {"s = 'st*'", CI},
        {"s <> 'apple'", CI},
        {"s = s2", {}},
        {"s <> s2", {}},
        {"d = '2021-03-04'", {}},
        {"d < '2021-03-04 10:00'", {}},
        {"d = '2021-03-04 10:00'", {}},
        {"d is null", {}},
        {"dt = '2021-03-04 10:00'", {}},
        {"dt >= '3/4/2021'", {}},
        {"dt <> '2021-03-04T00:00'", {}},
        {"t = '10:00'", {}},
        {"t > '10:00:05.2'", {}},
        {"t is not null", {}},
        {"d = dt", {}},
        {"d < dt", {}},
        {"b", {}},
        {"not b", {}},
        {"b = 'TRUE'", {}},
        {"i < f", {}},
        {"big = f", {}},
    };
    // Each case uses the default mustCompile, so the dataset must accept every one of these
    // filters.
    for (const auto& [filter, options] : cases)
        EXPECT_TRUE(Agrees(filter, options));
}

// SQLite refuses SQL nested about 40 levels deep or with 1000 terms in one
// chain; the dataset evaluates such filters itself or they are written shallower.
TEST_P(FilterAgreementTest, LongAndDeepFiltersSelectTheDatasetsRecords) {
    std::mt19937 random(7);
    CreateAndFill(random, 30);
    QStringList terms;
    // This builds 2000 terms: multiples of 7 keep their sign ("i = 7"), and the others are negated
    // ("i = -8"). Only a few terms can match any row.
    for (int i = 0; i < 2000; ++i)
        terms << QString("i = %1").arg(i % 7 == 0 ? i : -i);
    EXPECT_TRUE(Agrees(terms.join(" or "), {}));
    EXPECT_FALSE(EngineCondition(terms.join(" or "), {}).isEmpty()); // grouped, not refused
    // By De Morgan's law, this is the same condition as the "or" chain above.
    EXPECT_TRUE(Agrees("not (" + terms.join(" and not ") + ")", {}));

    // 150 "not"s cancel out, so this reduces to "i = 1". The 151 below reduce to a single "not".
    EXPECT_TRUE(Agrees(QString("not ").repeated(150) + "i = 1", {}));
    EXPECT_TRUE(Agrees(QString("not ").repeated(151) + "(i = 1 or s is null)", {}));
    // Alternating "and" and "or" at every depth up to the dataset's limit on
    // nesting, around the conditions whose SQL nests deepest itself.
    QString nested = "dt < '2021-03-04 10:00' or t > '10:00:05' or s = 'k*'";
    for (int depth = 1; depth <= 130; ++depth) {
        // The number is substituted first and nested last, so that the second arg only fills %2
        // and nothing in nested is read as a marker. Depth 1 gives "not (i > 1 or …)", and depth 2
        // gives "(f < 2 and …)".
        nested = QString(depth % 2 ? "not (i > %1 or %2)" : "(f < %1 and %2)")
                     .arg(depth % 5)
                     .arg(nested);
        // This checks every depth up to 40, then every tenth depth up to 130, which makes 49
        // checks.
        if (depth <= 40 || depth % 10 == 0) {
            // On failure, the message names the depth that broke.
            SCOPED_TRACE(depth);
            EXPECT_TRUE(Agrees(nested, {}));
        }
    }
}

// The suite runs once per driver, with test names ending in "/SQLite" and "/PostgreSQL".
NUV_INSTANTIATE_ENGINE_SUITE(FilterAgreementTest);
