/*
 * Runs the edit window's life cycle. Show parks the owner's OnExit and focuses the window. Leaving
 * by Tab, Enter, Escape or a focus change goes through Leave, which restores OnExit, applies the
 * text unless Escape cleared apply_, hides the window and calls AfterLeave. ApplyText turns the
 * text into a key through the combo. Refuse sets refused_, which stops Tab and Enter from being
 * passed on, then refocuses the owner and reports the error, deferred while Qt's focus change
 * runs.
 */
#include "library/lookup/NuvLookupEdit.h"

#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "platform/core/DeferredCall.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"

namespace nuv {

TNuvLookupEdit::TNuvLookupEdit(TComponentCore* owner, QWidget* parent) : TMaskEdit(owner, parent) {
    // The window stays hidden until Show.
    SetVisible(false);
}

TNuvDBLookupCombo* TNuvLookupEdit::Combo() const {
    return qobject_cast<TNuvDBLookupCombo*>(ownerControl_.data());
}

void TNuvLookupEdit::Show() {
    // The owner's OnExit is parked so that focus moving into this window does not run it; Leave
    // puts it back.
    if (ownerControl_ && ownerControl_->OnExit()) {
        ownerOnExit_ = ownerControl_->OnExit();
        ownerControl_->SetOnExit({});
    }
    SetVisible(true);
    if (CanFocus()) SetFocus();
    active_ = true;
}

void TNuvLookupEdit::ReturnToOwner() {
    // Moving the focus runs the exit handling (DoExit)...
    if (ownerControl_ && ownerControl_->CanFocus()) ownerControl_->SetFocus();
    // ...unless Qt moved none, the window being inactive or closed.
    if (active_) Leave(false);
    // Hidden here as well, so the window also goes away when no leave ran.
    SetVisible(false);
}

void TNuvLookupEdit::DialogKey(quint16& key, TShiftState shift) {
    if (key == VK_TAB && active_ && ownerControl_) {
        // The key is zeroed so the base dialog handling does not move the focus a second time.
        key = 0;
        ReturnToOwner();
        // The owner moves the focus on, as if the Tab had been typed there;
        // after a refused text the owner keeps it.
        if (!refused_) PostKeyDown(ownerControl_, VK_TAB, shift);
        return;
    }
    TMaskEdit::DialogKey(key, shift);
}

bool TNuvLookupEdit::WantKey(quint16 key, TShiftState shift) {
    // Enter and Escape are claimed while active, so they reach KeyPress instead of being taken as
    // dialog keys.
    return (active_ && (key == VK_RETURN || key == VK_ESCAPE)) || TMaskEdit::WantKey(key, shift);
}

void TNuvLookupEdit::KeyPress(QChar& key) {
    TMaskEdit::KeyPress(key);
    if (!active_ || (key != QChar(VK_RETURN) && key != QChar(VK_ESCAPE))) return;
    const bool enter = key == QChar(VK_RETURN);
    // Cleared so the key is neither inserted into the text nor passed on.
    key = QChar();
    // Escape clears apply_; Leave's cleanup sets it back to true.
    if (!enter) apply_ = false;
    ReturnToOwner();
    if (enter && !refused_) PassEnterOn();
}

void TNuvLookupEdit::PassEnterOn() {
    if (TNuvDBLookupCombo* combo = Combo()) combo->EditWindowEnter();
}

void TNuvLookupEdit::DoExit() {
    // A window losing activation or a popup opening leaves the text pending.
    if (!LeavesControl(ExitReason())) return;
    if (active_)
        Leave(true);
    else
        TMaskEdit::DoExit();
}

void TNuvLookupEdit::Leave(bool insideFocusChange) {
    // The base exit runs and the state is reset before applying, so a refusal during ApplyText
    // sets refused_ afresh for DialogKey and KeyPress to read.
    TMaskEdit::DoExit();
    if (ownerControl_ && ownerOnExit_) ownerControl_->SetOnExit(ownerOnExit_);
    ownerOnExit_ = {};
    active_ = false;
    refused_ = false;
    insideFocusChange_ = insideFocusChange;
    {
        // This guard restores apply_ and hides the window even when ApplyText raises; AfterLeave
        // is skipped in that case.
        struct Finish {
            TNuvLookupEdit* edit;
            ~Finish() {
                edit->apply_ = true;
                edit->SetVisible(false);
            }
        } finish{this};
        if (!ReadOnly() && apply_) ApplyText();
    }
    AfterLeave();
}

bool TNuvLookupEdit::ApplyText() {
    TNuvDBLookupCombo* combo = Combo();
    if (!combo) return true;
    const QString text = Text();
    // An application handler takes the raw text, and every check below is skipped.
    if (const TOnFieldSetEditEvent handler = combo->EffectiveSetEditValue()) {
        handler(combo->Field(), text);
        return true;
    }
    // A mask's unfilled positions read as blanks.
    if (text.trimmed().isEmpty()) {
        combo->SelectKeyValue(QVariant());
        return true;
    }
    try {
        TField* column = combo->EditColumnField();
        TField* key = combo->KeyFieldObject();
        if (!column || !key) {
            Refuse(SIncorrectValue);
            return false;
        }
        // A typed key is taken without searching the list only when the covered column is the key
        // column itself. For example, "42" typed into an integer key column selects key 42.
        if (combo->EffectiveOptions().testFlag(foValueNotInLookup) &&
            column->FieldName().compare(key->FieldName(), Qt::CaseInsensitive) == 0) {
            combo->SelectKeyValue(KeyOfText(text));
            return true;
        }
        TDataSet* list = combo->ListDataSet();
        // The search is partial and case-insensitive: "ab" finds the first record whose column
        // begins with "AB" or "ab", and that record's key is selected.
        if (!list || !list->Locate(column->FieldName(), text, {loCaseInsensitive, loPartialKey})) {
            Refuse(SIncorrectValue);
            return false;
        }
        combo->SelectKeyValue(key->AsVariant());
        return true;
    } catch (...) {
        Refuse(SIncorrectInformation);
        return false;
    }
}

// Dates, times and numbers are parsed from the trimmed text, and other types return the untrimmed
// text. For an integer key, " 12 " gives 12 and "12a" raises.
QVariant TNuvLookupEdit::KeyOfText(const QString& text) const {
    const TField* key = Combo()->KeyFieldObject();
    const QString trimmed = text.trimmed();
    bool ok = true;
    QVariant value;
    switch (key->DataType()) {
    case ftDate:
    case ftDateTime:
        if (const auto date = ParseDateText(trimmed)) value = *date;
        break;
    case ftTime:
        if (const auto time = ParseTimeText(trimmed)) value = *time;
        break;
    case ftFloat:
    case ftCurrency:
        value = trimmed.toDouble(&ok);
        break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        value = trimmed.toLongLong(&ok);
        break;
    default:
        return text;
    }
    if (!ok || !value.isValid()) throw Exception("'" + text + "' is not a valid value");
    return value;
}

void TNuvLookupEdit::Refuse(const char* message) {
    refused_ = true;
    // The owner is held by a QPointer, so a deferred report after the owner is gone only shows the
    // message.
    QPointer<TControl> owner = ownerControl_;
    auto report = [owner, text = QString::fromUtf8(message)] {
        if (owner && owner->CanFocus()) owner->SetFocus();
        NuvApp()->ShowMessage(text);
    };
    // Neither can be done inside Qt's focus change.
    if (insideFocusChange_)
        PostCall(this, report);
    else
        report();
}

} // namespace nuv
