#pragma once

#include <vector>

namespace nuv {

// One direction of a grid's layout: its columns (or rows), each a cell size
// followed by a line. The first `fixed` items are always shown from the
// start of the area; the others from `first` on. Positions are offsets from
// the start of the area the grid lays itself out in, whose length the
// queries take. Only shown items are walked, so a million rows cost what
// the shown ones cost; sizes are stored only once one differs from the
// default.
struct TGridAxis {
    int count = 5;
    int fixed = 1;
    int defaultSize = 64;
    int fixedLine = 1; // the line after a fixed item (0: none)
    int dataLine = 1;  // the line after a scrolling item
    int first = 1;     // the first scrolling item shown
    std::vector<int> sizes;

    int Size(int index) const;
    void SetSize(int index, int size);
    void Resize(int newCount);
    // Drops the sizes set apart from the default.
    void ResetSizes() { sizes.clear(); }
    // Moves the size of one item to another index.
    void Move(int from, int to);
    int Line(int index) const { return index < fixed ? fixedLine : dataLine; }
    int Extent(int index) const { return Size(index) + Line(index); }

    // What the fixed items take.
    int FixedExtent() const;
    // The offset of an item's cell, -1 when it is not shown (scrolled out,
    // or starting at or past length).
    int Start(int index, int length) const;
    // The item whose cell or following line covers offset, -1 for none.
    int IndexAt(int offset, int length) const;
    // The last item shown at least in part (fixed ones included), -1 for
    // none.
    int LastShown(int length) const;
    // Scrolling items shown whole from first, at least 1 while one shows.
    int FullyShownCount(int length) const;
    // Where the shown items with their lines end (at most length).
    int ShownEnd(int length) const;
    // The largest first that still fills the area: the last item ends at or
    // before the far edge and one more would not fit.
    int MaxFirst(int length) const;
    // The first that shows a scrolling item whole with as few changes as
    // possible: first itself when it does already, the item when it lies
    // before first, else the first that puts it at the far edge.
    int FirstToShow(int index, int length) const;
    // Whether every scrolling item fits when shown from the first one.
    bool AllFit(int length) const;
};

} // namespace nuv
