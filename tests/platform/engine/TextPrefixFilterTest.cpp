#include "platform/db/Field.h"
#include "platform/engine/Table.h"
#include "platform/engine/TableCursor.h"
#include "tests/platform/db/TextPrefixSamples.h"
#include "tests/platform/engine/EngineFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A table whose engine filter the test can read.
class InspectedTable : public TTable {
public:
    const TTableCursor* EngineCursor() const { return dynamic_cast<const TTableCursor*>(Cursor()); }
};

// ASCII without k and s (which KELVIN SIGN and LONG S fold to): lowering
// ASCII letters then folds as the dataset does, so a case-insensitive index
// can answer a search without case.
bool FoldsLikeACaseInsensitiveIndex(const QString& prefix) {
    for (QChar c : prefix)
        if (c.unicode() > 0x7F || c.toLower() == u'k' || c.toLower() == u's') return false;
    return true;
}

// The names of the sample table and, as its only index, a case-insensitive
// one on them: what a lookup list searches.
class TextPrefixFilterTest : public EngineFixture {
protected:
    void CreateWords(const QString& collation = {}) {
        const bool sqlite = Driver() == TDriverKind::SQLite;
        Exec("CREATE TABLE words (id INTEGER PRIMARY KEY, name VARCHAR(20)" + collation + ")");
        Exec(sqlite ? "CREATE INDEX words_name ON words (name COLLATE NOCASE)"
                    : "CREATE INDEX words_name ON words (lower(name))");
        QStringList rows;
        const QStringList names = PrefixSampleNames();
        for (qsizetype i = 0; i < names.size(); ++i)
            rows << "(" + QString::number(i + 1) + ", '" + QString(names[i]).replace("'", "''") +
                        "')";
        Exec("INSERT INTO words (id, name) VALUES " + rows.join(", "));
        table_.SetDatabaseName(AliasName);
        table_.SetTableName("words");
        table_.Open();
        table_.SetFiltered(true);
    }

    QStringList Names() {
        QStringList names;
        for (table_.First(); !table_.Eof(); table_.Next())
            names << table_.FieldByName("name")->AsString();
        return names;
    }

    void TearDown() override {
        table_.Close(); // before the fixture drops the database
        EngineFixture::TearDown();
    }

    InspectedTable table_;
};

} // namespace

// A trailing wildcard and the range up to the highest character select
// exactly the names that begin with the prefix, whatever its characters. The
// engine answers both through the case-insensitive index: case-sensitive
// filters always (a name that begins with the prefix does so also with ASCII
// letters lowered), filters without case where lowering ASCII letters folds
// as the dataset does; on SQLite also the range, and any other prefix
// without case, widened to what the index answers (its leading characters
// without case, or its first in each case form) for the dataset to check.
TEST_P(TextPrefixFilterTest, WildcardAndRangeSelectTheNamesThatBeginWithThePrefixThroughAnIndex) {
    CreateWords();
    const bool sqlite = Driver() == TDriverKind::SQLite;
    for (const TFilterOptions options : {TFilterOptions(), TFilterOptions(foCaseInsensitive)}) {
        const bool ci = options.testFlag(foCaseInsensitive);
        table_.SetFilterOptions(options);
        for (const QString& prefix : PrefixSamplePrefixes()) {
            const QStringList filters = PrefixFilters("name", prefix);
            for (qsizetype form = 0; form < filters.size(); ++form) {
                SCOPED_TRACE(filters[form].toStdString() + (ci ? " without case" : ""));
                table_.SetFilter(filters[form]);
                EXPECT_EQ(Names(),
                          NamesBeginningWith(prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive));
                const bool indexed =
                    !ci || sqlite || (FoldsLikeACaseInsensitiveIndex(prefix) && form == 0);
                if (!indexed) continue;
                const TTableCursor* cursor = table_.EngineCursor();
                ASSERT_FALSE(cursor->FilterCondition().isEmpty());
                const QString plan =
                    QueryPlan("SELECT * FROM words WHERE " + cursor->FilterCondition(),
                              cursor->FilterValues());
                EXPECT_TRUE(plan.contains("words_name")) << plan.toStdString();
            }
        }
    }
}

// PostgreSQL orders by language under other collations, where the highest
// character need not sort last: the engine then compares by code point
// itself (SQLite's column keeps its plain order).
TEST_P(TextPrefixFilterTest, ALanguageCollationOfTheColumnChangesNoResult) {
    CreateWords(Driver() == TDriverKind::SQLite ? "" : " COLLATE \"und-x-icu\"");
    for (const TFilterOptions options : {TFilterOptions(), TFilterOptions(foCaseInsensitive)}) {
        table_.SetFilterOptions(options);
        const auto sensitivity =
            options.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (const QString& prefix : PrefixSamplePrefixes())
            for (const QString& filter : PrefixFilters("name", prefix)) {
                table_.SetFilter(filter);
                EXPECT_EQ(Names(), NamesBeginningWith(prefix, sensitivity))
                    << filter.toStdString() << " options " << int(options);
            }
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(TextPrefixFilterTest);
