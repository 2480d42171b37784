/*
 * Tests a small-integer field whose stored number picks one line of its Values list. It uses the
 * ListTable fixture, where Sex has the lines "", "Male" and "Female". The tests cover the text
 * read for each stored number and the written forms the field accepts or refuses, with their
 * messages. They also cover the fixed type and range, how assigned lines reach bound controls, and
 * how the range is rebuilt when lines are streamed. StoreRaw writes numbers past the field's
 * rules, so the reading cases can hold values that the field itself would refuse.
 */
#include "ListFixture.h"
#include "platform/core/Filer.h"
#include "platform/dbui/DBEdit.h"
#include "tests/support/ErrorOf.h"

#include <QMetaProperty>

using namespace nuv;
using namespace nuv::test;

namespace {

using ListField = ListTable;

// An empty optional that stands for a Null stored value in the case tables, as StoreRaw writes
// Null for nullopt.
const std::optional<qint16> Null;

} // namespace

TEST_F(ListField, ShowsTheLineOfTheStoredValueAndNothingForValuesWithoutOne) {
    const struct {
        std::optional<qint16> stored;
        const char* text;
    } cases[] = {
        {1, "Male"},
        {2, "Female"},
        {Null, ""},
        {0, ""},
        // Written by other programs: no line, no error.
        {3, ""},
        {-1, ""},
        {32767, ""},
    };
    // All three text accessors must agree for every stored value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("Null"));
        StoreRaw(sex, c.stored);
        EXPECT_EQ(sex->AsString(), c.text);
        EXPECT_EQ(sex->DisplayText(), c.text);
        EXPECT_EQ(sex->Text(), c.text);
    }
    // The numeric formats play no part.
    sex->setProperty("DisplayFormat", "000");
    // With the "000" format in place, 2 still shows its line rather than "002".
    StoreRaw(sex, 2);
    EXPECT_EQ(sex->DisplayText(), "Female");
}

// Text is matched to a line ignoring case, numbers within 0..MaxValue are stored as they are, and
// the empty line's number 0 stores Null. A float is rounded, so 0.9 becomes 1.
TEST_F(ListField, TakesLinesInAnyCaseAndNumbersOfTheList) {
    using Write = std::function<void(TField*)>;
    const struct {
        const char* what;
        Write write;
        std::optional<qint16> stored; // when no error
        const char* error;
    } cases[] = {
        {"text", [](TField* f) { f->SetAsString("female"); }, 2, nullptr},
        {"typed text", [](TField* f) { f->SetText("MALE"); }, 1, nullptr},
        {"empty text", [](TField* f) { f->SetText(""); }, Null, nullptr},
        {"integer", [](TField* f) { f->SetAsInteger(2); }, 2, nullptr},
        {"the empty line's number", [](TField* f) { f->SetAsInteger(0); }, Null, nullptr},
        {"variant", [](TField* f) { f->SetValue(1); }, 1, nullptr},
        {"variant 0", [](TField* f) { f->SetValue(0); }, Null, nullptr},
        {"large integer", [](TField* f) { f->SetAsLargeInt(2); }, 2, nullptr},
        {"float", [](TField* f) { f->SetAsFloat(0.9); }, 1, nullptr},
        {"beyond the list", [](TField* f) { f->SetAsInteger(3); }, 2,
         "3 is not a valid value for field 'Sex'. The allowed range is 0 to 2"},
        {"negative", [](TField* f) { f->SetValue(-1); }, 2,
         "-1 is not a valid value for field 'Sex'. The allowed range is 0 to 2"},
        {"no line", [](TField* f) { f->SetText("Other"); }, 2, "Invalid value for field 'Sex'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on Carl with 2 stored raw, so a refused write is seen as the unchanged
        // 2.
        table.First();
        StoreRaw(sex, 2);
        table.Edit();
        // ErrorOf gives "no error" when the write throws nothing.
        EXPECT_EQ(ErrorOf([&] { c.write(sex); }), c.error ? c.error : "no error");
        // A refused value leaves the old one.
        EXPECT_EQ(sex->IsNull(), !c.stored);
        if (c.stored) {
            EXPECT_EQ(sex->AsInteger(), *c.stored);
        }
        // Cancel drops the edit so the next case starts from the stored value again.
        table.Cancel();
    }
    // The errors name the field by its label.
    sex->SetDisplayLabel("Gender");
    table.Edit();
    EXPECT_EQ(ErrorOf([&] { sex->SetText("Other"); }), "Invalid value for field 'Gender'");
    EXPECT_EQ(ErrorOf([&] { sex->SetAsInteger(5); }),
              "5 is not a valid value for field 'Gender'. The allowed range is 0 to 2");
    table.Cancel();
}

// MaxValue is the number of lines minus one: three lines give 2. The bounds and both formats are
// read-only properties for Qt's meta-object system.
TEST_F(ListField, IsALeftAlignedSmallIntegerWhoseRangeFollowsTheLines) {
    EXPECT_EQ(sex->DataType(), ftSmallint);
    EXPECT_EQ(sex->Alignment(), taLeftJustify);
    EXPECT_EQ(sex->MinValue(), 0);
    EXPECT_EQ(sex->MaxValue(), 2);
    const QMetaObject* meta = sex->metaObject();
    for (const char* name : {"MinValue", "MaxValue", "DisplayFormat", "EditFormat"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(meta->property(meta->indexOfProperty(name)).isWritable());
    }
    EXPECT_EQ(sex->property("MaxValue").toInt(), 2);

    // Lines changed in place leave MaxValue alone; assigning them sets it.
    sex->Values()->Add("Other");
    EXPECT_EQ(sex->MaxValue(), 2);
    table.Edit();
    // The added fourth line is not in the range yet, so writing its text is refused.
    EXPECT_THROW(sex->SetAsString("Other"), EDatabaseError);
    table.Cancel();
    TStringList lines;
    lines.Add("Single");
    // Assigning one line resets MaxValue to 0 (1 line minus 1).
    sex->SetValues(&lines);
    EXPECT_EQ(sex->MaxValue(), 0);
    // With both bounds 0 the range is the small integer's: any value goes.
    table.Edit();
    sex->SetAsInteger(300);
    EXPECT_EQ(sex->AsInteger(), 300);
    EXPECT_EQ(sex->Text(), "");
    sex->SetAsInteger(0);
    EXPECT_EQ(sex->Text(), "Single");
    // 40000 is beyond qint16's upper limit of 32767, so it is refused even though the lines set no
    // bound.
    EXPECT_THROW(sex->SetAsInteger(40000), EDatabaseError);
    table.Cancel();

    // A field made in code without lines has MaxValue 0 as well.
    TNuvListField fresh;
    EXPECT_EQ(fresh.MaxValue(), 0);
    EXPECT_EQ(fresh.Values()->Count(), 0);
}

// Assigning new lines refreshes a bound edit on the current record at once, and moving to the next
// record shows the new line for Anna's 2.
TEST_F(ListField, NewLinesAreShownAtOnceByTheDatasetsControls) {
    TForm form;
    auto* edit = new TDBEdit(nullptr, &form);
    edit->SetDataSource(&source);
    edit->SetDataField("Sex");
    EXPECT_EQ(edit->Text(), "Male");
    TStringList lines;
    lines.Add("");
    lines.Add("man");
    lines.Add("woman");
    sex->SetValues(&lines);
    EXPECT_EQ(edit->Text(), "man");
    table.Next();
    EXPECT_EQ(edit->Text(), "woman");
}

TEST_F(ListField, TheRangeFollowsTheLinesReadFromAStream) {
    // Lines added in place: MaxValue stays 0, so only the lines are written.
    TNuvListField written;
    for (const char* line : {"", "Male", "Female"})
        written.Values()->Add(line);
    ASSERT_EQ(written.MaxValue(), 0);
    TNuvListField read;
    // A round trip through bytes, after which the reader rebuilds MaxValue from the three lines it
    // got: 3 minus 1 gives 2.
    ReadPropertiesFromBytes(WritePropertiesToBytes(&written, nullptr), &read, nullptr);
    EXPECT_EQ(read.Values()->Count(), 3);
    EXPECT_EQ(read.Values()->Strings(2), "Female");
    EXPECT_EQ(read.MaxValue(), 2);
}
