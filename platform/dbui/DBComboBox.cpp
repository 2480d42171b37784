/*
 * Binds a combo box to a field through a TFieldDataLink whose callbacks show the field text,
 * refresh the line edit's read-only state and write the combo text back. Each user action that
 * would change the text first asks EditField for edit state and drops the key or choice when
 * refused. Click hands its outcome to the next Change through choiceRefused_ and chose_, and
 * KeyDown tells KeyPress through commandKey_ whether a command shift was down.
 */
#include "platform/dbui/DBComboBox.h"

#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace nuv {

TDBComboBox::TDBComboBox(TComponentCore* owner, QWidget* parent) : TCustomComboBox(owner, parent) {
    link_.SetControl(this);
    link_.OnDataChange = [this](QObject*) { DataChange(); };
    link_.OnEditingChange = [this](QObject*) { UpdateEditorReadOnly(); };
    link_.OnUpdateData = [this](QObject*) { UpdateData(); };
    UpdateEditorReadOnly();
}

TDBComboBox::~TDBComboBox() {
    NotifyDestroying();
}

void TDBComboBox::SetDataSource(TDataSource* source) {
    BindDataSource(this, link_, source);
}

void TDBComboBox::SetReadOnly(bool on) {
    link_.SetReadOnly(on);
    UpdateEditorReadOnly();
}

void TDBComboBox::SetStyle(TComboBoxStyle style) {
    TCustomComboBox::SetStyle(style);
    // A new style may bring a new line edit.
    UpdateEditorReadOnly();
}

void TDBComboBox::UpdateEditorReadOnly() {
    // Only the edit styles have a line edit; otherwise nothing is changed.
    if (QLineEdit* edit = ComboWidget()->lineEdit()) edit->setReadOnly(!FieldEditable(link_));
}

void TDBComboBox::SetComboText(const QString& text) {
    if (Text() != text) SetText(text);
}

void TDBComboBox::ShowFieldText() {
    TField* field = link_.Field();
    // Without a field it shows the control's Name while designing and an empty text at run time.
    SetComboText(field ? field->Text() : IsDesigning() ? Name() : QString());
}

void TDBComboBox::DataChange() {
    // An open list keeps what the user is pointing at.
    if (Style() != csSimple && DroppedDown()) return;
    ShowFieldText();
    UpdateEditorReadOnly();
}

void TDBComboBox::UpdateData() {
    link_.Field()->SetText(Text());
}

void TDBComboBox::SelectAllText() {
    if (QLineEdit* edit = ComboWidget()->lineEdit()) edit->selectAll();
}

void TDBComboBox::Click() {
    const QString chosen = Text();
    // On refusal, Reset restores the field's text and choiceRefused_ makes the next Change skip
    // marking the link modified.
    if (!EditField(link_, this)) {
        choiceRefused_ = true;
        link_.Reset();
        return;
    }
    // Entering edit state showed the field's text again.
    SetComboText(chosen);
    // Unlike typed text, which waits for leaving, a chosen item is written by the next Change at
    // once.
    chose_ = true;
    TCustomComboBox::Click();
}

void TDBComboBox::Change() {
    if (choiceRefused_) {
        choiceRefused_ = false;
        return;
    }
    link_.SetModified();
    if (chose_) {
        chose_ = false;
        try {
            link_.UpdateRecord();
        } catch (...) {
            ReportError(this, std::current_exception());
        }
    }
    TCustomComboBox::Change();
}

void TDBComboBox::DropDown() {
    // Choosing from the list will need edit state; asking now keeps the
    // list from being refilled under the user's choice.
    EditField(link_, this);
    TCustomComboBox::DropDown();
}

void TDBComboBox::KeyDown(quint16& key, TShiftState shift) {
    TCustomComboBox::KeyDown(key, shift);
    commandKey_ = IsCommandShift(shift);
    if (!key) return;
    bool changes = IsEditStyle() && IsEditingKeyDown(key, shift);
    // Moving through the items chooses one.
    if (!shift.testFlag(ssAlt)) switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            changes = true;
            break;
        case VK_HOME:
        case VK_END:
            // In the list-only style Home and End choose the first or last item; in the edit
            // styles they only move the caret unless already an editing key.
            changes = changes || !IsEditStyle();
            break;
        default:
            break;
        }
    if (changes && !EditField(link_, this)) key = 0;
}

void TDBComboBox::KeyPress(QChar& key) {
    TCustomComboBox::KeyPress(key);
    if (key.isNull() || commandKey_) return;
    if (key == QChar(27)) {
        link_.Reset();
        SelectAllText();
        key = QChar();
        return;
    }
    TField* field = link_.Field();
    // A printable character the field rejects beeps and is dropped before edit state is asked for.
    if (IsEditStyle() && IsPrintableChar(key) && field && !field->IsValidChar(key)) {
        QApplication::beep();
        key = QChar();
        return;
    }
    if (IsTextChar(key) && !EditField(link_, this)) key = QChar();
}

// A character without a virtual key of its own ('+', 'ä') gets no
// key-down, so a Ctrl command before it must not be taken for its own.
void TDBComboBox::KeyUp(quint16& key, TShiftState shift) {
    commandKey_ = false;
    TCustomComboBox::KeyUp(key, shift);
}

bool TDBComboBox::WantKey(quint16 key, TShiftState shift) {
    // Escape is claimed only while there is a change for it to undo; otherwise the base decides.
    return (key == VK_ESCAPE && link_.Modified()) || TCustomComboBox::WantKey(key, shift);
}

void TDBComboBox::DoExit() {
    // On failure the text is selected, focus returns, and the base DoExit is skipped so the exit
    // does not complete.
    if (LeavesControl(ExitReason())) {
        try {
            link_.UpdateRecord();
        } catch (...) {
            SelectAllText();
            RefocusAndReport(this, std::current_exception());
            return;
        }
    }
    TCustomComboBox::DoExit();
}

void TDBComboBox::Notification(TComponentCore* component, TOperation operation) {
    TCustomComboBox::Notification(component, operation);
    ForgetRemovedDataSource(link_, component, operation);
}

} // namespace nuv
