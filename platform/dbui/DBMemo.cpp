#include "platform/dbui/DBMemo.h"

#include "platform/db/BlobField.h"
#include "platform/dbui/DBControlLink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>

namespace nuv {

TDBMemo::TDBMemo(TComponentCore* owner, QWidget* parent) : TCustomMemo(owner, parent) {
    link_.SetControl(this);
    link_.OnDataChange = [this](QObject*) { DataChange(); };
    link_.OnEditingChange = [this](QObject*) { UpdateEditorReadOnly(); };
    link_.OnUpdateData = [this](QObject*) { UpdateData(); };
    UpdateEditorReadOnly();
}

TDBMemo::~TDBMemo() {
    NotifyDestroying();
}

void TDBMemo::SetDataSource(TDataSource* source) {
    BindDataSource(this, link_, source);
}

void TDBMemo::SetReadOnly(bool on) {
    link_.SetReadOnly(on);
    UpdateEditorReadOnly();
}

void TDBMemo::UpdateEditorReadOnly() {
    const bool readOnly = !(memoLoaded_ && FieldEditable(link_));
    TCustomMemo::SetReadOnly(readOnly);
    // The caret still moves by keys before the first change asks for edit state.
    if (readOnly)
        Editor()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TDBMemo::SetAutoDisplay(bool on) {
    if (on == autoDisplay_) return;
    autoDisplay_ = on;
    if (on) LoadMemo();
}

// Only changed text is set, so the caret stays where it is when the
// dataset enters edit state under the user's first key.
void TDBMemo::ShowText(const QString& text) {
    if (Text() == text) return;
    showingField_ = true;
    SetText(text);
    showingField_ = false;
}

void TDBMemo::LoadMemo() {
    auto* blob = qobject_cast<TBlobField*>(link_.Field());
    if (memoLoaded_ || !blob) return;
    ShowText(blob->AsString());
    memoLoaded_ = true;
    UpdateEditorReadOnly();
}

void TDBMemo::DataChange() {
    TField* field = link_.Field();
    if (auto* blob = qobject_cast<TBlobField*>(field)) {
        const bool keepLoaded = autoDisplay_ || (link_.Editing() && memoLoaded_);
        memoLoaded_ = false;
        if (keepLoaded)
            LoadMemo();
        else
            ShowText(QString("(%1)").arg(blob->DisplayLabel()));
    } else {
        if (!field)
            ShowText(IsDesigning() ? Name() : QString());
        else
            ShowText(focused_ && link_.CanModify() ? field->Text() : field->DisplayText());
        memoLoaded_ = true;
    }
    UpdateEditorReadOnly();
}

void TDBMemo::UpdateData() {
    link_.Field()->SetAsString(Text());
}

void TDBMemo::Change() {
    if (!showingField_ && memoLoaded_) link_.SetModified();
    TCustomMemo::Change();
}

void TDBMemo::SetSelText(const QString& text) {
    if (!memoLoaded_ || !EditField(link_, this)) return;
    TCustomMemo::SetSelText(text);
}

void TDBMemo::KeyDown(quint16& key, TShiftState shift) {
    TCustomMemo::KeyDown(key, shift);
    commandKey_ = IsCommandShift(shift);
    const bool typesTab = key == VK_TAB && WantTabs() && !shift.testFlag(ssCtrl);
    if (key && (IsEditingKeyDown(key, shift) || typesTab) &&
        !(memoLoaded_ && EditField(link_, this)))
        key = 0;
}

void TDBMemo::KeyPress(QChar& key) {
    TCustomMemo::KeyPress(key);
    if (key.isNull() || commandKey_) return;
    if (!memoLoaded_) {
        if (key == '\r') LoadMemo();
        key = QChar();
        return;
    }
    if (key == QChar(27)) {
        link_.Reset();
        SelectAll();
        key = QChar();
        return;
    }
    TField* field = link_.Field();
    if (IsPrintableChar(key) && field && !field->IsValidChar(key)) {
        QApplication::beep();
        key = QChar();
        return;
    }
    if ((IsTextChar(key) || key == '\r') && !EditField(link_, this)) key = QChar();
}

// A character without a virtual key of its own ('+', 'ä') gets no
// key-down, so a Ctrl command before it must not be taken for its own.
void TDBMemo::KeyUp(quint16& key, TShiftState shift) {
    commandKey_ = false;
    TCustomMemo::KeyUp(key, shift);
}

bool TDBMemo::WantKey(quint16 key, TShiftState shift) {
    if (key == VK_ESCAPE && link_.Modified()) return true;
    if (key == VK_RETURN && !memoLoaded_) return true;
    return TCustomMemo::WantKey(key, shift);
}

void TDBMemo::DblClick() {
    LoadMemo();
    TCustomMemo::DblClick();
}

void TDBMemo::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    // A string field shows its edit text while focused; a loaded memo text
    // is the same either way and stays as the user left it.
    if (!qobject_cast<TBlobField*>(link_.Field())) link_.Reset();
}

void TDBMemo::DoEnter() {
    SetFocused(true);
    TCustomMemo::DoEnter();
}

void TDBMemo::DoExit() {
    if (LeavesControl(ExitReason())) {
        if (!WriteOnExit(link_, this)) return;
        SetFocused(false);
    }
    TCustomMemo::DoExit();
}

void TDBMemo::Notification(TComponentCore* component, TOperation operation) {
    TCustomMemo::Notification(component, operation);
    ForgetRemovedDataSource(link_, component, operation);
}

} // namespace nuv
