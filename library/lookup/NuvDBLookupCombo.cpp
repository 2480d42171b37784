/*
 * Adds to the library combo its own data link, an edit window opened by F2, Space or typing, and
 * Tab closing an open list. It also installs a control key-down handler that runs the stored
 * onKeyDown_ handler first and then turns Enter into Tab while the list is closed.
 */
#include "library/lookup/NuvDBLookupCombo.h"

#include "library/core/NuvUtils.h"
#include "library/lookup/NuvDataSourceLink.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvLookupEdit.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "library/popup/NuvPopup.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nuv {

TNuvDBLookupCombo::TNuvDBLookupCombo(TComponentCore* owner, QWidget* parent)
    : TNuvCustomDBLookupCombo(owner, parent) {
    SetDataLink(std::make_unique<TNuvDataSourceLink>(this));
    TControl::SetOnKeyDown([this](QObject* sender, quint16& key, TShiftState shift) {
        ControlKeyDown(sender, key, shift);
    });
}

void TNuvDBLookupCombo::SetDataField(const QString& name) {
    // Moving from one field straight to another passes through an empty name first: from A to B,
    // the base setter receives "" and then B. Clearing the field or repeating the current name
    // goes straight through.
    if (!DataField().isEmpty() && !name.isEmpty() && name != DataField())
        TNuvCustomDBLookupCombo::SetDataField(QString());
    TNuvCustomDBLookupCombo::SetDataField(name);
}

TOnFieldSetEditEvent TNuvDBLookupCombo::EffectiveSetEditValue() const {
    const TNuvLookField* field = LookField();
    return field && field->SetEditValue() ? field->SetEditValue() : setEditValue_;
}

void TNuvDBLookupCombo::Loaded() {
    TNuvCustomDBLookupCombo::Loaded();
    AttachSharedPopupMenu(this, DBLookupPopupMenu());
}

void TNuvDBLookupCombo::DialogKey(quint16& key, TShiftState shift) {
    // Tab with the list open closes the list first, accepting the record only with foAcceptTab.
    // The key then goes on to the base handling.
    if (key == VK_TAB && ListVisible()) CloseUp(EffectiveOptions().testFlag(foAcceptTab));
    TNuvCustomDBLookupCombo::DialogKey(key, shift);
}

void TNuvDBLookupCombo::KeyDown(quint16& key, TShiftState shift) {
    if ((key == VK_F2 || key == VK_SPACE) && !ListVisible() &&
        EffectiveOptions().testFlag(foEditWindow)) {
        ShowEditWindow(QChar());
        // The base handler receives 0 in place of F2 or Space.
        key = 0;
    }
    TNuvCustomDBLookupCombo::KeyDown(key, shift);
}

void TNuvDBLookupCombo::KeyPress(QChar& key) {
    const TNuvLookFieldOptions options = EffectiveOptions();
    // Codes above 32 leave out space and control characters, which go to the base handling.
    if (key.unicode() > 32 && !ListVisible() && !options.testFlag(foAutoDropDown) &&
        options.testFlag(foEditWindow)) {
        ShowEditWindow(key);
        if (EditWindowVisible()) {
            // The character is typed into the edit window.
            QCoreApplication::postEvent(
                editWindow_->KeyTarget(),
                new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key)));
            key = QChar();
            return;
        }
    }
    TNuvCustomDBLookupCombo::KeyPress(key);
}

void TNuvDBLookupCombo::ControlKeyDown(QObject* sender, quint16& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(this, key, shift);
    // While the list is open, Enter is not turned into Tab here.
    if (!ListVisible() && KeyEnterToTab()) EnterToTab(sender, key);
}

} // namespace nuv
