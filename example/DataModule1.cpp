/*
 * Builds the example's data module in code. It creates the people table, its lookup tables and a
 * query over each lookup table, all on one alias. It then adds their fields, the lookup fields
 * that join them, and the handlers that open the lookup tables' edit forms. The constructor's
 * order matters: datasets first, then plain fields, then lookup fields, then handlers. The
 * handlers look up a lookup field by name, and the lookup fields are placed by index among the
 * fields already added. Posting or deleting a person refreshes the people count in the
 * demonstration form's grid. That grid is reached through the Form2 global, which may still be
 * null.
 */
#include "example/DataModule1.h"

#include "example/DemoForm.h"
#include "example/FormEdit.h"
#include "library/core/NuvDMInfo.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/data/SharedQuery.h"
#include "library/grid/NuvDbGrid.h"
#include "library/list/NuvListField.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"

namespace nuv::example {

// Set by the constructor, so other units can reach the module; they check it for null before use.
TDM1* DM1 = nullptr;

namespace {

constexpr const char* kAlias = "NuvExample";
constexpr qint32 kOpenAndRefresh = 99;
// A tag value put on fields that are kept hidden.
constexpr qint32 kTechnicalField = 8;

// One field's settings. A zero size, a zero width or a null label leaves that property untouched
// in AddField. Fields are visible and have tag 0 unless a spec says otherwise.
struct FieldSpec {
    const char* name;
    TFieldType type;
    int size = 0;
    const char* label = nullptr;
    int width = 0;
    bool visible = true;
    qint32 tag = 0;
};

TField* AddField(TDataSet* dataSet, const FieldSpec& spec) {
    // The field class comes from the type, for example ftSmallint or ftGraphic. The field joins
    // the dataset only at SetDataSet, after its properties are set.
    TField* field = CreateFieldForType(spec.type, dataSet);
    field->SetFieldName(spec.name);
    if (spec.size) field->SetSize(spec.size);
    if (spec.label) field->SetDisplayLabel(spec.label);
    if (spec.width) field->SetDisplayWidth(spec.width);
    field->SetVisible(spec.visible);
    field->SetTag(spec.tag);
    field->SetDataSet(dataSet);
    return field;
}

void AddFields(TDataSet* dataSet, std::initializer_list<FieldSpec> specs) {
    for (const FieldSpec& spec : specs)
        AddField(dataSet, spec);
}

// A code;name lookup searched by name, placed at index among the fields.
TNuvLookField* AddLookField(TDataSet* dataSet, int index, const FieldSpec& spec,
                            const QString& keyFields, TDataSet* lookup,
                            const QString& lookupKeyFields, const QString& resultFields) {
    // The lookup field is owned by the dataset's owner, not by the dataset. Unlike AddField, size
    // and width are always set, even when they are zero.
    auto* field = new TNuvLookField(dataSet->Owner());
    field->SetFieldName(spec.name);
    field->SetFieldKind(fkLookup);
    field->SetSize(spec.size);
    if (spec.label) field->SetDisplayLabel(spec.label);
    field->SetDisplayWidth(spec.width);
    field->SetVisible(spec.visible);
    field->SetTag(spec.tag);
    field->SetKeyFields(keyFields);
    field->SetLookupDataSet(lookup);
    field->SetLookupKeyFields(lookupKeyFields);
    field->SetLookupResultField(resultFields);
    // Index 1 of the result fields: with "id;Name" this is Name, the column searched by.
    field->SetListFieldIndex(1);
    field->SetDataSet(dataSet);
    // Moves the field to position index among the fields already added, so the lookup sits next to
    // its key field (see AddLookupFields).
    field->SetIndex(index);
    return field;
}

} // namespace

TDM1::TDM1(TComponentCore* owner) : TDataModule(owner) {
    SetName("DM1");
    // The global is set before anything else is built.
    DM1 = this;
    NuvDMInfo1 = new TNuvDMInfo(this);
    NuvDMInfo1->SetName("NuvDMInfo1");
    NuvDMInfo1->SetCaption(QString::fromUtf8("Это единственный датамодуль в этой программе"));
    // Every table and query is tagged kOpenAndRefresh by MakeTable and MakeQuery. TbLang alone has
    // no index field names.
    TbPeople = MakeTable("TbPeople", "People.db", "People", "Name");
    TbCont = MakeTable("TbCont", "Cont.db", "Continents", "Id");
    TbProf = MakeTable("TbProf", "Prof.db", "Professions", "Id");
    TbCountry = MakeTable("TbCountry", "Country.DB", "Countries", "Id");
    QCont = MakeQuery("QCont", "select * from Cont.db");
    QProf = MakeQuery("QProf", "select * from prof.db");
    QCountry = MakeQuery("QCountry", "select * from Country.db");
    TbLang = MakeTable("TbLang", "Lang.DB", "Languages", "");
    QLang = MakeQuery("QLang", "select * from Lang.db\norder by id");
    // A data source over the languages query.
    DSQLang = new TDataSource(this);
    DSQLang->SetName("DSQLang");
    DSQLang->SetDataSet(QLang);
    AddPeopleFields();
    AddLookupTableFields();
    // Must run after AddPeopleFields, because the indexes it gives depend on the field order that
    // function leaves.
    AddLookupFields();
    // Must run after AddLookupFields: it fetches the LangName field that function creates, and the
    // qobject_cast would otherwise get nothing to call on.
    ConnectEditForms();
    TbPeople->SetAfterPost([this](TDataSet* dataSet) { TbPeopleAfterPost(dataSet); });
    // A delete routes to the same handler as a post, so the count follows both.
    TbPeople->SetAfterDelete([this](TDataSet* dataSet) { TbPeopleAfterPost(dataSet); });
}

void TDM1::ConnectEditForms() {
    // Turns a TDM1 member pointer into an edit-data callback that forwards all three arguments to
    // that member on this module.
    const auto handler = [this](auto method) {
        return [this, method](QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn) {
            (this->*method)(sender, typeShow, fieldReturn);
        };
    };
    TbCont->SetOnEditData(handler(&TDM1::TbContEditData));
    TbProf->SetOnEditData(handler(&TDM1::TbProfEditData));
    TbCountry->SetOnEditData(handler(&TDM1::TbCountryEditData));
    // Each query opens the edit form of its matching table, not one over itself.
    QCont->SetOnEditData(handler(&TDM1::TbContEditData));
    QProf->SetOnEditData(handler(&TDM1::TbProfEditData));
    QCountry->SetOnEditData(handler(&TDM1::TbCountryEditData));
    qobject_cast<TNuvLookField*>(TbPeople->FieldByName("LangName"))
        ->SetOnEditData(handler(&TDM1::TbPeopleLangNameEditData));
}

void TDM1::TbContEditData(QObject*, TTypeShow, TFieldReturn* fieldReturn) {
    TFormEdit::Execute(TbCont, fieldReturn);
}

void TDM1::TbProfEditData(QObject*, TTypeShow, TFieldReturn* fieldReturn) {
    TFormEdit::Execute(TbProf, fieldReturn);
}

void TDM1::TbCountryEditData(QObject*, TTypeShow, TFieldReturn* fieldReturn) {
    TFormEdit::Execute(TbCountry, fieldReturn);
}

void TDM1::TbPeopleLangNameEditData(QObject*, TTypeShow, TFieldReturn* fieldReturn) {
    TFormEdit::Execute(TbLang, fieldReturn);
}

void TDM1::EditLanguages(TFieldReturn* fieldReturn) {
    TFormEdit::Execute(TbLang, fieldReturn);
}

void TDM1::TbPeopleAfterPost(TDataSet*) {
    UpdatePeopleCount();
}

void TDM1::UpdatePeopleCount() {
    // The data module is built before the form, so the first posts can come while Form2 is still
    // null; in that case nothing is written.
    if (!Form2) return;
    QVariant count;
    // Counts people in the database itself, not in TbPeople's current records. The result lands in
    // count, which stays null when the count fails.
    SelectValue(kAlias, "Select Count(*) from People.db", true, count);
    Form2->NuvDbGrid->SetTotalValue(
        "Name", count.isNull() ? QString() : "Count: " + QString::number(count.toLongLong()));
}

TNuvTable* TDM1::MakeTable(const QString& name, const QString& tableName, const QString& caption,
                           const QString& indexFieldNames) {
    auto* table = new TNuvTable(this);
    table->SetName(name);
    table->SetDatabaseName(kAlias);
    table->SetTableName(tableName);
    table->SetCaption(caption);
    table->SetIndexFieldNames(indexFieldNames);
    table->SetTag(kOpenAndRefresh);
    return table;
}

TNuvQuery* TDM1::MakeQuery(const QString& name, const QString& sql) {
    auto* query = new TNuvQuery(this);
    query->SetName(name);
    query->SetDatabaseName(kAlias);
    // The query text goes in through the SQL string list, not a property of its own.
    query->SQL()->SetText(sql);
    query->SetAutoCalcFields(false);
    query->SetTag(kOpenAndRefresh);
    return query;
}

void TDM1::AddPeopleFields() {
    // The lookup and list fields join these with the lookup subsystem.
    AddFields(TbPeople, {{"id", ftAutoInc, 0, nullptr, 3},
                         {"Name", ftString, 40, nullptr, 25},
                         {"Lang", ftSmallint, 0, "Language", 5, false, kTechnicalField},
                         {"Pasport", ftString, 40},
                         {"Prof", ftSmallint, 0, "Profession", 5, false, kTechnicalField},
                         {"Continent", ftSmallint, 0, nullptr, 5, false, kTechnicalField},
                         {"Country", ftSmallint, 0, nullptr, 5, false, kTechnicalField},
                         {"Info", ftMemo, 40, nullptr, 0, false, kTechnicalField},
                         {"Image", ftGraphic, 0, nullptr, 0, false, kTechnicalField}});
    // Stored 0/1/2, shown and chosen as words.
    auto* sex = new TNuvListField(this);
    sex->SetFieldName("Sex");
    TStringList sexes;
    sexes.SetText("\nMale\nFemale");
    sex->SetValues(&sexes);
    sex->SetDataSet(TbPeople);
    // After the nine fields above, index 2 puts Sex between Name and Lang.
    sex->SetIndex(2);
    // Never computed: its long label shows titles over several lines.
    TField* empty =
        AddField(TbPeople, {"EmptyField", ftString, 15, "This is a long title of empty field"});
    // Turned calculated after AddField has already attached it to TbPeople.
    empty->SetFieldKind(fkCalculated);
    // Index 3 gives the order id, Name, Sex, EmptyField, Lang, Pasport, Prof, Continent, Country,
    // Info, Image. AddLookupFields counts its indexes from this order.
    empty->SetIndex(3);
}

void TDM1::AddLookupTableFields() {
    // The table and the query over the continents get identical fields.
    for (TDataSet* d : {static_cast<TDataSet*>(TbCont), static_cast<TDataSet*>(QCont)})
        AddFields(d, {{"Id", ftSmallint, 0, "id", 5}, {"Name", ftString, 20}});
    AddFields(TbProf, {{"Id", ftSmallint, 0, "id", 5},
                       {"Name", ftString, 30},
                       {"IdUp", ftSmallint, 0, "CodeUp", 5, false, kTechnicalField},
                       {"AmountDown", ftSmallint}});
    // The query shows IdUp, which the table keeps hidden.
    AddFields(QProf, {{"Id", ftSmallint, 0, "id", 5},
                      {"Name", ftString, 30, nullptr, 30},
                      {"IdUp", ftSmallint, 0, "idUp", 5},
                      {"AmountDown", ftSmallint}});
    AddFields(TbCountry, {{"Id", ftSmallint, 0, "id", 5},
                          {"Name", ftString, 30},
                          {"Continent", ftSmallint, 0, nullptr, 5, false, kTechnicalField},
                          {"Description", ftString, 40},
                          {"Info", ftString, 60},
                          {"Picture", ftGraphic, 0, nullptr, 60, false}});
    AddFields(QCountry, {{"Id", ftSmallint, 0, "id", 5},
                         {"Name", ftString, 30},
                         {"Continent", ftSmallint, 0, nullptr, 5}});
    for (TDataSet* d : {static_cast<TDataSet*>(TbLang), static_cast<TDataSet*>(QLang)})
        AddFields(d, {{"Id", ftSmallint, 0, "id", 5},
                      {"Name", ftString, 20},
                      {"Font", ftString, 20},
                      {"FontSize", ftSmallint, 0, "Size", 5},
                      {"Layout", ftString, 8}});
}

void TDM1::AddLookupFields() {
    // At index 5 LangName follows Lang. Pasport then moves to 6 and Prof to 7. The lookup matches
    // the person's Lang to QLang's Id.
    TNuvLookField* language = AddLookField(TbPeople, 5, {"LangName", ftString, 25, "Language", 15},
                                           "Lang", QLang, "Id", "id;Name");
    // Font is also carried from the language row; the grid's passport font reads the same column.
    language->SetLookupAddFields("Font");
    TNuvLookField* profession = AddLookField(
        TbPeople, 8, {"ProfName", ftString, 35, "Profession", 40}, "Prof", QProf, "id", "id;Name");
    // IdUp and AmountDown are the professions' own fields: the code of the parent entry and the
    // number of children.
    profession->SetLookupLevelUp("IdUp");
    profession->SetLookupLevelDown("AmountDown");
    // Continent, then country; the continent chosen on the way is not stored.
    TNuvLookField* country =
        AddLookField(TbPeople, 11, {"CountryName1", ftString, 45, "Country", 50}, "Country",
                     QCountry, "Id", "id;Name");
    country->SetLookupFilterField("Continent");
    // Adds one level over QCont, keyed on its Id. The country list is then filtered through its
    // Continent field by the continent picked at that level.
    auto* continent = static_cast<TNuvLookupLevelItem*>(country->LookupLevels()->Add());
    continent->SetDataSet(QCont);
    continent->SetKeyField("Id");
    continent->SetResultFields("Id;Name");
    // Only the countries of the person's continent.
    TNuvLookField* countryOfContinent = AddLookField(
        TbPeople, 12, {"CountryName2", ftString, 45, nullptr, 50, false, kTechnicalField},
        "Country", QCountry, "Id", "id;Name");
    countryOfContinent->SetLookupFilterField("Continent");
    // The filter key is the person's own Continent field.
    countryOfContinent->SetLookupFilterKey("Continent");

    // The professions table looks itself up through the query: its IdUp names its parent
    // profession.
    AddLookField(TbProf, 3, {"IdUpName", ftString, 35, "CodeUp", 38}, "IdUp", QProf, "Id",
                 "Id;Name")
        ->SetLookupLevelUp("IdUp");
    // On the countries table, placed after Continent, which AddLookupTableFields put at index 2.
    AddLookField(TbCountry, 3, {"ContinentN", ftString, 25, "Continent", 30}, "Continent", QCont,
                 "Id", "id;Name");
}

} // namespace nuv::example
