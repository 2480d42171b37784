#pragma once

#include "platform/core/Alignment.h"
#include "platform/core/Component.h"
#include "platform/db/DataLink.h"
#include "platform/ui/Keys.h"

#include <QChar>
#include <exception>

namespace nuv {

class TControl;
class TCustomEdit;
class TDataSource;

// The glue every data-aware control needs around its field data link.

// Binds link to source and follows the source's removal through control's
// free notification (see ForgetRemovedDataSource).
void BindDataSource(TComponentCore* control, TDataLink& link, TDataSource* source);
// Unbinds link when component, being removed, is its data source.
void ForgetRemovedDataSource(TDataLink& link, TComponentCore* component, TOperation operation);

// Puts the dataset into edit state for a change the user is making in
// control; false when the field cannot take it now (read-only control or
// field, no field, a source without AutoEdit on a browsing dataset), and
// the change must be refused. Runs inside input handling, so an error of
// the dataset is reported through the application object, not thrown.
bool EditField(TFieldDataLink& link, QObject* control);
// The control's own editor may accept input: the dataset is editing and
// the field can be changed.
bool FieldEditable(const TFieldDataLink& link);

// A character that changes the text when typed into an edit: a printable
// one or Backspace.
bool IsTextChar(QChar key);
// A printable character (not a control character, not DEL).
bool IsPrintableChar(QChar key);
// A key-down that changes the text of an edit before any key-press:
// Delete, Ctrl+V, Ctrl+X, Shift+Insert, Shift+Delete.
bool IsEditingKeyDown(quint16 key, TShiftState shift);

// Ctrl held without Alt: the key is a command (Ctrl+V, Ctrl+A), even when
// its event also carries the letter as text.
bool IsCommandShift(TShiftState shift);

// True when a focus-out with this reason moves the focus to another control
// of the window: a window losing activation or a popup opening leaves the
// control's edit pending.
bool LeavesControl(Qt::FocusReason reason);
// A write on leaving control failed: once the focus change is over, control
// takes the focus back and the error is reported. Neither can be done
// inside Qt's focus change itself.
void RefocusAndReport(TControl* control, std::exception_ptr error);
// Writes an edit control's text into its field as the focus leaves it; on
// failure the text is selected, the focus comes back and the error is
// reported (RefocusAndReport), and false is returned.
bool WriteOnExit(TFieldDataLink& link, TCustomEdit* control);
// Reports error (as thrown) through the application object.
void ReportError(QObject* sender, std::exception_ptr error);

Qt::Alignment QtAlignmentOf(TAlignment alignment);

} // namespace nuv
