#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DBLookupComboBox.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/dbui/PopupWindow.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QTest>

namespace nuv::test {

// How a lookup combo is bound: through a lookup field of the record, or
// through its own list source, key field and list fields.
enum class Binding { LookupField, ListSource };

inline const char* BindingName(Binding binding) {
    return binding == Binding::LookupField ? "lookup field" : "list source";
}

// A shown, active form over languages (Id, Name (20), Code (3); "German",
// "English", "French", "Finnish", "Spanish" with ids 1 to 5) and people
// (Id, Name (20), Lang, and LangName, a lookup of the language's Name by
// Lang): Anna speaks 1, Bert 2, Carl 7 (no such language), Dora none.
// An edit beside the combo takes the focus away from it.
struct LookupForm {
    TMemTable langs, people;
    TDataSource langSource, peopleSource;
    TForm form;
    TEdit* other = nullptr;

    LookupForm() {
        langs.SetName("Langs");
        langs.FieldDefs()->Add("Id", ftInteger);
        langs.FieldDefs()->Add("Name", ftString, 20);
        langs.FieldDefs()->Add("Code", ftString, 3);
        langs.Open();
        const QStringList names{"German", "English", "French", "Finnish", "Spanish"};
        const QStringList codes{"de", "en", "fr", "fi", "es"};
        for (int i = 0; i < names.size(); ++i)
            langs.AppendRecord({i + 1, names[i], codes[i]});
        langs.First();
        langSource.SetDataSet(&langs);

        people.SetName("People");
        AddField(ftInteger, "Id");
        AddField(ftString, "Name", 20);
        AddField(ftInteger, "Lang");
        TField* langName = AddField(ftString, "LangName", 20);
        langName->SetFieldKind(fkLookup);
        langName->SetLookupDataSet(&langs);
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("Name");
        langName->SetKeyFields("Lang");
        people.FieldDefs()->Add("Id", ftInteger);
        people.FieldDefs()->Add("Name", ftString, 20);
        people.FieldDefs()->Add("Lang", ftInteger);
        people.Open();
        people.AppendRecord({1, "Anna", 1});
        people.AppendRecord({2, "Bert", 2});
        people.AppendRecord({3, "Carl", 7});
        people.AppendRecord({4, "Dora", QVariant()});
        people.First();
        peopleSource.SetDataSet(&people);

        form.SetBounds(100, 100, 400, 300);
        other = new TEdit(nullptr, &form);
        other->SetBounds(200, 10, 100, 24);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    TField* AddField(TFieldType type, const QString& name, int size = 0) {
        TField* field = CreateFieldForType(type, &people);
        field->SetFieldName(name);
        if (size) field->SetSize(size);
        field->SetDataSet(&people);
        return field;
    }

    // A combo on the form, named "Combo", bound to the people's language.
    TDBLookupComboBox* Combo(Binding binding, const QString& listField = "Name") {
        auto* combo = new TDBLookupComboBox(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 150, combo->Height());
        Bind(combo, binding, listField);
        return combo;
    }
    template <typename Control>
    void Bind(Control* control, Binding binding, const QString& listField = "Name") {
        control->SetDataSource(&peopleSource);
        if (binding == Binding::LookupField) {
            control->SetDataField("LangName");
            return;
        }
        control->SetListSource(&langSource);
        control->SetKeyField("Id");
        control->SetListField(listField);
        control->SetDataField("Lang");
    }

    QVariant Lang() { return people.FieldByName("Lang")->Value(); }
};

inline const Binding kBindings[] = {Binding::LookupField, Binding::ListSource};

// A key as typed: the key and its modifiers.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
constexpr Key AltDown{Qt::Key_Down, Qt::AltModifier};
constexpr Key AltUp{Qt::Key_Up, Qt::AltModifier};
constexpr Key Down{Qt::Key_Down};
constexpr Key Up{Qt::Key_Up};
constexpr Key Enter{Qt::Key_Return};
constexpr Key Escape{Qt::Key_Escape};

inline void Type(QWidget* widget, std::initializer_list<Key> keys) {
    for (const Key& k : keys)
        QTest::keyClick(widget, k.key, k.modifiers);
}

// The message of the EDatabaseError work raises; empty when it raises none.
template <typename Work> QString DatabaseErrorOf(Work work) {
    try {
        work();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

// The centre of a row of the open list, in the list's coordinates.
inline QPoint RowCentre(TPopupDataList* list, int row) {
    return {list->width() / 2, row * list->ItemHeight() + list->ItemHeight() / 2};
}

} // namespace nuv::test
