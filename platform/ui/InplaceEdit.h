#pragma once

#include "platform/ui/MaskEdit.h"

namespace nuv {

class TCustomGrid;

// The grid's in-place editor: a masked edit without a frame of its own,
// shown by the grid over its current cell, inside the cell's lines.
//
// Keys that move in the grid go to the grid's KeyDown: Up, Down, PgUp,
// PgDn, Tab, F2, Ctrl+Home/End always, Left/Home when the caret is at the
// text's start and Right/End at its end (without a selection). Enter
// raises the grid's key-down event, then goes with Escape to the grid's
// KeyPress, which writes back or drops the edit.
// Keys that would change the text first ask the grid's CanEditModify, and
// typed characters its CanEditAcceptKey; a refusal consumes the key.
class TInplaceEdit : public TMaskEdit {
    Q_OBJECT

public:
    // Owned by and placed on the grid; hidden until the grid shows it.
    explicit TInplaceEdit(TCustomGrid* grid);

    TCustomGrid* Grid() const { return grid_; }

    // Loads the grid's current cell: its mask, its limit and its text
    // (GetEditMask, GetEditLimit, GetEditText), unmodified, all selected.
    // The grid calls it at every ShowEditor and whenever the editor follows
    // to another cell; a subclass may choose its look here or hand the cell
    // to another editor (calling the grid's HideEditor).
    virtual void UpdateContents();

protected:
    // Whether the grid lets the user change the cell now (its
    // CanEditModify, which may put its dataset into edit state).
    bool EditCanModify();
    // The text area: two pixels in from the left and the top, like the cell
    // texts the grid's subclasses paint. Subclasses that put a button at the
    // right edge narrow it.
    void BoundsChanged() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    bool WantKey(quint16 key, TShiftState shift) override;

private:
    // Whether a movement key leaves the text for the grid.
    bool ForwardsMovement(quint16 key, TShiftState shift) const;

    TCustomGrid* grid_;
};

} // namespace nuv
