/*
 * Builds a fixed dialog with a memo and OK and Cancel buttons, and EditNotes runs it on the
 * current record of a people dataset. The memo is filled from the Info field and is read-only when
 * the field cannot be modified. An OK with changed text writes the field back. A new form is made
 * for each call, and a guard frees it on every exit, exceptions included.
 */
#include "example/NotesForm.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Font.h"
#include "platform/ui/Memo.h"

#include <QPointer>

namespace nuv::example {

TNotesForm::TNotesForm(TComponentCore* owner) : TForm(owner) {
    SetName("NotesForm");
    SetClientWidth(360);
    SetClientHeight(220);
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    Font()->SetName("DejaVu Sans");
    Font()->SetSize(8);
    Memo1 = new TMemo(this, this);
    Memo1->SetName("Memo1");
    Memo1->SetBounds(8, 8, 344, 170);
    OkButton = new TButton(this, this);
    OkButton->SetName("OkButton");
    OkButton->SetBounds(196, 186, 75, 25);
    OkButton->SetCaption("OK");
    OkButton->SetModalResult(mrOk);
    CancelButton = new TButton(this, this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetBounds(277, 186, 75, 25);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    SetActiveControl(Memo1);
}

void TNotesForm::EditNotes(TDataSet* people) {
    // A null or closed dataset returns at once, without making a form.
    if (!people || !people->Active()) return;
    TField* notes = people->FieldByName("Info");
    QPointer<TNotesForm> form = new TNotesForm(Application());
    struct Free {
        QPointer<TNotesForm>& form;
        ~Free() {
            if (form) form->Free();
        }
    } freeForm{form};
    form->SetCaption("Notes on " + people->FieldByName("Name")->AsString());
    form->Memo1->SetText(notes->AsString());
    form->Memo1->SetReadOnly(!notes->CanModify());
    // A read-only field returns here even after OK, so the record is never put into edit.
    if (form->ShowModal() != mrOk || !notes->CanModify()) return;
    const QString text = form->Memo1->Text();
    // Unchanged text leaves the record's state alone, so a browsing record does not go into edit
    // for nothing.
    if (text == notes->AsString()) return;
    // Only a browsing record is switched to edit; a record already being edited or inserted just
    // takes the new text.
    if (people->State() == dsBrowse) people->Edit();
    notes->SetAsString(text);
}

} // namespace nuv::example
