#pragma once

#include "library/data/NuvTable.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupItem.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/DeferredCall.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Form.h"
#include "tests/library/list/ListFixture.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <QApplication>
#include <QTest>

namespace nuv::test {

// People and their languages in real tables on each engine driver, shown
// in a TNuvDbGrid on a shown, active form, the grid focused on Carl:
//   Persons (Id, Name, Sex, Lang): 1 Carl 1 1, 2 Anna 2 2, 3 Eve 2 1,
//     4 Bob 1 3; Sex a list field (no value, Male, Female)
//   Langs (Id, Name): 1 German, 2 English, 3 French, 4 Polish
// The grid's columns: Name, Sex, LangName (a lookup field of Lang with the
// result "Id;Name", searching in Name) and Lang (a plain key field, for
// lookup definitions).
class GridEditorsFixture : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE Persons (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL, "
             "Sex SMALLINT, Lang INTEGER)");
        Exec("INSERT INTO Persons (Id, Name, Sex, Lang) VALUES (1, 'Carl', 1, 1), "
             "(2, 'Anna', 2, 2), (3, 'Eve', 2, 1), (4, 'Bob', 1, 3)");
        Exec("CREATE TABLE Langs (Id INTEGER PRIMARY KEY, Name VARCHAR(20))");
        Exec("INSERT INTO Langs (Id, Name) VALUES (1, 'German'), (2, 'English'), "
             "(3, 'French'), (4, 'Polish')");
        langs.SetDatabaseName(AliasName);
        langs.SetTableName("Langs");
        langs.SetIndexFieldNames("Id");
        AddFieldsFromDefs(langs);
        persons.SetDatabaseName(AliasName);
        persons.SetTableName("Persons");
        persons.SetIndexFieldNames("Id");
        sex = AddFieldsWithListField(persons, "Sex");
        langName = new TNuvLookField(&persons);
        langName->SetFieldName("LangName");
        langName->SetFieldKind(fkLookup);
        langName->SetSize(25);
        langName->SetKeyFields("Lang");
        langName->SetLookupDataSet(&langs);
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("Id;Name");
        langName->SetListFieldIndex(1);
        langName->SetDataSet(&persons);
        langs.Open();
        persons.Open();
        source.SetDataSet(&persons);
        langSource.SetDataSet(&langs);

        grid = new TNuvDbGrid(nullptr, &form);
        grid->SetName("Grid");
        grid->SetBounds(10, 10, 560, 200);
        grid->SetDataSource(&source);
        grid->Columns()->SetState(csCustomized);
        grid->Columns()->Clear();
        for (const char* name : {"Name", "Sex", "LangName", "Lang"})
            grid->Columns()->Add()->SetFieldName(name);
        grid->Columns()->Items(2)->SetWidth(260);
        form.resize(600, 260);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        grid->SetFocus();
        form.SetActiveControl(grid);
    }
    void TearDown() override {
        delete grid;
        grid = nullptr;
        persons.Close();
        langs.Close();
        LibraryEngineFixture::TearDown();
    }

    // Keys typed where the focus is, as a person types them.
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), Qt::Key(key), modifiers);
    }
    static void Type(const QString& text) {
        for (QChar c : text) {
            ASSERT_NE(Focus(), nullptr);
            QTest::keyClick(Focus(), c.toLatin1());
        }
    }
    // Lets what the keys posted run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            ProcessPostedCalls();
        }
    }
    void SelectColumn(const QString& fieldName) {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == fieldName) grid->SetSelectedIndex(i);
        ASSERT_EQ(SelectedName(), fieldName.toLower());
    }
    // The selected field's name in lower case (PostgreSQL folds the
    // column names).
    QString SelectedName() const {
        return grid->SelectedField() ? grid->SelectedField()->FieldName().toLower() : QString();
    }
    bool HasFocus(const QWidget* widget) const {
        const QWidget* focus = Focus();
        return focus && (focus == widget || widget->isAncestorOf(focus));
    }
    QVariant Lang() { return persons.FieldByName("Lang")->Value(); }
    // A definition in the grid's Lookups that makes Lang a lookup column.
    TNuvLookupItem* DefineLangLookup() {
        auto* item = static_cast<TNuvLookupItem*>(grid->Lookups()->Add());
        item->SetDataField("Lang");
        item->SetListSource(&langSource);
        item->SetKeyField("Id");
        item->SetResultFields("Id;Name");
        item->SetListFieldIndex(1);
        return item;
    }

    TNuvTable langs;
    TNuvTable persons;
    TNuvListField* sex = nullptr;
    TNuvLookField* langName = nullptr;
    TDataSource source;
    TDataSource langSource;
    TForm form;
    TNuvDbGrid* grid = nullptr;
};

} // namespace nuv::test
