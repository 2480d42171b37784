// Binding of the lookup controls: lookup mode and list-source mode, the
// columns, the key value, choosing a key and writing it.
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "tests/platform/dbui/LookupFormFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Collects the field names in list order, so the columns can be compared with a plain QStringList.
QStringList Names(const QList<TField*>& fields) {
    QStringList names;
    for (TField* f : fields)
        names << f->FieldName();
    return names;
}

// Errors the application object is handed, while the guard lives.
struct ReportedErrors {
    // The what() text of each reported error, in the order the errors arrive.
    QStringList messages;
    // Installs a handler that captures this guard. The guard must therefore outlive every event
    // that can raise while it is installed.
    ReportedErrors() {
        Application()->SetOnException(
            [this](QObject*, const std::exception& e) { messages << e.what(); });
    }
    // Clears the handler, so no later exception reaches a guard that is gone.
    ~ReportedErrors() { Application()->SetOnException({}); }
};

} // namespace

TEST(LookupBinding, ColumnsAndSearchColumnOfBothModes) {
    struct Case {
        Binding binding;
        QString listField;
        int index;
        QStringList columns;
        QString search;
    };
    // The index picks the search column among the list fields. An index past the end falls back to
    // the first column. An empty list field in list-source mode shows the key field alone. In
    // lookup mode the search column is Name in every case shown. For example, "Code" with index 1
    // gives the columns Name, Code and searches Name.
    const Case cases[] = {
        {Binding::ListSource, "Name", 0, {"Name"}, "Name"},
        {Binding::ListSource, "Name; Code", 1, {"Name", "Code"}, "Code"},
        {Binding::ListSource, "Name;Code", 5, {"Name", "Code"}, "Name"}, // out of range
        {Binding::ListSource, "", 0, {"Id"}, "Id"},                      // the key alone
        {Binding::LookupField, "", 0, {"Name"}, "Name"},
        {Binding::LookupField, "Code", 1, {"Name", "Code"}, "Name"}, // the result comes first
        {Binding::LookupField, "Code;Name", 0, {"Code", "Name"}, "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 '%2' %3")
                         .arg(BindingName(c.binding), c.listField)
                         .arg(c.index)
                         .toStdString());
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(c.binding, c.listField);
        // The index is set before the list field, while the columns it refers to are not yet
        // known.
        combo->SetListFieldIndex(c.index);
        combo->SetListField(c.listField);
        // Both modes reach the same master field, key field and list dataset; only LookupMode
        // tells them apart.
        EXPECT_EQ(combo->LookupMode(), c.binding == Binding::LookupField);
        EXPECT_EQ(combo->MasterField(), f.people.FieldByName("Lang"));
        EXPECT_EQ(combo->KeyFieldObject(), f.langs.FieldByName("Id"));
        EXPECT_EQ(combo->ListDataSet(), &f.langs);
        EXPECT_TRUE(combo->ListActive());
        EXPECT_EQ(Names(combo->ListFields()), c.columns);
        ASSERT_TRUE(combo->SearchField());
        EXPECT_EQ(combo->SearchField()->FieldName(), c.search);
    }
}

TEST(LookupBinding, KeyValueAndTextFollowTheRecord) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        // The people hold the keys 1, 2, 7 and none, in record order. Key 7 matches no language
        // and a null key matches nothing, so both show empty text.
        const QVariantList keys{1, 2, 7, QVariant()};
        const QStringList texts{"German", "English", "", ""}; // 7 is no language
        // The people table advances after each check, so index i is the i-th record.
        for (int i = 0; i < keys.size(); ++i, f.people.Next()) {
            EXPECT_EQ(combo->KeyValue(), keys[i]);
            EXPECT_EQ(combo->Text(), texts[i]);
        }
        // A change of the field shows at once, also while editing.
        f.people.First();
        f.people.Edit();
        f.people.FieldByName("Lang")->SetValue(5);
        EXPECT_EQ(combo->KeyValue(), 5);
        EXPECT_EQ(combo->Text(), "Spanish");
        // Set by code, the key is located in the list dataset.
        combo->SetKeyValue(3);
        EXPECT_EQ(combo->Text(), "French");
        // Locating the key moves the list dataset's cursor to the matching record, here Id 3.
        EXPECT_EQ(f.langs.FieldByName("Id")->AsInteger(), 3);
    }
}

TEST(LookupBinding, MissingFieldsAreNamedWhenTheListBecomesActive) {
    struct Case {
        const char* what;
        std::function<void(TDBLookupComboBox*)> set;
        QString message;
    };
    // Both messages carry the combo's name and the whole list field string as set ("Name;Nope"),
    // not only the missing part.
    const Case cases[] = {
        {"key field", [](auto* c) { c->SetKeyField("Nope"); }, "Combo: Field 'Nope' not found"},
        {"list field", [](auto* c) { c->SetListField("Name;Nope"); },
         "Combo: Field 'Name;Nope' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            LookupForm f; // set while the list dataset is open
            TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
            // DatabaseErrorOf runs the setter and returns the database error's message. The combo
            // is left inactive with empty text.
            EXPECT_EQ(DatabaseErrorOf([&] { c.set(combo); }), c.message);
            EXPECT_FALSE(combo->ListActive());
            EXPECT_EQ(combo->Text(), "");
            // grab paints the control, so painting is exercised with no active list.
            combo->grab(); // paints without a list
        }
        {
            LookupForm f; // set while it is closed, raised as it opens
            TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
            f.langs.Close();
            c.set(combo);
            // The error is raised when the list dataset opens, not when the bad name was set.
            EXPECT_EQ(DatabaseErrorOf([&] { f.langs.Open(); }), c.message);
            EXPECT_FALSE(combo->ListActive());
            EXPECT_EQ(combo->Text(), "");
        }
    }
}

TEST(LookupBinding, AnIncompleteBindingShowsNothingAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(LookupForm&, TDBLookupComboBox*)> bind;
        bool listActive;
    };
    // Without a data source or a key field the list never becomes active. A data field that does
    // not exist still gives a list, but nothing to write to. In every case CanModify is false, and
    // the keys that follow leave Lang at 1 and the people table browsing.
    const Case cases[] = {
        {"nothing", [](LookupForm&, TDBLookupComboBox*) {}, false},
        {"no data field",
         [](LookupForm& f, TDBLookupComboBox* c) { c->SetDataSource(&f.peopleSource); }, false},
        {"no key field",
         [](LookupForm& f, TDBLookupComboBox* c) {
             f.Bind(c, Binding::ListSource);
             c->SetKeyField("");
         },
         false},
        {"a data field that is not there", // a list to look at, nothing to write
         [](LookupForm& f, TDBLookupComboBox* c) {
             f.Bind(c, Binding::ListSource);
             c->SetDataField("Nope");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookupForm f;
        // Built unbound on the fixture form, so each case adds only the parts it names.
        auto* combo = new TDBLookupComboBox(nullptr, &f.form);
        c.bind(f, combo);
        EXPECT_EQ(combo->Text(), "");
        EXPECT_EQ(combo->ListActive(), c.listActive);
        EXPECT_FALSE(combo->CanModify());
        combo->SetFocus();
        // Alt+Down opens the list only where it is active. The Down, Return and "fr" that follow
        // then try to choose a key and to search.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(combo->ListVisible(), c.listActive);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        QTest::keyClicks(combo, "fr");
        combo->grab();
        // Lang stays at 1, the first person's key, so nothing was written.
        EXPECT_EQ(f.Lang(), 1);
        EXPECT_EQ(f.people.State(), dsBrowse);
        EXPECT_EQ(combo->Text(), "");
    }
}

TEST(LookupBinding, CanModify) {
    struct Case {
        const char* what;
        std::function<void(LookupForm&, TDBLookupComboBox*)> change;
        bool canModify;
    };
    // CanModify is false whenever the combo, the list, the master field or the people dataset
    // refuses changes. Without a data source nothing refuses it, so it stays true.
    const Case cases[] = {
        {"bound", [](LookupForm&, TDBLookupComboBox*) {}, true},
        {"read-only", [](LookupForm&, TDBLookupComboBox* c) { c->SetReadOnly(true); }, false},
        {"list closed", [](LookupForm& f, TDBLookupComboBox*) { f.langs.Close(); }, false},
        {"master field read-only",
         [](LookupForm& f, TDBLookupComboBox*) { f.people.FieldByName("Lang")->SetReadOnly(true); },
         false},
        {"dataset read-only",
         [](LookupForm& f, TDBLookupComboBox*) {
             // The dataset's read-only flag is set while it is closed, then the dataset is
             // reopened.
             f.people.Close();
             f.people.SetReadOnly(true);
             f.people.Open();
         },
         false},
        {"no data source", [](LookupForm&, TDBLookupComboBox* c) { c->SetDataSource(nullptr); },
         true},
    };
    for (Binding binding : kBindings) {
        for (const Case& c : cases) {
            // In lookup mode the list comes from the master field's lookup, so without a data
            // source there is no list to test.
            if (binding == Binding::LookupField && QString(c.what) == "no data source")
                continue; // no list without the lookup field
            SCOPED_TRACE(QString("%1, %2").arg(BindingName(binding), c.what).toStdString());
            LookupForm f;
            TDBLookupComboBox* combo = f.Combo(binding);
            c.change(f, combo);
            EXPECT_EQ(combo->CanModify(), c.canModify);
        }
    }
}

TEST(LookupBinding, SelectingAKeyWritesTheMasterFieldInEditState) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        int clicks = 0;
        // Counts OnClick calls; a selection that writes fires it once.
        combo->SetOnClick([&](QObject*) { ++clicks; });
        // The selection puts the people table into edit state and writes 3 into Lang. In lookup
        // mode the lookup field LangName follows it.
        combo->SelectKeyValue(3);
        EXPECT_EQ(f.people.State(), dsEdit);
        EXPECT_EQ(f.Lang(), 3);
        EXPECT_EQ(combo->KeyValue(), 3);
        EXPECT_EQ(combo->Text(), "French");
        EXPECT_EQ(clicks, 1);
        if (binding == Binding::LookupField) {
            EXPECT_EQ(f.people.FieldByName("LangName")->AsString(), "French");
        }

        // Without edit state nothing changes.
        f.people.Cancel();
        // With AutoEdit off and the record browsing, the selection is dropped: Lang stays 1, the
        // text stays "German" and no click fires.
        f.peopleSource.SetAutoEdit(false);
        combo->SelectKeyValue(4);
        EXPECT_EQ(f.people.State(), dsBrowse);
        EXPECT_EQ(f.Lang(), 1);
        EXPECT_EQ(combo->Text(), "German");
        EXPECT_EQ(clicks, 1);
    }
}

TEST(LookupBinding, WithoutDataSourceSelectingSetsTheKeyValue) {
    LookupForm f;
    auto* combo = new TDBLookupComboBox(nullptr, &f.form);
    // There is no data source, so the key lives only in the combo and KeyValue starts null.
    combo->SetListSource(&f.langSource);
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    EXPECT_TRUE(combo->KeyValue().isNull());
    int clicks = 0;
    combo->SetOnClick([&](QObject*) { ++clicks; });
    combo->SelectKeyValue(4);
    EXPECT_EQ(combo->KeyValue(), 4);
    EXPECT_EQ(combo->Text(), "Finnish");
    EXPECT_EQ(clicks, 1);
    combo->SetKeyValue("no number"); // no record has it
    EXPECT_EQ(combo->Text(), "");
}

TEST(LookupBinding, AnEditErrorInInputHandlingIsReportedAndChangesNothing) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        // BeforeEdit throws, so every attempt to enter edit state fails.
        f.people.SetBeforeEdit([](TDataSet*) { throw EDatabaseError("Edits are closed"); });
        // The guard collects what the input handling hands to the application object, rather than
        // letting the error escape the key event.
        ReportedErrors reported;
        combo->SetFocus();
        // The Down on the closed list and the Return on the open list make two attempts, so two
        // reports. Both leave Lang at 1, the record browsing and the list closed.
        QTest::keyClick(combo, Qt::Key_Down); // closed: chooses the next key
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return); // open: accepts
        EXPECT_EQ(reported.messages, (QStringList{"Edits are closed", "Edits are closed"}));
        EXPECT_EQ(f.people.State(), dsBrowse);
        EXPECT_EQ(f.Lang(), 1);
        EXPECT_EQ(combo->Text(), "German");
        EXPECT_FALSE(combo->ListVisible());
    }
}

TEST(LookupBinding, APendingEditOfTheRecordIsKept) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        // The record is already in edit state, with a changed Name, when the list is used.
        f.people.Edit();
        f.people.FieldByName("Name")->SetAsString("Anneliese");
        combo->SetFocus();
        // The first pass's Escape closes the list without choosing. The second pass's Return
        // accepts Down's key 2. Neither posts nor cancels the pending edit, so both the Name and
        // Lang survive to Post.
        for (Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
            QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, close);
        }
        EXPECT_EQ(f.people.State(), dsEdit);
        EXPECT_EQ(f.people.FieldByName("Name")->AsString(), "Anneliese");
        EXPECT_EQ(f.Lang(), 2);
        // Post and then First reread the record, proving that both values were stored.
        f.people.Post();
        f.people.First();
        EXPECT_EQ(f.people.FieldByName("Name")->AsString(), "Anneliese");
        EXPECT_EQ(f.Lang(), 2);
    }
}

TEST(LookupBinding, AListDatasetClosingOrLosingItsKeyFieldClosesTheList) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        combo->SetFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(combo->ListVisible());
        // Closing the list dataset hides the popup and clears the text. Down then neither chooses
        // a key nor starts an edit.
        f.langs.Close();
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_FALSE(combo->DataList()->PopupVisible());
        EXPECT_FALSE(combo->ListActive());
        EXPECT_EQ(combo->Text(), "");
        combo->grab();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(f.people.State(), dsBrowse);

        // Reopening the dataset brings the list back without any call on the combo.
        f.langs.Open();
        EXPECT_EQ(combo->Text(), "German");
        if (binding == Binding::LookupField) continue; // the people check their lookup

        // The key field goes: the list stays inactive and says why.
        f.langs.Close();
        // Redefines the fields, so the dataset reopens without Id.
        f.langs.FieldDefs()->Clear();
        f.langs.FieldDefs()->Add("Name", ftString, 20);
        EXPECT_EQ(DatabaseErrorOf([&] { f.langs.Open(); }), "Combo: Field 'Id' not found");
        EXPECT_FALSE(combo->ListActive());
        EXPECT_EQ(combo->Text(), "");
        // An inactive list refuses to open.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        EXPECT_FALSE(combo->ListVisible());
        combo->grab();
    }
}

TEST(LookupBinding, FreedSourcesUnbindTheControl) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    // These sources have no owner and are freed explicitly while still bound.
    auto* people = new TDataSource(nullptr);
    people->SetDataSet(&f.people);
    auto* langs = new TDataSource(nullptr);
    langs->SetDataSet(&f.langs);
    combo->SetDataSource(people);
    combo->SetListSource(langs);
    EXPECT_EQ(combo->Text(), "German");
    // Freeing the list source clears ListSource and deactivates the list. Freeing the data source
    // clears DataSource and empties the text.
    langs->Free();
    EXPECT_EQ(combo->ListSource(), nullptr);
    EXPECT_FALSE(combo->ListActive());
    people->Free();
    EXPECT_EQ(combo->DataSource(), nullptr);
    EXPECT_EQ(combo->Text(), "");
}
