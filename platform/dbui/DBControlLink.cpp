/*
 * Helpers shared by data-aware controls around their field data link: binding a link to a data
 * source and unbinding it when that source is removed, putting the dataset into edit state with
 * errors reported rather than thrown, sorting keys and focus reasons, and writing a field as the
 * focus leaves. WriteOnExit builds on RefocusAndReport, which defers its work and hands the error
 * to ReportError, so a refused write reaches the application object only after the current event
 * is handled.
 */
#include "platform/dbui/DBControlLink.h"

#include "platform/core/Component.h"
#include "platform/core/DeferredCall.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Edit.h"

#include <QPointer>

namespace nuv {

void BindDataSource(TComponentCore* control, TDataLink& link, TDataSource* source) {
    TDataSource* old = link.DataSource();
    // Rebinding the same source is a no-op, so no free notification is registered twice.
    if (old == source) return;
    // The old source drops this control's notification before the link moves on, so the old
    // source's removal no longer reaches the control.
    if (old) old->RemoveFreeNotification(control);
    link.SetDataSource(source);
    if (source) source->FreeNotification(control);
}

void ForgetRemovedDataSource(TDataLink& link, TComponentCore* component, TOperation operation) {
    TDataSource* source = link.DataSource();
    // Only the removal of the very source bound clears the link; insertions and other components'
    // removals leave it alone.
    if (operation == opRemove && source && component == static_cast<TComponentCore*>(source))
        link.SetDataSource(nullptr);
}

bool EditField(TFieldDataLink& link, QObject* control) {
    // CanModify is checked first, so a read-only case returns false without calling Edit at all.
    if (!link.CanModify()) return false;
    try {
        return link.Edit();
    } catch (...) {
        // Any exception, standard or not, goes to ReportError and the caller just sees false.
        ReportError(control, std::current_exception());
        return false;
    }
}

bool FieldEditable(const TFieldDataLink& link) {
    return link.Editing() && link.CanModify();
}

bool IsPrintableChar(QChar key) {
    // Codes below 32 and 127 are excluded: 'a' (97) passes, Tab (9) does not.
    return key.unicode() >= 32 && key.unicode() != 127;
}

bool IsTextChar(QChar key) {
    return IsPrintableChar(key) || key == '\b';
}

bool IsEditingKeyDown(quint16 key, TShiftState shift) {
    const bool ctrl = shift.testFlag(ssCtrl), shifted = shift.testFlag(ssShift);
    // Delete counts with any modifiers, so Shift+Delete is covered here.
    if (key == VK_DELETE) return true;
    // Ctrl+Shift+V and Ctrl+Shift+X do not count.
    if (ctrl && !shifted && (key == 'V' || key == 'X')) return true;
    return shifted && !ctrl && key == VK_INSERT;
}

bool IsCommandShift(TShiftState shift) {
    return shift.testFlag(ssCtrl) && !shift.testFlag(ssAlt);
}

bool LeavesControl(Qt::FocusReason reason) {
    // Every other reason, such as Tab or a mouse click, counts as leaving.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void ReportError(QObject* sender, std::exception_ptr error) {
    try {
        // Rethrowing is how the stored exception's type is recovered.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Application()->HandleException(sender, e);
    } catch (...) {
        // Exceptions not derived from std::exception get a generic message.
        Application()->HandleException(sender, Exception("Unknown error"));
    }
}

void RefocusAndReport(TControl* control, std::exception_ptr error) {
    PostCall(control, [control, error] {
        // The focus is only taken back when the control can take it; the error is reported either
        // way.
        if (control->CanFocus()) control->SetFocus();
        ReportError(control, error);
    });
}

Qt::Alignment QtAlignmentOf(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        // taLeftJustify and any other value map to left; every case is centred vertically.
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool WriteOnExit(TFieldDataLink& link, TCustomEdit* control) {
    try {
        link.UpdateRecord();
        return true;
    } catch (...) {
        // The refused text is selected before the deferred report, so it is highlighted when the
        // control gets the focus back.
        control->SelectAll();
        RefocusAndReport(control, std::current_exception());
        return false;
    }
}

} // namespace nuv
