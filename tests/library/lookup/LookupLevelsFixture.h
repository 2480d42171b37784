#pragma once

#include "LookupComboFixture.h"
#include "library/data/NuvTable.h"
#include "library/lookup/LookupLevels.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <memory>

namespace nuv::test {

// Continents, countries, a tree of professions and people on each engine,
// on a shown, active form:
//   LvCont (Id, Name): 1 Europe, 2 Asia, 3 Africa
//   LvCountry (Id, Name, Continent): 1 Germany 1, 2 France 1, 3 Japan 2,
//     4 China 2, 5 Kenya 3, 6 Atlantis (no continent)
//   LvProf (Id, Name, IdUp, AmountDown): 1 Engineer (root, 2 below),
//     2 Civil engineer (1), 3 Software engineer (1, 1 below),
//     4 Compiler writer (3), 5 Doctor (root)
//   LvPeople (Id, Name, Prof, Continent, Country): 1 Carl 2 1 1,
//     2 Anna 5 2 3, 3 Bob with nothing
// People (open, on Carl) has the lookup fields
//   CountryName1: continent, then country (one level on LvCont);
//   CountryName2: countries of the person's continent (filter key);
//   ProfName: the profession tree.
// ComboOn makes a focused TNuvDBLookupCombo on one of them.
class LookupLevelsForm : public LibraryEngineFixture {
public:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* sql : {
                 "CREATE TABLE LvCont (Id SMALLINT PRIMARY KEY, Name VARCHAR(20))",
                 "INSERT INTO LvCont VALUES (1, 'Europe'), (2, 'Asia'), (3, 'Africa')",
                 "CREATE TABLE LvCountry (Id SMALLINT PRIMARY KEY, Name VARCHAR(30), "
                 "Continent SMALLINT)",
                 "CREATE INDEX LvCountryContinent ON LvCountry (Continent)",
                 "INSERT INTO LvCountry VALUES (1, 'Germany', 1), (2, 'France', 1), "
                 "(3, 'Japan', 2), (4, 'China', 2), (5, 'Kenya', 3), (6, 'Atlantis', NULL)",
                 "CREATE TABLE LvProf (Id SMALLINT PRIMARY KEY, Name VARCHAR(30), IdUp SMALLINT, "
                 "AmountDown SMALLINT)",
                 "INSERT INTO LvProf VALUES (1, 'Engineer', NULL, 2), "
                 "(2, 'Civil engineer', 1, 0), (3, 'Software engineer', 1, 1), "
                 "(4, 'Compiler writer', 3, 0), (5, 'Doctor', NULL, 0)",
                 "CREATE TABLE LvPeople (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Prof "
                 "SMALLINT, Continent SMALLINT, Country SMALLINT)",
                 "INSERT INTO LvPeople VALUES (1, 'Carl', 2, 1, 1), (2, 'Anna', 5, 2, 3), "
                 "(3, 'Bob', NULL, NULL, NULL)",
             })
            Exec(sql);
        conts = Table("LvCont");
        countries = Table("LvCountry");
        profs = Table("LvProf");
        people = Table("LvPeople");
        countryName1 = LookField("CountryName1", "Country", countries.get());
        countryName1->SetLookupFilterField("Continent");
        auto* level = static_cast<TNuvLookupLevelItem*>(countryName1->LookupLevels()->Add());
        level->SetDataSet(conts.get());
        level->SetKeyField("Id");
        level->SetResultFields("Id;Name");
        countryName2 = LookField("CountryName2", "Country", countries.get());
        countryName2->SetLookupFilterField("Continent");
        countryName2->SetLookupFilterKey("Continent");
        profName = LookField("ProfName", "Prof", profs.get());
        profName->SetLookupLevelUp("IdUp");
        profName->SetLookupLevelDown("AmountDown");
        for (TDataSet* lookup : {conts.get(), countries.get(), profs.get()})
            lookup->Open();
        people->Open();
        GoTo(1);
        source.SetDataSet(people.get());
        next = new TEdit(nullptr, &form);
        next->SetBounds(10, 60, 140, 24);
        form.resize(320, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (combo) combo->CloseUp(false);
        delete combo;
        combo = nullptr;
        people.reset();
        for (auto* lookup : {&conts, &countries, &profs})
            lookup->reset();
        LibraryEngineFixture::TearDown();
    }

    std::unique_ptr<TNuvTable> Table(const QString& name) {
        auto table = std::make_unique<TNuvTable>();
        table->SetName(name);
        table->SetDatabaseName(AliasName);
        table->SetTableName(name);
        table->SetIndexFieldNames("Id");
        AddFieldsFromDefs(*table);
        return table;
    }
    // A lookup field of People showing "id;Name" of lookup and searching
    // by Name.
    TNuvLookField* LookField(const QString& name, const QString& key, TDataSet* lookup) {
        auto* field = new TNuvLookField(people.get());
        field->SetFieldName(name);
        field->SetFieldKind(fkLookup);
        field->SetSize(45);
        field->SetKeyFields(key);
        field->SetLookupDataSet(lookup);
        field->SetLookupKeyFields("Id");
        field->SetLookupResultField("id;Name");
        field->SetListFieldIndex(1);
        field->SetDataSet(people.get());
        return field;
    }
    void GoTo(int id) { ASSERT_TRUE(people->Locate("Id", id)) << id; }

    // A new focused combo on the field, its Enter not moving on.
    TNuvDBLookupCombo* ComboOn(const QString& field) {
        delete combo;
        combo = new TNuvDBLookupCombo(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 200, combo->Height());
        combo->SetKeyEnterToTab(false);
        combo->SetDataSource(&source);
        combo->SetDataField(field);
        combo->SetFocus();
        return combo;
    }
    TNuvPopupDataList* List() const { return combo->NuvDataList(); }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(combo, key, modifiers);
    }
    void DropDown() { Type(Qt::Key_Down, Qt::AltModifier); }
    // Clicks the list's row (0 = the top row under the head area).
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int h = List()->ItemHeight();
        QTest::mouseClick(List(), Qt::LeftButton, modifiers,
                          QPoint(List()->width() / 2, List()->HeadHeight() + row * h + h / 2));
    }
    // The names the list dataset holds under its filter, in order.
    QStringList Listed() {
        QStringList names;
        TDataSet* list = combo->ListDataSet();
        const TBookmark current = list->GetBookmark();
        for (list->First(); !list->Eof(); list->Next())
            names << list->FieldByName("Name")->AsString();
        if (!current.isEmpty() && list->BookmarkValid(current)) list->GotoBookmark(current);
        return names;
    }
    QVariant Value(const QString& field) const { return people->FieldByName(field)->Value(); }

    std::unique_ptr<TDataSet> conts, countries, profs, people;
    TNuvLookField* countryName1 = nullptr;
    TNuvLookField* countryName2 = nullptr;
    TNuvLookField* profName = nullptr;
    TDataSource source;
    TForm form;
    TEdit* next = nullptr;
    TNuvDBLookupCombo* combo = nullptr;
    ScopedModalAnswerer dialogs;
};

} // namespace nuv::test
