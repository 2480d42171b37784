/*
 * Tracks the forms, the data modules and the active form, which forms and data modules report
 * through friend calls, and maps the global cursor onto Qt's override-cursor stack. Screen()
 * returns a single function-local instance.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Control.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QCursor>

namespace nuv {

TControl* TScreen::ActiveControl() const {
    // Walks up the parents of the focused widget and returns the first TControl that is not a
    // form; forms are skipped.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* control = qobject_cast<TControl*>(w); control && !qobject_cast<TForm*>(w))
            return control;
    return nullptr;
}

void TScreen::AddForm(TForm* form) {
    forms_.append(form);
}

void TScreen::RemoveForm(TForm* form) {
    forms_.removeOne(form);
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TScreen::FormActivated(TForm* form) {
    if (form == activeForm_) return;
    activeForm_ = form;
    if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(int cursor) {
    // Only one override is kept on Qt's stack: the first non-default cursor pushes it, later ones
    // change it in place, and crDefault pops it.
    if (cursor == cursor_) return;
    const bool overridden = cursor_ != crDefault;
    cursor_ = cursor;
    if (cursor == crDefault)
        QApplication::restoreOverrideCursor();
    else if (overridden)
        QApplication::changeOverrideCursor(QCursor(QtCursorShapeOf(cursor)));
    else
        QApplication::setOverrideCursor(QCursor(QtCursorShapeOf(cursor)));
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

} // namespace nuv
