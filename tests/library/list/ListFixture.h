#pragma once

#include "library/Initialization.h"
#include "library/list/NuvList.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>
#include <optional>

namespace nuv::test {

// Gives field the lines of the example's field "Sex": no value, "Male",
// "Female".
inline void SetSexValues(TNuvListField* field) {
    TStringList lines;
    lines.Add("");
    lines.Add("Male");
    lines.Add("Female");
    field->SetValues(&lines);
}

// Persistent fields for every column of a closed dataset, the column
// listField a TNuvListField with the lines of SetSexValues.
inline TNuvListField* AddFieldsWithListField(TDataSet& dataSet, const QString& listField) {
    dataSet.UpdateFieldDefs();
    TNuvListField* result = nullptr;
    for (int i = 0; i < dataSet.FieldDefs()->Count(); ++i) {
        const TFieldDef& d = dataSet.FieldDefs()->Items(i);
        TField* f = nullptr;
        if (d.Name.compare(listField, Qt::CaseInsensitive) == 0) {
            result = new TNuvListField(&dataSet);
            SetSexValues(result);
            f = result;
        } else {
            f = CreateFieldForType(d.DataType, &dataSet);
            f->SetSize(d.Size);
        }
        f->SetFieldName(d.Name);
        f->SetDataSet(&dataSet);
    }
    return result;
}

// Writes the raw small integer value (nullopt: Null) into the current
// record, as another program would, past the field's rules.
inline void StoreRaw(TField* field, std::optional<qint16> value) {
    TDataSet* dataSet = field->DataSet();
    dataSet->Edit();
    field->SetData(value ? &*value : nullptr);
    dataSet->Post();
}

// People (Id, Name, Sex) in memory with Sex a list field, open with
// Carl (1, Male), Anna (2, Female) and Eve (3, no value); the library is
// initialised around each test.
struct ListTable : ::testing::Test {
    TMemTable table;
    TDataSource source;
    TNuvListField* sex = nullptr;

    void SetUp() override {
        InitializeNuvLibrary();
        table.FieldDefs()->Add("Id", ftInteger, 0, true);
        table.FieldDefs()->Add("Name", ftString, 20);
        table.FieldDefs()->Add("Sex", ftSmallint);
        sex = AddFieldsWithListField(table, "Sex");
        table.Open();
        table.AppendRecord({1, "Carl", 1});
        table.AppendRecord({2, "Anna", 2});
        table.AppendRecord({3, "Eve"});
        table.First();
        source.SetDataSet(&table);
    }
    void TearDown() override {
        table.Close();
        FinalizeNuvLibrary();
    }
};

// ListTable on a shown, active form: a TNuvDBCombo on Sex and an edit
// after it in the Tab order.
struct ListForm : ListTable {
    TForm form;
    TNuvDBCombo* combo = nullptr;
    TEdit* next = nullptr;

    void SetUp() override {
        ListTable::SetUp();
        combo = new TNuvDBCombo(nullptr, &form);
        combo->SetBounds(10, 10, 140, 24);
        combo->SetDataSource(&source);
        combo->SetDataField("Sex");
        next = new TEdit(nullptr, &form);
        next->SetBounds(10, 50, 140, 24);
        form.resize(300, 200);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        combo->SetFocus();
    }
    void TearDown() override {
        combo->SetDroppedDown(false);
        ListTable::TearDown();
    }

    QWidget* Keys() const { return combo->ComboWidget(); }
};

} // namespace nuv::test
