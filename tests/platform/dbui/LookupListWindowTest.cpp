// The drop-down list over a table of the database engine reads the rows
// around its key, never the whole table.
#include "platform/db/Field.h"
#include "platform/dbui/DBLookupComboBox.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/engine/Table.h"
#include "platform/ui/Form.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

constexpr int kRows = 3000;

// A table "langs" of kRows rows (Id 1..kRows, Name "Name" and the id with
// five digits), opened with a record filter that accepts every row and
// counts the rows the engine hands the dataset; a combo on a shown form
// lists it.
class LookupListWindow : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE langs (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        QStringList values;
        for (int i = 1; i <= kRows; ++i) {
            values << QString("(%1, 'Name%2')").arg(i).arg(i, 5, 10, QChar('0'));
            if (values.size() == 500 || i == kRows) {
                Exec("INSERT INTO langs (id, name) VALUES " + values.join(", "));
                values.clear();
            }
        }
        langs.SetDatabaseName(AliasName);
        langs.SetTableName("langs");
        langs.SetOnFilterRecord([this](TDataSet*, bool& accept) {
            ++rowsRead;
            accept = true;
        });
        langs.SetFiltered(true);
        langs.Open();
        source.SetDataSet(&langs);

        form.SetBounds(100, 100, 400, 300);
        combo = new TDBLookupComboBox(nullptr, &form);
        combo->SetListSource(&source);
        combo->SetKeyField("id");
        combo->SetListField("name");
        form.Show();
        QApplication::setActiveWindow(&form);
        combo->SetFocus();
        rowsRead = 0;
    }

    // The ids on the list's rows, top to bottom.
    QVariantList ShownIds() {
        TPopupDataList* list = combo->DataList();
        QVariantList ids;
        for (int row = 0; row < list->ShownRecords(); ++row) {
            list->SetActiveRow(row);
            ids << list->KeyFieldObject()->AsInteger();
        }
        list->RestoreActiveRow();
        return ids;
    }
    static QVariantList Ids(int first, int last) {
        QVariantList ids;
        for (int i = first; i <= last; ++i)
            ids << i;
        return ids;
    }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(combo, key, modifiers);
    }

    TTable langs;
    TDataSource source;
    TForm form;
    TDBLookupComboBox* combo = nullptr;
    int rowsRead = 0;
};

} // namespace

TEST_P(LookupListWindow, OpensAndMovesReadingOnlyRowsNearTheKey) {
    // A page or two of the engine's on each side of a key, at most.
    const int nearKey = 600;
    combo->SetKeyValue(1500);
    EXPECT_EQ(combo->Text(), "Name01500");
    Type(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->ListVisible());
    TPopupDataList* list = combo->DataList();
    EXPECT_EQ(list->ListLink()->BufferCount(), 7);
    EXPECT_EQ(ShownIds(), Ids(1497, 1503));
    EXPECT_EQ(list->KeyRow(), 3);
    EXPECT_LT(rowsRead, nearKey);

    struct Step {
        Qt::Key key;
        int key_;
        QVariantList shown;
    };
    const Step steps[] = {
        {Qt::Key_Down, 1501, Ids(1497, 1503)}, // the highlight moves in the window
        {Qt::Key_PageDown, 1507, Ids(1501, 1507)},
        {Qt::Key_End, kRows, Ids(kRows - 6, kRows)},
        {Qt::Key_Up, kRows - 1, Ids(kRows - 6, kRows)},
        {Qt::Key_Home, 1, Ids(1, 7)},
        {Qt::Key_PageUp, 1, Ids(1, 7)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.key));
        rowsRead = 0;
        Type(s.key);
        EXPECT_EQ(list->KeyValue(), s.key_);
        EXPECT_EQ(ShownIds(), s.shown);
        EXPECT_LT(rowsRead, nearKey);
    }
    // Each typed character searches the open list by the engine.
    for (QChar c : QString("name0275")) {
        rowsRead = 0;
        QTest::keyClick(combo, c.toLatin1());
        EXPECT_LT(rowsRead, nearKey);
    }
    EXPECT_EQ(list->KeyValue(), 2750);
    rowsRead = 0;
    Type(Qt::Key_Return);
    EXPECT_EQ(combo->KeyValue(), 2750);
    EXPECT_EQ(combo->Text(), "Name02750");
    EXPECT_LT(rowsRead, nearKey);
}

NUV_INSTANTIATE_ENGINE_SUITE(LookupListWindow);
