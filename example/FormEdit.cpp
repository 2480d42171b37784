/*
 * Builds the lookup table edit form in code and runs it through Execute, which binds the table and
 * the caller's TFieldReturn. On activation the form moves to FieldReturn's key, centred in the
 * grid. "Return value" copies the current row's value of FieldReturn's field back and sets
 * ValueReturned, and the button's mrOk result then closes the form.
 */
#include "example/FormEdit.h"

#include "library/core/EditData.h"
#include "library/core/NuvDB.h"
#include "library/data/KeepPosition.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Font.h"

#include <QPointer>

namespace nuv::example {

TFormEdit::TFormEdit(TComponentCore* owner) : TForm(owner) {
    SetName("FormEdit");
    SetCaption("Lookup dataset edit form");
    SetClientWidth(413);
    SetClientHeight(320);
    SetPosition(poScreenCenter);
    Font()->SetName("DejaVu Sans");
    Font()->SetSize(8);

    DataSource1 = new TDataSource(this);
    DataSource1->SetName("DataSource1");
    DBNavigator1 = new TDBNavigator(this, this);
    DBNavigator1->SetName("DBNavigator1");
    DBNavigator1->SetBounds(8, 8, 240, 25);
    DBNavigator1->SetDataSource(DataSource1);
    DBGrid1 = new TDBGrid(this, this);
    DBGrid1->SetName("DBGrid1");
    DBGrid1->SetAlign(alBottom);
    DBGrid1->SetHeight(237);
    DBGrid1->SetDataSource(DataSource1);
    Button1 = new TButton(this, this);
    Button1->SetName("Button1");
    Button1->SetBounds(320, 8, 75, 25);
    Button1->SetCaption("Return value");
    Button1->SetModalResult(mrOk);
    Button1->SetOnClick([this](QObject* sender) { Button1Click(sender); });
    SetActiveControl(DBGrid1);

    SetOnActivate([this](QObject* sender) { FormActivate(sender); });
    SetOnClose([this](QObject* sender, TCloseAction& action) { FormClose(sender, action); });
}

void TFormEdit::FormActivate(QObject*) {
    TDataSet* table = DataSource1->DataSet();
    // A record without a key has nothing to show.
    if (FieldReturn && table && !FieldReturn->Value.isNull())
        LocateCentered(table, FieldReturn->FieldName, FieldReturn->Value, {});
}

void TFormEdit::Button1Click(QObject*) {
    TDataSet* table = DataSource1->DataSet();
    // With no FieldReturn or no table nothing is copied and ValueReturned is left unchanged,
    // though the button's mrOk still closes the form.
    if (!FieldReturn || !table) return;
    // Takes the value from the grid's current row, whichever row the user moved to.
    FieldReturn->Value = table->FieldValues(FieldReturn->FieldName);
    ValueReturned = true;
}

void TFormEdit::FormClose(QObject*, TCloseAction& action) {
    action = caFree;
}

void TFormEdit::Execute(TDataSet* table, TFieldReturn* fieldReturn) {
    // The QPointer becomes null if the form is destroyed during the modal run, so the Free below
    // cannot run on a freed form.
    QPointer<TFormEdit> form = new TFormEdit(Application());
    // The table and FieldReturn are set before ShowModal, so FormActivate finds both when the form
    // first activates.
    form->DataSource1->SetDataSet(table);
    form->FieldReturn = fieldReturn;
    form->ShowModal();
    // A modal run ends without freeing, whichever way it ended; the form
    // lives for this one call.
    if (form) form->Free();
}

} // namespace nuv::example
