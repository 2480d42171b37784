/*
 * Tests the edit-data protocol that lets a lookup editor ask a handler for a value: CallEditData
 * runs the handler modally, shields the edited data set and its master chain by retagging them
 * while it runs, and returns a value only when the handler reports a choice through ValueReturned.
 * KeyCombo reproduces how a combo finds its handler and applies the result, and the fixture
 * supplies people with a lookup field LangName into lang.
 */
#include "library/core/EditDataProtocol.h"

#include "library/core/NuvDB.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <optional>

using namespace nuv;
using namespace nuv::test;

namespace {

// Stands in for a lookup combo: finds the handler (its own, else the list
// dataset's published one), hands over its key and takes a returned value
// into its field or, without a field, as its key.
struct KeyCombo {
    // Lookup field being edited; when null the combo works on keyValue alone.
    TField* field = nullptr;
    // Supplies the published handler when onEditData is empty.
    TDataSet* listDataSet = nullptr;
    QString keyField = "Id";
    QVariant keyValue;
    bool readOnly = false;
    TOnEditDataEvent onEditData;

    // The name sent to the handler is the lookup field's LookupKeyFields, else keyField; the
    // result is dropped when no value came back or the combo is read-only, and otherwise written
    // through the field's key field, which leaves the row in edit.
    void CallEditForm() {
        TOnEditDataEvent handler = onEditData ? onEditData : DataSetEditDataHandler(listDataSet);
        const QString fieldName =
            field && field->FieldKind() == fkLookup ? field->LookupKeyFields() : keyField;
        std::optional<QVariant> value =
            CallEditData(nullptr, handler, fieldName, keyValue, field ? field->DataSet() : nullptr);
        if (!value || readOnly) return;
        if (field)
            TakeOverValue(KeyFieldOf(field), *value);
        else
            keyValue = *value;
    }
};

struct EditDataTest : LibraryDatabase {
    TNuvTable people, lang;
    TDataSource langSource;
    TField* langName = nullptr;

    // people gets its data fields from the definitions plus the lookup LangName before both tables
    // are opened.
    void SetUp() override {
        LibraryDatabase::SetUp();
        lang.SetDatabaseName(Alias);
        lang.SetTableName("Lang.db");
        langSource.SetDataSet(&lang);
        people.SetDatabaseName(Alias);
        people.SetTableName("People.db");
        AddFieldsFromDefs(people);
        langName = AddLookupField(people, "LangName", "Lang", &lang, "Id", "Name");
        lang.Open();
        people.Open(); // Carl, Lang 1
    }
};

} // namespace

TEST_F(EditDataTest, TheEditedDatasetAndItsMastersAreShieldedWhileTheHandlerRuns) {
    // people -> (MasterSource) lang query -> (DataSource) cont; tags restored
    // in the end, also when the handler raises.
    TNuvQuery langQuery;
    TNuvTable cont;
    TDataSource queryMaster, contSource;
    cont.SetDatabaseName(Alias);
    cont.SetTableName("Cont.db");
    contSource.SetDataSet(&cont);
    langQuery.SetDatabaseName(Alias);
    langQuery.SQL()->SetText("select * from Lang.db");
    langQuery.SetDataSource(&contSource);
    queryMaster.SetDataSet(&langQuery);
    people.Close();
    people.SetMasterSource(&queryMaster);
    people.Open();
    // Distinct tags make it visible which data sets are changed during the handler and whether
    // each original value comes back.
    people.SetTag(99);
    langQuery.SetTag(90);
    cont.SetTag(-5);

    QList<qint32> tagsSeen;
    auto handler = [&](QObject*, TTypeShow typeShow, TFieldReturn*) {
        EXPECT_EQ(typeShow, tsModal);
        tagsSeen = {people.Tag(), langQuery.Tag(), cont.Tag()};
        // The throw checks that the tags are restored on failure and that the error does not leave
        // CallEditData, since neither call below expects an exception.
        throw EDatabaseError("the edit form failed");
    };
    // In browse state the handler still runs, but no tag is changed.
    CallEditData(nullptr, handler, "Id", 1, &people); // browsing: nothing shielded
    EXPECT_EQ(tagsSeen, QList<qint32>({99, 90, -5}));
    people.Edit();
    // In edit the handler sees people, its master query and the query's master cont all at 80, and
    // the failure yields no value.
    EXPECT_FALSE(CallEditData(nullptr, handler, "Id", 1, &people).has_value());
    EXPECT_EQ(tagsSeen, QList<qint32>({80, 80, 80}));
    EXPECT_EQ((QList<qint32>{people.Tag(), langQuery.Tag(), cont.Tag()}),
              QList<qint32>({99, 90, -5}));
}

TEST_F(EditDataTest, AReturnedKeyIsTakenOverOnlyWhenChosenAndAllowed) {
    struct Case {
        const char* what;
        bool withField, readOnly, choose, raiseAfterChoosing;
        QVariant lang;       // the people row's Lang afterwards
        TDataSetState state; // its state afterwards
        QVariant comboKey;   // the combo's key afterwards
    };
    // A failure after ValueReturned was set still takes over the value, and without a field the
    // value goes to the combo's key instead of the row.
    const Case cases[] = {
        {"chosen", true, false, true, false, 3, dsEdit, 1},
        {"closed without choosing", true, false, false, false, 1, dsBrowse, 1},
        {"read-only combo", true, true, true, false, 1, dsBrowse, 1},
        {"chosen, then the form failed", true, false, true, true, 3, dsEdit, 1},
        {"no field", false, false, true, false, 1, dsBrowse, 3},
    };
    for (const Case& c : cases) {
        // Cancel and First reset people to Carl with Lang 1 in browse before each case.
        people.Cancel();
        people.First();
        KeyCombo combo;
        combo.field = c.withField ? langName : nullptr;
        combo.listDataSet = &lang;
        combo.keyValue = 1;
        combo.readOnly = c.readOnly;
        QString askedName;
        QVariant askedValue;
        lang.SetOnEditData([&](QObject*, TTypeShow, TFieldReturn* r) {
            askedName = r->FieldName;
            askedValue = r->Value;
            if (!c.choose) return;
            r->Value = 3;
            // Setting the global ValueReturned is how the handler reports a choice.
            ValueReturned = true;
            if (c.raiseAfterChoosing) throw EDatabaseError("closed badly");
        });
        combo.CallEditForm();
        EXPECT_EQ(askedName, "Id") << c.what;
        EXPECT_EQ(askedValue, QVariant(1)) << c.what;
        EXPECT_EQ(people.FieldByName("Lang")->AsVariant(), c.lang) << c.what;
        EXPECT_EQ(people.State(), c.state) << c.what;
        EXPECT_EQ(combo.keyValue, c.comboKey) << c.what;
        // Lang 3 resolves through the lookup to French.
        if (c.lang == QVariant(3)) {
            EXPECT_EQ(langName->AsString(), "French") << c.what;
        }
    }
}

TEST_F(EditDataTest, WithoutAHandlerNothingHappens) {
    KeyCombo combo;
    combo.field = langName;
    combo.listDataSet = &people; // publishes OnEditData, but it is unassigned
    // Even a preset ValueReturned changes nothing when there is no handler to call.
    ValueReturned = true;
    combo.CallEditForm();
    EXPECT_EQ(people.State(), dsBrowse);
    EXPECT_FALSE(DataSetEditDataHandler(nullptr));
}
