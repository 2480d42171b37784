/*
 * Checks that the 20-character limit of an ftString field counts characters in every script, not
 * bytes or UTF-16 units. The check is made through both SetAsString and SetAsVariant. Each
 * accepted text is posted, the table reopened and the value read back. A 21-character assignment
 * must raise kTooLong, leaving the dataset in edit mode and the field's old value in place. A
 * calculated field is instead cut to its size, with no error.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/StringField.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScriptTexts.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The exact message the assertions expect, so it must match the field's error text word for word.
const QString kTooLong = "Text too long for field 'Name'. At most 20 characters are allowed";

// How a program assigns a text to a field.
const std::pair<const char*, std::function<void(TField*, const QString&)>> kSetters[] = {
    {"AsString", [](TField* f, const QString& s) { f->SetAsString(s); }},
    {"AsVariant", [](TField* f, const QString& s) { f->SetAsVariant(s); }},
};

TEST(StringSize, CountsCharactersInEveryScript) {
    TMemTable t;
    t.FieldDefs()->Add("Id", ftInteger);
    t.FieldDefs()->Add("Name", ftString, 20);
    t.Open();
    int id = 0;
    for (const ScriptSample& script : ScriptSamples) {
        for (const auto& [setterName, set] : kSetters) {
            SCOPED_TRACE(std::string(script.name) + " through " + setterName);
            const QString full = ScriptText(script.unit, 20);
            t.Append();
            t.FieldByName("Id")->SetAsInteger(++id);
            set(t.FieldByName("Name"), full);
            t.Post();
            // Closing and reopening forces the value to be read back from storage, not from the
            // edit buffer.
            t.Close();
            t.Open();
            ASSERT_TRUE(t.Locate("Id", id));
            TField* name = t.FieldByName("Name"); // fields are made anew at opening
            EXPECT_EQ(name->AsString(), full);

            t.Edit();
            // One character over the limit is rejected before the field is changed, so the edit
            // can still be cancelled.
            EXPECT_EQ(ErrorOf([&] { set(name, ScriptText(script.unit, 21)); }), kTooLong);
            EXPECT_EQ(t.State(), dsEdit);
            EXPECT_EQ(name->AsString(), full);
            t.Cancel();
        }
    }
}

TEST(StringSize, CalculatedTextsKeepTheirFirstCharacters) {
    // A calculated value is never stored: cutting it keeps scrolling possible.
    TMemTable t;
    t.FieldDefs()->Add("Name", ftString, 20);
    auto* name = new TStringField(&t);
    name->SetFieldName("Name");
    name->SetDataSet(&t);
    auto* calc = new TStringField(&t);
    calc->SetFieldName("Short");
    calc->SetFieldKind(fkCalculated);
    calc->SetSize(3);
    calc->SetDataSet(&t);
    // Copies the full Name into the three-character Short field on every calculation. The expected
    // result is its first three characters.
    t.SetOnCalcFields([](TDataSet* d) {
        d->FieldByName("Short")->SetAsString(d->FieldByName("Name")->AsString());
    });
    t.Open();
    t.AppendRecord({ScriptText(ScriptSamples[4].unit, 5)});
    EXPECT_EQ(calc->AsString(), ScriptText(ScriptSamples[4].unit, 3));
}

} // namespace
