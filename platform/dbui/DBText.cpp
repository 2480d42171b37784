/*
 * Shows a field's display text as a label caption: the field link's data-change callback calls
 * UpdateText, which sets the caption from the virtual GetLabelText, so a subclass changes what is
 * shown by overriding it.
 */
#include "platform/dbui/DBText.h"

#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"

namespace nuv {

TDBText::TDBText(TComponentCore* owner, QWidget* parent) : TLabel(owner, parent) {
    SetAutoSize(false);
    SetShowAccelChar(false);
    link_.SetControl(this);
    link_.OnDataChange = [this](QObject*) { UpdateText(); };
}

TDBText::~TDBText() {
    NotifyDestroying();
}

void TDBText::SetDataSource(TDataSource* source) {
    BindDataSource(this, link_, source);
}

QString TDBText::GetLabelText() {
    if (TField* field = link_.Field()) return field->DisplayText();
    // Without a field the caption is empty at run time.
    return IsDesigning() ? Name() : QString();
}

void TDBText::UpdateText() {
    SetCaption(GetLabelText());
}

void TDBText::Notification(TComponentCore* component, TOperation operation) {
    TLabel::Notification(component, operation);
    ForgetRemovedDataSource(link_, component, operation);
}

} // namespace nuv
