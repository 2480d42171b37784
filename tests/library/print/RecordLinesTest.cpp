#include "DatasetPrintFixture.h"
#include "platform/core/Strings.h"
#include "tests/support/ErrorOf.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

using RecordLines = DatasetPrint;

QStringList PrintedFields(TDataSet* dataSet, const QString& spec) {
    QStringList names;
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        if (IsPrintField(dataSet, spec, dataSet->Fields()->Fields(i)))
            names << dataSet->Fields()->Fields(i)->DisplayLabel();
    return names;
}

QStringList LinesOf(TDataSet* dataSet, const QString& spec, int width, const QString& separator) {
    TStringList lines;
    RecordToLines(dataSet, spec, &lines, qint16(width), separator);
    QStringList result;
    for (int i = 0; i < lines.Count(); ++i)
        result << lines.Strings(i);
    return result;
}

} // namespace

// Id has Tag 8 and Photo is hidden; a Tag of 18 is no technical field.
TEST_P(RecordLines, FieldChoice) {
    people->FieldByName("Sex")->SetTag(18);
    struct Case {
        QString spec;
        QStringList fields;
    };
    const Case cases[] = {
        {"AllFields", {"Id", "Name", "Sex", "Lang", "Photo"}},
        {"UserFields", {"Name", "Sex", "Lang", "Photo"}},
        {"VisibleFields", {"Name", "Sex", "Lang"}},
        {" lang ;Id", {"Id", "Lang"}},
        {"Photo", {"Photo"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintedFields(people, c.spec), c.fields) << c.spec.toStdString();
    // The keywords are exact: anything else is a list of names.
    EXPECT_TRUE(ErrorOf([&] {
                    PrintedFields(people, "allfields");
                }).endsWith("Field 'allfields' not found"));
}

// Display widths: Id 5, Name 10, Sex 3, Lang 4; on Anna (2, F, 2).
TEST_P(RecordLines, LayoutsOfARecord) {
    GoTo(2);
    people->FieldByName("Name")->SetOnGetText(
        [](TField*, QString& text, bool) { text = "from the event"; });
    struct Case {
        QString spec;
        int width;
        QString separator;
        QStringList lines;
    };
    const Case cases[] = {
        // One field to a line, labels aligned, values cut or padded.
        {"VisibleFields", 0, ">", {"Name > Anna      ", "Sex  > F  ", "Lang > 2   "}},
        // Items packed while the line stays within the width.
        {"Id;Name;Sex;Lang", 40, ">", {"Id > 2    Name > Anna      Sex > F  ", "Lang > 2   "}},
        {"Name;Id", 25, "=", {"Id = 2    ", "Name = Anna      "}},
        // Columns: centred labels over left-aligned values.
        {"VisibleFields", 0, "", {"   Name   ", "Anna      ", "Sex", "F  ", "Lang", "2   "}},
        {"VisibleFields", 80, "", {"   Name   SexLang", "Anna      F  2   "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(people, c.spec, c.width, c.separator), c.lines)
            << c.spec.toStdString() << " " << c.width;
}

TEST(DashString, CountsMinusSigns) {
    EXPECT_EQ(DashString(0), "");
    EXPECT_EQ(DashString(-3), "");
    EXPECT_EQ(DashString(3), "---");
}

NUV_INSTANTIATE_ENGINE_SUITE(RecordLines);
