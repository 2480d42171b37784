#pragma once

#include "library/lookup/NuvLookupEdit.h"

namespace nuv {

class TNuvDbGrid;

// The grid's lookup code edit: a frameless edit window laid over one
// lookup sub-column of the selected cell, in which a code or a name is
// typed. Leaving it writes the key field of the selected column: through
// the column's SetEditValue when it has one, else an empty text clears the
// key, a key typed into the key column is taken as it is
// (foValueNotInLookup), and any other text is searched for in the searched
// field of the lookup dataset, by its beginning and without regard to case;
// a text that matches nothing shows "Incorrect value" and writes nothing.
// Then the grid's OnExit and OnClick run with the edit as Sender.
class TNuvLookupEditGrid : public TNuvLookupEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNuvLookupEditGrid(TComponentCore* owner = nullptr,
                                            QWidget* parent = nullptr);

    // The grid it serves (its owner control), or nullptr.
    TNuvDbGrid* Grid() const;
    // The lookup dataset's field the typed text is searched in.
    const QString& SearchFieldName() const { return searchFieldName_; }
    void SetSearchFieldName(const QString& name) { searchFieldName_ = name; }

protected:
    bool ApplyText() override;
    void PassEnterOn() override;
    void AfterLeave() override;

private:
    QString searchFieldName_;
};

} // namespace nuv
