#pragma once

#include "library/grid/DBGridInplaceEditBase.h"

namespace nuv {

class TNuvDbGrid;

// The library grid's text editor. Each time it is prepared for a cell it
// raises the grid's OnSetFont and OnSetLayout for itself, and then hands
// lookup and list cells (and plain ones GridEditorHook has a control for)
// to the grid's own editors, chosen by the key that started the edit.
class TNuvDBGridInplaceEdit : public TDBGridInplaceEditBase {
    Q_OBJECT

public:
    explicit TNuvDBGridInplaceEdit(TNuvDbGrid* grid);

    TNuvDbGrid* NuvGrid() const;

    void UpdateContents() override;
};

} // namespace nuv
