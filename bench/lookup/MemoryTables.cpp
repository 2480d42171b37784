/*
 * Builds the in-memory tables in order. The code tables are defined, opened, filled and hashed
 * first, so the lookup fields added to people point at open datasets. Then people gets its column
 * fields and the LangName and ProfName lookups, and plainPeople gets only its field definitions.
 * The Person rows are generated once and appended to both tables.
 */
#include "bench/lookup/MemoryTables.h"

using namespace nuv;

namespace bench {

namespace {

void DefinePeople(TMemTable& t) {
    t.FieldDefs()->Add("id", ftInteger);
    t.FieldDefs()->Add("name", ftString, 40);
    t.FieldDefs()->Add("city", ftString, 30);
    t.FieldDefs()->Add("lang", ftSmallint);
    t.FieldDefs()->Add("prof", ftInteger);
    t.FieldDefs()->Add("country", ftSmallint);
    t.FieldDefs()->Add("born", ftDate);
    t.FieldDefs()->Add("salary", ftFloat);
}

template <typename Name>
void FillCodes(TMemTable& t, int size, int rows, Name name, QHash<int, QString>& names) {
    t.FieldDefs()->Add("id", ftInteger);
    t.FieldDefs()->Add("name", ftString, size);
    AddColumnFields(t);
    t.Open();
    // Controls stay disabled while rows are appended, so attached controls are not refreshed for
    // each record.
    t.DisableControls();
    for (int id = 1; id <= rows; ++id) {
        t.AppendRecord({id, name(id)});
        // name is a pure function of the id, so the hash holds the same text the table row got.
        names.insert(id, name(id));
    }
    t.EnableControls();
}

} // namespace

MemoryTables::MemoryTables() {
    langs.SetName("Langs");
    profs.SetName("Profs");
    FillCodes(langs, 30, Languages(), LanguageName, langNames);
    FillCodes(profs, 60, Professions(), ProfessionName, profNames);

    people.SetName("People");
    DefinePeople(people);
    AddColumnFields(people);
    AddLookupField(people, "LangName", "lang", langs, true);
    AddLookupField(people, "ProfName", "prof", profs, true);
    plainPeople.SetName("PlainPeople");
    DefinePeople(plainPeople);

    // The rows are kept as well, so the plain C++ anchor reads exactly the values the two tables
    // were filled with.
    rows.reserve(size_t(People()));
    for (int id = 1; id <= People(); ++id)
        rows.push_back(PersonOf(id));
    for (TMemTable* t : {&people, &plainPeople}) {
        t->Open();
        t->DisableControls();
        for (const Person& p : rows)
            t->AppendRecord(ValuesOf(p));
        t->EnableControls();
    }
}

} // namespace bench
