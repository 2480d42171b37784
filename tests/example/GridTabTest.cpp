#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvDbGrid.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its Grid tab, started as the main function
// does on a seeded database.
struct GridTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
    }
    TNuvDbGrid* Grid() { return Form2->NuvDbGrid; }
    QString CountText() {
        return Grid()->TotalsList() ? Grid()->TotalsList()->Text("Name") : QString();
    }
    // The passport texts painted on each shown row.
    QList<TCanvasRecord> PassportTexts() {
        TDataSet* people = DM1->TbPeople;
        Grid()->SetSelectedField(people->FieldByName("Pasport"));
        const int col = Grid()->Col();
        TCanvasRecorder recorder;
        Grid()->Canvas()->SetRecorder(&recorder);
        Grid()->grab();
        Grid()->Canvas()->SetRecorder(nullptr);
        QList<TCanvasRecord> texts;
        for (int row = Grid()->TitleOffset(); row < Grid()->RowCount(); ++row) {
            const QRect cell = Grid()->CellRect(col, row);
            for (const TCanvasRecord& r : recorder.Texts())
                if (cell.contains(r.rect.center())) texts << r;
        }
        return texts;
    }
};

TEST_F(GridTab, TheTotalRowCountsThePeopleAfterPostsDeletesAndActivation) {
    TDataSet* people = DM1->TbPeople;
    const qint64 count = people->RecordCount();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
    people->Append();
    people->FieldByName("Name")->SetAsString("Zoe Test");
    people->Post();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count + 1));
    people->Delete();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
    Grid()->SetTotalValue("Name", QString());
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(Form2);
    QCoreApplication::processEvents();
    EXPECT_EQ(CountText(), QString("Count: %1").arg(count));
}

TEST_F(GridTab, ThePassportIsPaintedByTheLanguage) {
    TDataSet* people = DM1->TbPeople;
    people->First();
    const QList<TCanvasRecord> texts = PassportTexts();
    ASSERT_FALSE(texts.isEmpty());
    int checked = 0;
    for (int row = 0; row < texts.size(); ++row) {
        const int lang = people->Lookup("Pasport", texts[row].text.trimmed(), "Lang").toInt();
        const TCanvasRecord& r = texts[row];
        if (lang == 2) {
            EXPECT_EQ(r.fontColor, TColor(0x000000FF)) << r.text.toStdString();
            EXPECT_EQ(r.fontName, DM1->QLang->Lookup("id", 2, "Font").toString());
            ++checked;
        } else if (lang == 6) {
            EXPECT_EQ(r.brushColor, TColor(0x00C0FFFF)) << r.text.toStdString();
            ++checked;
        } else {
            EXPECT_NE(r.fontColor, TColor(0x000000FF)) << r.text.toStdString();
            EXPECT_NE(r.brushColor, TColor(0x00C0FFFF)) << r.text.toStdString();
        }
    }
    EXPECT_GE(checked, 2); // both languages are among the shown people
}

} // namespace
