#pragma once

#include "platform/ui/Form.h"

namespace nuv {
class TButton;
class TDataSet;
class TMemo;
} // namespace nuv

namespace nuv::example {

// A person's notes (the people table's memo "Info") in a dialog of their
// own, opened from the ellipsis button of the demonstration grid's name
// column, since the grid shows no memo.
class TNotesForm : public TForm {
    Q_OBJECT
public:
    explicit TNotesForm(TComponentCore* owner);

    TMemo* Memo1;
    TButton* OkButton;
    TButton* CancelButton;

    // Shows the notes of people's current record modally; OK writes the
    // text back, putting the record into edit state (the user posts it).
    // Cancel or closing writes nothing. A text the field refuses raises,
    // the record keeping its other changes.
    static void EditNotes(TDataSet* people);
};

} // namespace nuv::example
