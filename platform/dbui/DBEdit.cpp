/*
 * An edit bound to one field through a TFieldDataLink, whose three callbacks drive it: a data
 * change refreshes alignment, mask, length and text; an editing change toggles the editor's
 * read-only state; an update writes the text into the field. Key and paste handlers call EditField
 * before any change to the text and refuse the change when it returns false. focused_ chooses
 * between the field's edit text and its display text, and DoExit writes the text only when the
 * focus really leaves, keeping the control focused on failure. showingField_ marks text set from
 * the field so Change does not flag the link modified.
 */
#include "platform/dbui/DBEdit.h"

#include "platform/db/Field.h"
#include "platform/db/StringField.h"
#include "platform/dbui/DBControlLink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace nuv {

TDBEdit::TDBEdit(TComponentCore* owner, QWidget* parent) : TMaskEdit(owner, parent) {
    link_.SetControl(this);
    // The callbacks capture this; link_ is a member, so they cannot outlive the control.
    link_.OnDataChange = [this](QObject*) { DataChange(); };
    link_.OnEditingChange = [this](QObject*) { UpdateEditorReadOnly(); };
    link_.OnUpdateData = [this](QObject*) { UpdateData(); };
    // The editor starts read-only until the link reports an editable field.
    UpdateEditorReadOnly();
}

TDBEdit::~TDBEdit() {
    NotifyDestroying();
}

void TDBEdit::SetDataSource(TDataSource* source) {
    BindDataSource(this, link_, source);
}

void TDBEdit::SetReadOnly(bool on) {
    // The control's flag lives in the link; the editor's own read-only state is derived from it
    // through FieldEditable.
    link_.SetReadOnly(on);
    UpdateEditorReadOnly();
}

void TDBEdit::UpdateEditorReadOnly() {
    // The editor is read-only whenever the dataset is not editing or the field cannot be changed.
    TMaskEdit::SetReadOnly(!FieldEditable(link_));
}

void TDBEdit::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    LineEdit()->setAlignment(QtAlignmentOf(alignment));
}

void TDBEdit::DataChange() {
    TField* field = link_.Field();
    // Set for the whole update, so Change calls caused by setting mask, length or text are not
    // taken for user edits.
    showingField_ = true;
    try {
        if (field) {
            SetAlignment(field->Alignment());
            // The mask is only set when it differs.
            if (EditMask() != field->EditMask()) SetEditMask(field->EditMask());
            // Setting a limit sets the text again, which would lose the selection.
            if (qobject_cast<TStringField*>(field) && !IsMasked() && MaxLength() != field->Size())
                TMaskEdit::SetMaxLength(field->Size());
        } else {
            SetAlignment(taLeftJustify);
            if (!EditMask().isEmpty()) SetEditMask(QString());
        }
        ShowFieldText(field);
    } catch (...) {
        // Cleared before rethrowing, so later typing still marks the link modified.
        showingField_ = false;
        throw;
    }
    showingField_ = false;
    // The read-only state is brought up to date after the text is shown.
    UpdateEditorReadOnly();
}

// While the user works in the control it shows the text the field takes
// back; otherwise the formatted display text.
void TDBEdit::ShowFieldText(TField* field) {
    // The field's editable Text is shown only while focused and modifiable.
    if (field && focused_ && link_.CanModify()) {
        const QString text = field->Text();
        if (Text() != text) SetText(text);
        return;
    }
    // Without a field, design time shows the component's Name and run time an empty text.
    const QString text = field ? field->DisplayText() : IsDesigning() ? Name() : QString();
    if (EditText() != text) SetEditText(text);
}

void TDBEdit::UpdateData() {
    // ValidateEdit runs before the field receives Text().
    ValidateEdit();
    link_.Field()->SetText(Text());
}

void TDBEdit::Change() {
    // Only changes made by the user flag the link modified.
    if (!showingField_) link_.SetModified();
    TMaskEdit::Change();
}

void TDBEdit::SetSelText(const QString& text) {
    // A paste, cut or clear is dropped when the dataset cannot enter edit state.
    if (!EditField(link_, this)) return;
    TMaskEdit::SetSelText(text);
}

void TDBEdit::KeyDown(quint16& key, TShiftState shift) {
    TMaskEdit::KeyDown(key, shift);
    // Remembered for the KeyPress that may follow this key-down.
    commandKey_ = IsCommandShift(shift);
    // A key the base already cleared is skipped; setting it to 0 refuses it.
    if (key && IsEditingKeyDown(key, shift) && !EditField(link_, this)) key = 0;
}

void TDBEdit::KeyPress(QChar& key) {
    TMaskEdit::KeyPress(key);
    // A Ctrl command whose event also carries a letter passes without entering edit state.
    if (key.isNull() || commandKey_) return;
    // Escape (27) resets the link, selects all and is consumed.
    if (key == QChar(27)) {
        link_.Reset();
        SelectAll();
        key = QChar();
        return;
    }
    TField* field = link_.Field();
    // A printable character the field rejects beeps and is consumed without entering edit state.
    if (IsPrintableChar(key) && field && !field->IsValidChar(key)) {
        QApplication::beep();
        key = QChar();
        return;
    }
    // Backspace is included through IsTextChar.
    if (IsTextChar(key) && !EditField(link_, this)) key = QChar();
}

// A character without a virtual key of its own ('+', 'ä') gets no
// key-down, so a Ctrl command before it must not be taken for its own.
void TDBEdit::KeyUp(quint16& key, TShiftState shift) {
    // Cleared before the base's KeyUp so no later character is taken as a command.
    commandKey_ = false;
    TMaskEdit::KeyUp(key, shift);
}

bool TDBEdit::WantKey(quint16 key, TShiftState shift) {
    // An Escape that drops a pending edit is the control's, not a cancel button's.
    return (key == VK_ESCAPE && link_.Modified()) || TMaskEdit::WantKey(key, shift);
}

void TDBEdit::SetFocused(bool focused) {
    // Only real transitions reset the link.
    if (focused_ == focused) return;
    focused_ = focused;
    // focused_ is set before Reset, so ShowFieldText, which reads it, sees the new state.
    link_.Reset();
}

void TDBEdit::DoEnter() {
    // The control counts as focused before the base's DoEnter runs.
    SetFocused(true);
    TMaskEdit::DoEnter();
}

void TDBEdit::DoExit() {
    // A focus-out for window deactivation or a popup neither writes nor clears focused_.
    if (LeavesControl(ExitReason())) {
        // On a failed write, neither focused_ is cleared nor the base's DoExit runs, so the text
        // stays pending in the focused control.
        if (!WriteOnExit(link_, this)) return;
        SetFocused(false);
    }
    TMaskEdit::DoExit();
}

void TDBEdit::Notification(TComponentCore* component, TOperation operation) {
    TMaskEdit::Notification(component, operation);
    // The base sees the notification first, then the link drops a removed source.
    ForgetRemovedDataSource(link_, component, operation);
}

} // namespace nuv
