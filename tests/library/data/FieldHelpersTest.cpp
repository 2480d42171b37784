/*
 * Tests FieldHelpers: building and quoting filters, summing display widths over a field list,
 * checking field names, the width of a lookup field and reading object properties by name.
 */
#include "library/data/FieldHelpers.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/StringField.h"

#include <gtest/gtest.h>

using namespace nuv;

TEST(FieldHelpers, AndFilterJoinsOnlyWhatIsThere) {
    EXPECT_EQ(AndFilter("", "Lang = 1"), "Lang = 1");
    EXPECT_EQ(AndFilter("Lang = 1", ""), "Lang = 1");
    EXPECT_EQ(AndFilter("", ""), "");
    // Each non-empty part is parenthesised so an or inside one cannot bind across the and.
    EXPECT_EQ(AndFilter("Lang = 1", "Sex = 'F' or Sex = 'M'"),
              "(Lang = 1) and (Sex = 'F' or Sex = 'M')");
    // A value the user typed cannot end the literal early.
    EXPECT_EQ(QuotedFilterValue("O'Brien') or (1=1"), "'O''Brien'') or (1=1'");
}

TEST(FieldHelpers, DisplayWidthsAddUpIn16BitsAndNameMissingFields) {
    TMemTable master, lookup;
    lookup.SetName("Lang");
    lookup.FieldDefs()->Add("Id", ftInteger);
    lookup.FieldDefs()->Add("Name", ftString, 20);
    lookup.FieldDefs()->Add("Code", ftString, 5);
    lookup.Open();
    lookup.FieldByName("Name")->SetDisplayWidth(40000);
    lookup.FieldByName("Code")->SetDisplayWidth(30000);

    // Widths 40000 and 30000 total 70000, which wraps in 16 bits to 70000 - 65536 = 4464; the
    // space after the semicolon is ignored.
    EXPECT_EQ(SumDisplayWidth(&lookup, "Name; Code"), quint16(70000 - 65536));
    EXPECT_EQ(SumDisplayWidth(nullptr, "Name"), 0);
    try {
        SumDisplayWidth(&lookup, "Name;Nope");
        FAIL() << "a missing field must raise";
    } catch (const EDatabaseError& e) {
        // The message names the data set, Lang, and the missing field.
        EXPECT_EQ(e.Message(), "Lang: Field 'Nope' not found");
    }
    EXPECT_THROW(CheckFieldNames(&lookup, "Id;Nope"), EDatabaseError);
    // Name matching ignores case and surrounding spaces.
    EXPECT_NO_THROW(CheckFieldNames(&lookup, " id ; NAME "));

    master.FieldDefs()->Add("LangId", ftInteger);
    auto* name = new TStringField(&master);
    name->SetFieldName("LangName");
    name->SetFieldKind(fkLookup);
    name->SetLookupDataSet(&lookup);
    name->SetKeyFields("LangId");
    name->SetLookupKeyFields("Id");
    name->SetLookupResultField("Code");
    name->SetDataSet(&master);
    // A lookup field's width is that of its result field in the lookup data set, here Code at
    // 30000.
    EXPECT_EQ(LookupDisplayWidth(name), 30000);
    EXPECT_EQ(LookupDisplayWidth(nullptr), 0);

    // Only object properties are returned; a string property or a missing name gives null.
    EXPECT_EQ(GetObjectPropByName(name, "LookupDataSet"), &lookup);
    EXPECT_EQ(GetObjectPropByName(name, "FieldName"), nullptr); // a string, not an object
    EXPECT_EQ(GetObjectPropByName(name, "Nothing"), nullptr);
}
