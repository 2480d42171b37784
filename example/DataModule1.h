#pragma once

#include "library/core/EditData.h"
#include "platform/ui/DataModule.h"

namespace nuv {
class TDataSet;
class TDataSource;
class TNuvDMInfo;
class TNuvQuery;
class TNuvTable;
} // namespace nuv

namespace nuv::example {

// The example's one data module: the people table and its lookup tables,
// each as a table and as a query, all opened at start-up (Tag 99).
class TDM1 : public TDataModule {
    Q_OBJECT
public:
    explicit TDM1(TComponentCore* owner);

    TNuvDMInfo* NuvDMInfo1;
    TNuvTable* TbPeople;
    TNuvTable* TbCont;
    TNuvTable* TbProf;
    TNuvTable* TbCountry;
    TNuvQuery* QCont;
    TNuvQuery* QProf;
    TNuvQuery* QCountry;
    TNuvTable* TbLang;
    TNuvQuery* QLang;
    TDataSource* DSQLang;

    // The edit forms of the lookup tables; a query's opens on its table.
    void TbContEditData(QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn);
    void TbProfEditData(QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn);
    void TbCountryEditData(QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn);
    void TbPeopleLangNameEditData(QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn);
    // The languages' edit form, for the demonstration form's combos.
    void EditLanguages(TFieldReturn* fieldReturn);

    // After every post and delete of a person.
    void TbPeopleAfterPost(TDataSet* dataSet);
    // Writes "Count: " and the number of people into the total row of the
    // demonstration grid, under "Name"; an empty text when the count fails.
    void UpdatePeopleCount();

private:
    TNuvTable* MakeTable(const QString& name, const QString& tableName, const QString& caption,
                         const QString& indexFieldNames);
    TNuvQuery* MakeQuery(const QString& name, const QString& sql);
    void AddPeopleFields();
    void AddLookupTableFields();
    void AddLookupFields();
    void ConnectEditForms();
};

extern TDM1* DM1;

} // namespace nuv::example
