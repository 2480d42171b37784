#include "library/lookup/LookupLevels.h"
#include "platform/core/Variants.h"
#include "platform/db/LookupList.h"
#include "tests/library/lookup/LookupFixture.h"
#include "tests/support/ErrorOf.h"

#include <QDate>

using namespace nuv;
using namespace nuv::test;

namespace {

using LookFieldValues = LookupFixture;

// What a person's lookup shows: value and text as a whole, then with the
// name column selected, in display form too (fitted to the lookup fields'
// widths: id 6 right-aligned, Name 20 left-aligned).
struct Shown {
    int person;
    QVariant value;
    QString text, display, nameValue, nameDisplay;
    bool isNull, isNullWhenKeyAllowed;
};

TEST_P(LookFieldValues, ValuesAndTextsOfEveryKindOfRecord) {
    langs->FieldByName("Id")->SetDisplayWidth(6);
    langs->FieldByName("Id")->SetAlignment(taRightJustify);
    const QString name20 = QString(20, ' ');
    const Shown cases[] = {
        {2, 2, "2 English", "     2", "English", "English" + name20.left(13), false, false},
        {1, 1, "1 German", "     1", "German", "German" + name20.left(14), false, false},
        // No language 7: the key column shows the key, the rest nothing.
        {3, QVariant(), "7 ", "     7", "", name20, true, false},
        {4, QVariant(), " ", "      ", "", name20, true, true},
    };
    for (bool store : {true, false}) {
        people->Close();
        langName->SetStoreLookupData(store);
        people->Open();
        for (const Shown& c : cases) {
            SCOPED_TRACE(QString("store %1, person %2").arg(store).arg(c.person).toStdString());
            GoTo(c.person);
            EXPECT_EQ(langName->AsVariant(), c.value);
            EXPECT_EQ(langName->AsString(), c.text);
            EXPECT_EQ(langName->DisplayText(), c.display);
            EXPECT_EQ(langName->Text(), c.text);
            EXPECT_EQ(langName->IsNull(), c.isNull);
            langName->SetCurrentResultIndex(1);
            EXPECT_EQ(langName->AsVariant(), c.nameValue.isEmpty() ? QVariant() : c.nameValue);
            EXPECT_EQ(langName->AsString(), c.nameValue);
            EXPECT_EQ(langName->DisplayText(), c.nameDisplay);
            EXPECT_EQ(langName->CurrentResultIndex(), 1);
            langName->SetCurrentResultIndex(-1);
            langName->SetOptions(langName->Options() | foValueNotInLookup);
            EXPECT_EQ(langName->IsNull(), c.isNullWhenKeyAllowed);
            langName->SetOptions(DefaultLookFieldOptions);
        }
    }
}

TEST_P(LookFieldValues, AddAndGridFieldsAreStoredOnceEachWithTheirTypes) {
    langName->SetLookupAddFields("Font");
    langName->SetLookupGridFields("name;Born;Rate");
    people->Open();
    QStringList entries;
    for (TField* f : langName->LookupFieldList())
        entries << f->FieldName();
    EXPECT_EQ(entries, QStringList({"Id", "Name", "Font", "Born", "Rate"}));
    EXPECT_EQ(langName->AllLookupFieldNames(), "id;Name;Font;Born;Rate");
    EXPECT_EQ(langName->ResultFieldCount(), 2);
    EXPECT_EQ(langName->GridFieldList().size(), 3);
    // Two bytes of type code per entry; the date slot holds 8 bytes although
    // a date field's own data takes 4.
    const int nameBytes = langs->FieldByName("Name")->DataSize();
    EXPECT_EQ(langs->FieldByName("Born")->DataSize(), 4);
    EXPECT_EQ(langName->DataSize(),
              (2 + 2) + (2 + nameBytes) + (2 + nameBytes) + (2 + 8) + (2 + 8));
    GoTo(2);
    EXPECT_EQ(langName->LookupFieldsText("Font;Nope;Name"), "Times English");
    const QVariant expected[] = {2, "English", "Times", QDate(1999, 12, 31), 2.25};
    for (int i = 0; i < 5; ++i) {
        langName->SetCurrentResultIndex(i);
        EXPECT_EQ(langName->AsVariant(), expected[i]) << i;
    }
    langName->SetCurrentResultIndex(-1);
    GoTo(1);
    langName->SetCurrentResultIndex(3);
    EXPECT_EQ(langName->AsVariant(), QDate(2001, 2, 3));
    langName->SetCurrentResultIndex(-1);
}

TEST_P(LookFieldValues, ReopeningKeepsEveryResultColumnAndTheFullText) {
    for (int round = 0; round < 2; ++round) {
        people->Open();
        GoTo(2);
        EXPECT_EQ(langName->AsString(), "2 English");
        EXPECT_EQ(langName->LookupResultField(), "id;Name");
        people->Close();
    }
    EXPECT_EQ(langName->LookupResultField(), "id;Name");
}

TEST_P(LookFieldValues, TheCacheHoldsEveryColumnAndValuesComeFromIt) {
    langName->SetLookupAddFields("Font");
    langName->SetLookupCache(true);
    people->Open();
    EXPECT_TRUE(langName->LookupCache());
    ASSERT_EQ(langName->LookupList()->Count(), 3);
    EXPECT_EQ(langName->LookupList()->ValueOfKey(2), QVariant(QVariantList{2, "English", "Times"}));
    // A change of the lookup table after the opening is not seen.
    langs->First();
    langs->Edit();
    langs->FieldByName("Name")->SetAsString("Anglais");
    langs->Post();
    people->Refresh();
    GoTo(2);
    EXPECT_EQ(langName->AsString(), "2 English");
    EXPECT_EQ(langName->LookupFieldsText("Font"), "Times");
    // Closing and opening again fills the cache again.
    people->Close();
    people->Open();
    GoTo(1);
    EXPECT_EQ(langName->AsString(), "1 Anglais");
}

// The cache keeps each lookup record's stored form ready: a record filled
// from it holds exactly the bytes a lookup in the lookup dataset gives, for
// every kind of entry and for Nulls, also after the entries changed while
// the dataset was closed.
TEST_P(LookFieldValues, RecordsFromTheCacheHoldTheBytesOfLookedUpRecords) {
    auto storedBytes = [&] {
        QList<QByteArray> records;
        for (int person : {1, 2, 3, 4}) {
            GoTo(person);
            QByteArray bytes(people->SlotOf(langName).Size, '\0');
            const bool stored = langName->GetData(bytes.data());
            records << (stored ? bytes : QByteArray("Null"));
        }
        return records;
    };
    for (const QString addFields : {"Font;Born", "Rate;Font"}) {
        SCOPED_TRACE(addFields.toStdString());
        QList<QByteArray> records[2];
        for (bool cache : {false, true}) {
            people->Close();
            langName->SetLookupAddFields(addFields);
            langName->SetLookupCache(cache);
            people->Open();
            records[cache] = storedBytes();
        }
        EXPECT_EQ(records[true], records[false]);
        EXPECT_NE(records[true][1], QByteArray("Null"));
    }
}

TEST_P(LookFieldValues, AKeyWrittenByTheUserIsLookedUpAndATextIsIgnored) {
    people->Open();
    GoTo(4);
    people->Edit();
    langName->SetAsString("German");
    EXPECT_TRUE(langName->IsNull());
    people->FieldByName("Lang")->SetAsInteger(3);
    EXPECT_EQ(langName->AsString(), "3 French");
    people->Post();
    people->Close();
    people->Open();
    GoTo(4);
    EXPECT_EQ(langName->AsString(), "3 French");
}

INSTANTIATE_TEST_SUITE_P(Backends, LookFieldValues,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);

} // namespace
