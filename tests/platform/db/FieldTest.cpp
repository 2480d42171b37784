/*
 * Tests field objects alone and inside datasets. It covers the class and defaults the factory
 * gives each field type, fallbacks for names and widths, published properties accessed by name,
 * display and edit formats for numbers and dates, text, validate and change events, and joining,
 * leaving and reordering a dataset's field list. It also covers which settings lock while the
 * dataset is open, CanModify, and lookup fields with their cached lists. Most errors are checked
 * by comparing the message text that ErrorOf returns for a call.
 */
#include "platform/core/Collection.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/BlobField.h"
#include "platform/db/BooleanField.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/LookupList.h"
#include "platform/db/MemTable.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"
#include "tests/platform/db/AllTypesTable.h"
#include "tests/support/ErrorOf.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using nuv::test::AllTypesTable;

namespace {

using nuv::test::ErrorOf;

// --- Classes and their defaults ---------------------------------------------

struct ClassCase {
    TFieldType type;
    const char* className;
    int displayWidth;
    TAlignment alignment;
    QString validChars, invalidChars;
};

// validChars and invalidChars are checked one character at a time with IsValidChar. For example, a
// float accepts digits, sign, point and exponent but not a comma, and an integer rejects the point
// and the exponent.
const ClassCase ClassCases[] = {
    {ftString, "nuv::TStringField", 20, taLeftJustify, "a1.-", ""},
    {ftSmallint, "nuv::TSmallintField", 6, taRightJustify, "09+-", ".eE a"},
    {ftInteger, "nuv::TIntegerField", 11, taRightJustify, "09+-", ".eE a"},
    {ftWord, "nuv::TWordField", 5, taRightJustify, "09+-", ".eE a"},
    {ftAutoInc, "nuv::TAutoIncField", 11, taRightJustify, "09", "."},
    {ftLargeint, "nuv::TLargeintField", 15, taRightJustify, "09+-", ".e"},
    {ftFloat, "nuv::TFloatField", 10, taRightJustify, "09+-.eE", ", a"},
    {ftCurrency, "nuv::TCurrencyField", 10, taRightJustify, "09+-.eE", ", a"},
    {ftBoolean, "nuv::TBooleanField", 5, taLeftJustify, "Tf?", ""},
    {ftDate, "nuv::TDateField", 10, taLeftJustify, "2-.", ""},
    {ftTime, "nuv::TTimeField", 8, taLeftJustify, "2:", ""},
    {ftDateTime, "nuv::TDateTimeField", 19, taLeftJustify, "2: -", ""},
    {ftBlob, "nuv::TBlobField", 10, taLeftJustify, "x", ""},
    {ftMemo, "nuv::TMemoField", 10, taLeftJustify, "x", ""},
    {ftGraphic, "nuv::TGraphicField", 10, taLeftJustify, "x", ""},
};

TEST(Field, EachTypeHasItsClassAndDefaults) {
    for (const ClassCase& c : ClassCases) {
        SCOPED_TRACE(c.className);
        // The field is created with no owner and held by the unique_ptr.
        std::unique_ptr<TField> f(CreateFieldForType(c.type, nullptr));
        EXPECT_STREQ(f->metaObject()->className(), c.className);
        EXPECT_EQ(f->DataType(), c.type);
        EXPECT_EQ(f->DisplayWidth(), c.displayWidth);
        EXPECT_EQ(f->Alignment(), c.alignment);
        // DataSize must equal what FieldDataSize derives from the type and the field's Size.
        EXPECT_EQ(f->DataSize(), FieldDataSize(c.type, f->Size()));
        for (QChar ch : c.validChars)
            EXPECT_TRUE(f->IsValidChar(ch)) << QString(ch).toStdString();
        for (QChar ch : c.invalidChars)
            EXPECT_FALSE(f->IsValidChar(ch)) << QString(ch).toStdString();

        // Form files create fields by class name.
        std::unique_ptr<QObject> made(CreateInvokable(f->metaObject()));
        ASSERT_TRUE(made);
        EXPECT_EQ(qobject_cast<TField*>(made.get())->DataType(), c.type);
    }
    // A type with no field class is refused, and the message shows its value, 0.
    EXPECT_EQ(ErrorOf([] { CreateFieldForType(ftUnknown, nullptr); }),
              "No field class holds values of type 0");
}

TEST(Field, NamesAndWidthsFallBackToTheirDefaults) {
    TStringField f;
    f.SetFieldName("City");
    // With no label set, DisplayLabel and DisplayName fall back to the field name, and setting the
    // label back to empty restores that fallback.
    EXPECT_EQ(f.DisplayName(), "City");
    EXPECT_EQ(f.DisplayLabel(), "City");
    f.SetDisplayLabel("Town");
    EXPECT_EQ(f.DisplayName(), "Town");
    f.SetDisplayLabel("");
    EXPECT_EQ(f.DisplayName(), "City");

    f.SetSize(35);
    // The display width follows Size until a width is set. Setting 0 makes it follow Size again,
    // which is 40 by then.
    EXPECT_EQ(f.DisplayWidth(), 35);
    f.SetDisplayWidth(12);
    EXPECT_EQ(f.DisplayWidth(), 12);
    f.SetSize(40); // an explicit width stays
    EXPECT_EQ(f.DisplayWidth(), 12);
    f.SetDisplayWidth(0);
    EXPECT_EQ(f.DisplayWidth(), 40);

    // A negative size is refused and the earlier size of 40 stays.
    EXPECT_EQ(ErrorOf([&] { f.SetSize(-1); }), "Invalid field size -1 for field 'City'");
    EXPECT_EQ(f.Size(), 40);
}

TEST(Field, PublishedPropertiesWorkByName) {
    TMemTable table;
    TFloatField f(&table);
    f.SetFieldName("Price");
    f.SetDataSet(&table);
    SetPropValue(&f, "DisplayLabel", "Unit price");
    EXPECT_EQ(GetStrProp(&f, "DisplayLabel"), "Unit price");
    EXPECT_EQ(f.DisplayName(), "Unit price");
    SetPropValue(&f, "DisplayWidth", 7);
    EXPECT_EQ(f.DisplayWidth(), 7);
    EXPECT_EQ(GetOrdProp(&f, "Alignment"), taRightJustify);
    SetPropValue(&f, "DisplayFormat", "0.0");
    EXPECT_EQ(f.DisplayFormat(), "0.0");
    SetPropValue(&f, "Precision", 40);
    // Precision is capped: 40 is stored as 15.
    EXPECT_EQ(f.Precision(), 15);
    EXPECT_EQ(GetObjectProp(&f, "DataSet"), &table);
    // Index is 0 because Price is the first field joined to the table.
    EXPECT_EQ(GetOrdProp(&f, "Index"), 0);

    TBooleanField b;
    EXPECT_EQ(GetStrProp(&b, "DisplayValues"), "True;False");
    SetPropValue(&b, "DisplayValues", "");
    // An empty DisplayValues falls back to "True;False".
    EXPECT_EQ(b.DisplayValues(), "True;False");
}

// --- Texts -------------------------------------------------------------------

struct FormatCase {
    const char* format;
    double value;
    const char* text;
};

// Sections split by ";" are used for positive, negative and zero values. 0.04 rounds to 0.0 under
// the format, so it takes the zero section. "#" is an optional digit, so 0.5 shows as ".5". Text
// in single or double quotes is shown as written, even a ";".
const FormatCase FormatCases[] = {
    {"0.00", 3.14159, "3.14"},
    {"0.00", 2.005, "2.01"}, // rounded as written, not as stored in binary
    {"0.00", -0.001, "0.00"},
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"#,##0.00", -1234.5, "-1,234.50"},
    {"#,##0.00", 12, "12.00"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 999.5, "1000"},
    {"#,##0", 999999.5, "1,000,000"},
    {"000", 7, "007"},
    {"#.##", 0.5, ".5"},
    {"0.0##", 1.23456, "1.235"},
    {"0.0##", 1, "1.0"},
    {"#,##0.00;(#,##0.00)", -5, "(5.00)"},
    {"0.0;-0.0;zero", 0.04, "zero"},
    {"0.00 EUR", 3, "3.00 EUR"},
    {"'#'0", 7, "#7"},
    {"\"x;y\" 0", 1, "x;y 1"},
    {"0.00", 1e20, "100000000000000000000.00"},
};

TEST(Field, NumbersAreShownWithTheirFormats) {
    AllTypesTable t;
    auto* f = static_cast<TFloatField*>(t.Field(ftFloat));
    for (const FormatCase& c : FormatCases) {
        f->SetDisplayFormat(c.format);
        f->SetAsFloat(c.value);
        EXPECT_EQ(f->DisplayText(), c.text) << c.format << " " << c.value;
    }

    // The edit text is plain unless EditFormat is set, and reads back.
    f->SetDisplayFormat("#,##0.00");
    f->SetAsFloat(1234.5678);
    // Without EditFormat the edit text is the full value with no grouping.
    EXPECT_EQ(f->Text(), "1234.5678");
    f->SetEditFormat("0.000");
    EXPECT_EQ(f->Text(), "1234.568");
    f->SetText(f->Text());
    // Setting the formatted edit text back stores the rounded 1234.568.
    EXPECT_EQ(f->AsFloat(), 1234.568);

    f->SetDisplayFormat("");
    f->SetPrecision(4);
    f->SetAsFloat(3.14159);
    // With no DisplayFormat, Precision 4 gives four significant digits (3.142), while AsString
    // keeps the full value.
    EXPECT_EQ(f->DisplayText(), "3.142");
    EXPECT_EQ(f->AsString(), "3.14159");

    auto* i = static_cast<TIntegerField*>(t.Field(ftInteger));
    i->SetDisplayFormat("#,##0");
    i->SetAsInteger(-1234567);
    EXPECT_EQ(i->DisplayText(), "-1,234,567");
    EXPECT_EQ(i->Text(), "-1234567");
    i->Clear();
    // A Null value shows as empty text even with a format set.
    EXPECT_EQ(i->DisplayText(), "");
}

TEST(Field, DatesAreShownWithDisplayFormatAndReadBack) {
    AllTypesTable t;
    auto* d = static_cast<TDateField*>(t.Field(ftDate));
    d->SetDisplayFormat("dd.MM.yyyy");
    d->SetAsVariant(QDate(2024, 3, 5));
    EXPECT_EQ(d->DisplayText(), "05.03.2024");
    // Text uses the ISO form regardless of DisplayFormat. SetText accepts both the display form
    // and the ISO form, and blank text sets Null.
    EXPECT_EQ(d->Text(), "2024-03-05");
    d->SetText("06.03.2024");
    EXPECT_EQ(d->AsVariant(), QDate(2024, 3, 6));
    d->SetText("2024-03-07");
    EXPECT_EQ(d->AsVariant(), QDate(2024, 3, 7));
    d->SetText(" ");
    EXPECT_TRUE(d->IsNull());

    auto* tm = static_cast<TTimeField*>(t.Field(ftTime));
    tm->SetDisplayFormat("H:mm");
    tm->SetAsString("14:30:15");
    EXPECT_EQ(tm->DisplayText(), "14:30");
    EXPECT_EQ(tm->Text(), "14:30:15");

    auto* dt = static_cast<TDateTimeField*>(t.Field(ftDateTime));
    dt->SetDisplayFormat("dd.MM.yyyy HH:mm");
    dt->SetText("05.03.2024 09:10");
    EXPECT_EQ(dt->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 10), Qt::UTC));
    EXPECT_EQ(dt->DisplayText(), "05.03.2024 09:10");
}

// --- Events ------------------------------------------------------------------

TEST(Field, TextEventsReplaceTheFieldsOwnTexts) {
    // OnGetText replaces both texts; its last argument tells whether the display text or the edit
    // text is asked for.
    AllTypesTable t;
    TField* f = t.Field(ftString);
    f->SetAsString("abc");
    f->SetOnGetText([](TField* sender, QString& text, bool displayText) {
        text = "<" + sender->AsString() + (displayText ? ">" : "|");
    });
    EXPECT_EQ(f->DisplayText(), "<abc>");
    EXPECT_EQ(f->Text(), "<abc|");

    QStringList received;
    // The handler is assigned through the property system by name and sets the value itself, so
    // the stored text is the one the handler chose.
    SetEventProp<TFieldSetTextEvent>(f, "OnSetText", [&](TField* sender, const QString& text) {
        received << text;
        sender->SetAsString(text.toUpper());
    });
    f->SetText("xyz");
    EXPECT_EQ(received, QStringList{"xyz"});
    EXPECT_EQ(f->AsString(), "XYZ");

    // Passing nullptr removes both handlers, and the field's own texts return.
    f->SetOnGetText(nullptr);
    f->SetOnSetText(nullptr);
    f->SetText("plain");
    EXPECT_EQ(f->DisplayText(), "plain");
}

TEST(Field, OnValidateCanRefuseAValueAndOnChangeSeesTheNewOne) {
    TMemTable table;
    table.FieldDefs()->Add("Name", ftString, 10);
    table.Open();
    table.AppendRecord({"old"});
    TField* f = table.FieldByName("Name");
    QStringList changes;
    // OnValidate runs before the value is stored. A throw keeps "old" and skips OnChange, while
    // OnChange sees the new value once it is stored.
    f->SetOnValidate([](TField* sender) {
        if (sender->AsString() == "bad") throw EDatabaseError("refused");
    });
    f->SetOnChange([&](TField* sender) { changes << sender->AsString(); });

    table.Edit();
    EXPECT_EQ(ErrorOf([&] { f->SetAsString("bad"); }), "refused");
    EXPECT_EQ(f->AsString(), "old");
    EXPECT_TRUE(changes.isEmpty());
    f->SetAsString("good");
    EXPECT_EQ(changes, QStringList{"good"});
    table.Post();
    EXPECT_EQ(f->AsString(), "good");
}

// --- Belonging to a dataset ---------------------------------------------------

TEST(Field, PersistentFieldsJoinLeaveAndReorderTheirDataset) {
    // Each field is parented to the table and joined by SetDataSet. Index follows the order of
    // joining.
    TMemTable table;
    auto* id = new TIntegerField(&table);
    id->SetFieldName("Id");
    id->SetDataSet(&table);
    auto* name = new TStringField(&table);
    name->SetFieldName("Name");
    name->SetDataSet(&table);
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(name->Index(), 1);

    // SetIndex moves a field in the list, and the other fields shift to make room.
    name->SetIndex(0);
    EXPECT_EQ(table.Fields()->Fields(0), name);
    EXPECT_EQ(id->Index(), 1);

    TStringField other;
    other.SetFieldName("id");
    // Field names are compared without regard to case. A refused field stays without a dataset,
    // and a refused rename keeps the old name.
    EXPECT_EQ(ErrorOf([&] { other.SetDataSet(&table); }), "Duplicate field name 'id'");
    EXPECT_EQ(other.DataSet(), nullptr);
    EXPECT_EQ(ErrorOf([&] { name->SetFieldName("ID"); }), "Duplicate field name 'ID'");
    EXPECT_EQ(name->FieldName(), "Name");

    table.Open();
    // The field list cannot change while the dataset is open.
    EXPECT_EQ(ErrorOf([&] { name->SetDataSet(nullptr); }),
              "Cannot perform this operation on an open dataset");
    EXPECT_EQ(ErrorOf([&] { other.SetDataSet(&table); }),
              "Cannot perform this operation on an open dataset");
    table.Close();

    name->SetDataSet(nullptr);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(name->Index(), -1);
    name->SetDataSet(&table);
    // Deleting a joined field removes it from the dataset's list.
    delete name; // a freed field leaves its dataset
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.FindField("Name"), nullptr);
}

TEST(Field, TheDefinitionIsFixedWhileTheDatasetIsOpen) {
    TMemTable table;
    table.SetName("People");
    table.FieldDefs()->Add("Name", ftString, 10);
    table.Open();
    TField* f = table.FieldByName("Name");
    // Each refusal carries the dataset's name as a prefix.
    const QString open = "People: Cannot perform this operation on an open dataset";
    EXPECT_EQ(ErrorOf([&] { f->SetFieldName("Other"); }), open);
    EXPECT_EQ(ErrorOf([&] { f->SetSize(5); }), open);
    EXPECT_EQ(ErrorOf([&] { f->SetFieldKind(fkCalculated); }), open);
    EXPECT_EQ(ErrorOf([&] { f->SetKeyFields("Name"); }), open);
    EXPECT_EQ(ErrorOf([&] { f->SetLookupDataSet(&table); }), open);
    EXPECT_EQ(f->FieldName(), "Name");
    EXPECT_EQ(f->Size(), 10);

    // How the field is shown may change at any time.
    f->SetDisplayLabel("Full name");
    f->SetDisplayWidth(30);
    f->SetAlignment(taCenter);
    f->SetVisible(false);
    f->SetReadOnly(true);
    f->SetRequired(true);
    f->SetEditMask("AAA");
    f->SetLookupCache(true);
    EXPECT_EQ(f->DisplayName(), "Full name");
    EXPECT_EQ(f->DisplayWidth(), 30);
}

TEST(Field, CanModifyAnswersForTheUser) {
    TMemTable table;
    table.FieldDefs()->Add("Id", ftAutoInc);
    table.FieldDefs()->Add("Name", ftString, 10);
    table.Open();
    // An auto-increment field, a read-only field and any field of a read-only dataset report
    // false.
    EXPECT_FALSE(table.FieldByName("Id")->CanModify());
    TField* name = table.FieldByName("Name");
    EXPECT_TRUE(name->CanModify());
    name->SetReadOnly(true);
    EXPECT_FALSE(name->CanModify());
    table.Close();
    table.SetReadOnly(true);
    table.Open();
    EXPECT_FALSE(table.FieldByName("Name")->CanModify());

    TStringField loose;
    EXPECT_FALSE(loose.CanModify());
    // A field with no dataset cannot be written; the value stays empty. A calculated field also
    // reports false.
    EXPECT_EQ(ErrorOf([&] { loose.SetAsString("x"); }), "Field '' has no dataset");
    EXPECT_EQ(loose.AsString(), "");
    TStringField calculated;
    calculated.SetFieldKind(fkCalculated);
    EXPECT_FALSE(calculated.CanModify());
}

// --- Lookup definitions ---------------------------------------------------------

class LookupFieldTest : public ::testing::Test {
protected:
    LookupFieldTest() {
        langs.SetName("Langs");
        langs.FieldDefs()->Add("Id", ftInteger);
        langs.FieldDefs()->Add("Name", ftString, 20);
        langs.Open();
        langs.AppendRecord({1, "German"});
        langs.AppendRecord({2, "English"});
        // Two rows share Id 2 so that the cache can be checked to keep the first value of each
        // key. The table is closed again after filling.
        langs.AppendRecord({2, "Duplicate"});
        langs.Close();

        auto* lang = new TIntegerField(&people);
        lang->SetFieldName("Lang");
        lang->SetDataSet(&people);
        langName = new TStringField(&people);
        langName->SetFieldName("LangName");
        langName->SetFieldKind(fkLookup);
        // LangName matches the people field Lang against Id in langs and shows that row's Name.
        langName->SetLookupDataSet(&langs);
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("Name");
        langName->SetKeyFields("Lang");
        langName->SetDataSet(&people);
    }

    TMemTable langs;
    TMemTable people;
    TField* langName;
};

TEST_F(LookupFieldTest, AnIncompleteDefinitionStopsTheOpening) {
    langName->SetKeyFields("");
    EXPECT_EQ(ErrorOf([&] { people.Open(); }),
              "Lookup information for field 'LangName' is incomplete");
    EXPECT_FALSE(people.Active());

    langName->SetKeyFields("Lang");
    langName->SetLookupResultField("Title");
    // A missing result field is reported with the lookup dataset's name, and people stays closed.
    EXPECT_EQ(ErrorOf([&] { people.Open(); }), "Langs: Field 'Title' not found");
    EXPECT_FALSE(people.Active());

    langName->SetLookupResultField("Name");
    // A field looking up values in its own dataset is refused at Open.
    langName->SetLookupDataSet(&people);
    EXPECT_EQ(ErrorOf([&] { people.Open(); }),
              "Field 'LangName' cannot look up values in its own dataset");
}

TEST_F(LookupFieldTest, TheCacheIsFilledAtOpeningWithTheFirstValueOfEachKey) {
    langName->SetLookupCache(true);
    people.Open();
    EXPECT_TRUE(langs.Active()); // binding opens the lookup dataset
    // Two keys remain from three rows, and key 2 holds "English", its first value. Closing people
    // empties the cache.
    ASSERT_EQ(langName->LookupList()->Count(), 2);
    EXPECT_EQ(langName->LookupList()->ValueOfKey(2), QVariant("English"));
    people.Close();
    EXPECT_EQ(langName->LookupList()->Count(), 0);
}

TEST_F(LookupFieldTest, RefreshingTheCacheLeavesTheLookupDatasetAsItWas) {
    // When langs is closed, the refresh opens it to read the list and closes it again afterwards.
    langName->RefreshLookupList();
    EXPECT_FALSE(langs.Active());
    EXPECT_EQ(langName->LookupList()->Count(), 2);

    langs.Open();
    langs.Next();
    // When langs is open, the refresh keeps its current row (English) and re-enables its controls
    // afterwards, including when reading fails.
    langName->RefreshLookupList();
    EXPECT_TRUE(langs.Active());
    EXPECT_EQ(langs.FieldByName("Name")->AsString(), "English");
    EXPECT_FALSE(langs.ControlsDisabled());
    EXPECT_EQ(langName->LookupList()->ValueOfKey(1), QVariant("German"));

    // Also when reading fails.
    langName->SetLookupKeyFields("Code");
    EXPECT_EQ(ErrorOf([&] { langName->RefreshLookupList(); }), "Langs: Field 'Code' not found");
    EXPECT_FALSE(langs.ControlsDisabled());
    EXPECT_EQ(langs.FieldByName("Name")->AsString(), "English");
    langs.Close();
    // With the bad key field still set and langs closed, the refresh throws and leaves langs
    // closed.
    EXPECT_THROW(langName->RefreshLookupList(), EDatabaseError);
    EXPECT_FALSE(langs.Active());
}

TEST_F(LookupFieldTest, FreeingTheLookupDatasetForgetsIt) {
    auto* other = new TMemTable;
    langName->SetLookupDataSet(other);
    // Freeing the lookup dataset clears the field's reference to it, so LookupDataSet reads
    // nullptr.
    other->Free();
    EXPECT_EQ(langName->LookupDataSet(), nullptr);
}

} // namespace
