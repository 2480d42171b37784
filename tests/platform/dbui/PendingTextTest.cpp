// Text still being typed into a control reaches its field on every way the
// record is stored, and a text the field refuses stops the storing.
#include "DBFormFixture.h"
#include "platform/db/DataLink.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/ui/Clipboard.h"
#include "tests/support/ModalAnswerer.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The people form with a navigator, and a master table whose link makes the
// people table post before the master moves.
struct PendingForm : DBForm {
    TDBNavigator* navigator = Bound<TDBNavigator>({}, {0, 250, 240, 25});
    TMemTable masters;
    TDataSource masterSource;
    TMasterDataLink masterLink{&table};

    PendingForm() {
        masters.FieldDefs()->Add("Id", ftInteger);
        masters.Open();
        masters.AppendRecord({1});
        masters.AppendRecord({2});
        masters.First();
        masterSource.SetDataSet(&masters);
        masterLink.SetFieldNames("Id");
        masterLink.SetDataSource(&masterSource);
    }
};

struct StoringWay {
    const char* what;
    std::function<void(PendingForm&)> store;
};
const StoringWay StoringWays[] = {
    {"Post from code", [](PendingForm& f) { f.table.Post(); }},
    {"the navigator's Post",
     [](PendingForm& f) {
         QTest::mouseClick(f.navigator->Buttons(nbPost)->InnerWidget(), Qt::LeftButton);
     }},
    {"a move", [](PendingForm& f) { f.table.Next(); }},
    {"the master's scroll", [](PendingForm& f) { f.masters.Next(); }},
    {"a refresh with the controls disabled",
     [](PendingForm& f) {
         f.table.DisableControls();
         struct Enable {
             TDataSet& d;
             ~Enable() { d.EnableControls(); }
         } enable{f.table};
         f.table.Refresh();
     }},
};

// Stores the record one way; the error met on the way, thrown or reported,
// or an empty text.
QString StoringError(const StoringWay& way, PendingForm& f) {
    ScopedModalAnswerer answerer;
    answerer->ExpectMessage();
    try {
        way.store(f);
    } catch (const Exception& e) {
        return e.Message();
    }
    return answerer->AskedDialogs().isEmpty() ? QString() : answerer->AskedDialogs()[0].text;
}

// The value stored for the first person, whatever the record being edited holds.
QVariant StoredValue(TDataSet& table, const QString& field) {
    return table.LookupRecord({table.FieldByName("Id")}, {1}, {table.FieldByName(field)});
}

} // namespace

TEST(PendingText, ReachesTheFieldOnEveryWayOfStoring) {
    struct Control {
        const char* what;
        const char* field;
        std::function<TControl*(PendingForm&)> place;
        Qt::KeyboardModifiers toTheEnd; // with End
        QString stored;
    };
    const Control controls[] = {
        {"edit", "Name", [](PendingForm& f) { return f.Bound<TDBEdit>("Name"); }, Qt::NoModifier,
         "P1x"},
        {"memo", "Info",
         [](PendingForm& f) {
             return f.Bound<TDBMemo>("Info", {10, 40, 200, 80});
         },
         Qt::ControlModifier, "first linex"},
    };
    for (const Control& c : controls) {
        for (const StoringWay& way : StoringWays) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.what);
            PendingForm f;
            TControl* control = c.place(f);
            control->SetFocus();
            QTest::keyClick(control->InnerWidget(), Qt::Key_End, c.toTheEnd);
            QTest::keyClicks(control->InnerWidget(), "x");
            ASSERT_EQ(f.table.State(), dsEdit);
            EXPECT_EQ(StoringError(way, f), "");
            EXPECT_EQ(f.table.State(), dsBrowse);
            EXPECT_EQ(StoredValue(f.table, c.field).toString(), c.stored);
        }
    }
}

TEST(PendingText, ATextTheFieldRefusesIsReportedAndNothingIsStored) {
    Clipboard().SetAsText("abc");
    for (const StoringWay& way : StoringWays) {
        SCOPED_TRACE(way.what);
        PendingForm f;
        auto* lang = f.Bound<TDBEdit>("Lang");
        lang->SetFocus();
        lang->SelectAll();
        QTest::keyClick(lang->InnerWidget(), Qt::Key_V, Qt::ControlModifier);
        f.Field("Name")->SetAsString("Changed");
        EXPECT_EQ(StoringError(way, f), "'abc' is not a valid integer value");
        EXPECT_EQ(f.table.State(), dsEdit);
        EXPECT_EQ(lang->Text(), "abc");
        EXPECT_EQ(f.Field("Name")->AsString(), "Changed");
        EXPECT_EQ(f.masters.FieldByName("Id")->AsInteger(), 1);
        EXPECT_EQ(StoredValue(f.table, "Name").toString(), "P1");
    }
}
