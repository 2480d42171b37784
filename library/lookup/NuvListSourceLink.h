#pragma once

#include "platform/dbui/LookupControl.h"

namespace nuv {

class TNuvCustomDBLookupCombo;

// The list link of every library lookup combo. When the list dataset
// opens, closes or changes its layout it builds the combo's columns: from
// the result fields of a bound TNuvLookField, else from ListField (the key
// field alone when that is empty), with the search column at
// ListFieldIndex. Raises "Circular datalinks are not allowed" when the
// edited dataset takes its values from the list, and "Name: Field 'X' not
// found" (naming the combo) for a missing key, list or search field; the
// combo's list is then inactive.
class TNuvListSourceLink : public TLookupListSourceLink {
public:
    explicit TNuvListSourceLink(TNuvCustomDBLookupCombo* combo);
    TNuvCustomDBLookupCombo* Combo() const;

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;

private:
    // Builds the columns anew and shows the key value again.
    void BuildColumns();
    void CheckBottomLevel(TDataSet* list);
    // The key's text and list position worked out again.
    void ShowKeyAnew();
    // False when there is no column to search in.
    bool TakeColumns(TDataSet* list);
};

} // namespace nuv
