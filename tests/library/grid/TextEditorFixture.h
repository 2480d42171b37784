#pragma once

#include "library/data/NuvTable.h"
#include "library/grid/DBGridInplaceEditBase.h"
#include "library/grid/PopupListbox.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/engine/Table.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace nuv::test {

// A data grid with the library's text editor (the library grid makes a
// subclass of it).
class TextEditGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;

protected:
    TInplaceEdit* CreateEditor() override { return new TDBGridInplaceEditBase(this); }
};

// The library's People and Lang on each engine, People on Carl (Lang 1,
// German) with a plain lookup field "LangName" (Lang -> Lang.Name) and the
// library's "LangLook" (the same, a TNuvLookField); a TextEditGrid over
// People with no columns (customised) on a shown, active form, the grid focused, and
// an edit beside it.
class TextEditorForm : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        langs = std::make_unique<TTable>();
        langs->SetDatabaseName(AliasName);
        langs->SetTableName("Lang");
        people = std::make_unique<TNuvTable>();
        people->SetDatabaseName(AliasName);
        people->SetTableName("People");
        AddFieldsFromDefs(*people);
        AddLookupField(*people, "LangName", "Lang", langs.get(), "Id", "Name");
        auto* look = new TNuvLookField(people.get());
        look->SetFieldName("LangLook");
        look->SetFieldKind(fkLookup);
        look->SetSize(20);
        look->SetKeyFields("Lang");
        look->SetLookupDataSet(langs.get());
        look->SetLookupKeyFields("Id");
        look->SetLookupResultField("Name");
        look->SetDataSet(people.get());
        langs->Open();
        people->Open();
        ASSERT_TRUE(people->Locate("Id", 1));
        source.SetDataSet(people.get());
        SetUpForm();
    }
    void SetUpForm() {
        form = std::make_unique<TForm>();
        form->resize(520, 240);
        grid = new TextEditGrid(nullptr, form.get());
        grid->SetBounds(10, 10, 500, 150);
        grid->Columns()->SetState(csCustomized);
        grid->SetDataSource(&source);
        other = new TEdit(nullptr, form.get());
        other->SetBounds(10, 180, 100, 21);
        form->Show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        grid->SetFocus();
    }
    void TearDown() override {
        form.reset();
        people.reset();
        langs.reset();
        LibraryEngineFixture::TearDown();
    }

    // The grid's columns: none until a test adds them.
    TColumn* AddColumn(const QString& fieldName) {
        TColumn* column = grid->Columns()->Add();
        column->SetFieldName(fieldName);
        return column;
    }
    // A column of fieldName with these pick list items.
    TColumn* PickColumn(const QString& fieldName, const QStringList& items) {
        TColumn* column = AddColumn(fieldName);
        column->PickList()->SetText(items.join('\n'));
        return column;
    }
    void ClearColumns() {
        grid->SetEditorMode(false);
        grid->Columns()->Clear();
    }
    // Shows the editor in column's cell of the current record.
    TDBGridInplaceEditBase* Edit(TColumn* column) {
        grid->SetSelectedIndex(column->Index());
        grid->SetEditorMode(true);
        return Editor();
    }
    TDBGridInplaceEditBase* Editor() const {
        return static_cast<TDBGridInplaceEditBase*>(grid->InplaceEditor());
    }
    QLineEdit* LineEdit() const { return static_cast<QLineEdit*>(Editor()->InnerWidget()); }
    // Keys go where the focus is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key, modifiers);
    }
    void Type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : grid, text);
    }
    TField* Field(const QString& name) { return people->FieldByName(name); }
    // Writes value into the current record as it was before a case.
    void Restore(const QString& fieldName, const QVariant& value) {
        grid->SetEditorMode(false);
        if (people->State() != dsBrowse) people->Cancel();
        if (Field(fieldName)->Value() == value) return;
        people->Edit();
        Field(fieldName)->SetValue(value);
        people->Post();
    }
    // The editor's button as the line edit sees it.
    QPoint ButtonCenter() const { return Editor()->ButtonRect().center(); }

    std::unique_ptr<TTable> langs;
    std::unique_ptr<TNuvTable> people;
    TDataSource source;
    std::unique_ptr<TForm> form;
    TextEditGrid* grid = nullptr;
    TEdit* other = nullptr;
};

} // namespace nuv::test
