/*
 * Lays out one axis of a grid, with each item taking its cell size plus the line after it. Sizes
 * live in a vector that stays empty until one size is set, and every query reads sizes through
 * Size, which falls back to defaultSize. The position queries walk the fixed items from offset 0
 * and then the scrolling items from first. They stop once the running position reaches the given
 * length, so their cost follows the shown items rather than count. MaxFirst and FirstToShow work
 * backwards from an item to choose a value for first.
 */
#include "platform/ui/GridAxis.h"

#include <algorithm>

namespace nuv {

int TGridAxis::Size(int index) const {
    // With no stored sizes the index is not read at all. With stored sizes it must lie in
    // 0..count-1, because the vector is indexed without a check.
    return sizes.empty() ? defaultSize : sizes[std::size_t(index)];
}

void TGridAxis::SetSize(int index, int size) {
    // The first size that is set fills the vector with count defaults, so Resize and Move keep it
    // in step from then on. Negative sizes become 0.
    if (sizes.empty()) sizes.assign(std::size_t(count), defaultSize);
    sizes[std::size_t(index)] = std::max(0, size);
}

void TGridAxis::Resize(int newCount) {
    // An empty vector stays empty, since every item, old or new, still takes defaultSize.
    if (!sizes.empty()) sizes.resize(std::size_t(newCount), defaultSize);
    count = newCount;
}

void TGridAxis::Move(int from, int to) {
    // With no stored sizes every item has the same size, so there is nothing to reorder.
    if (sizes.empty() || from == to) return;
    const auto begin = sizes.begin();
    // The rotation carries the item at from to to, and the items between shift by one towards
    // from. For example, sizes a b c d with from 1 and to 3 become a c d b, and with from 3 and to
    // 1 they become a d b c.
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

int TGridAxis::FixedExtent() const {
    int extent = 0;
    for (int i = 0; i < fixed; ++i)
        extent += Extent(i);
    return extent;
}

int TGridAxis::Start(int index, int length) const {
    // Scrolling items before first are scrolled out, so they get -1 without any walk.
    if (index < 0 || index >= count || (index >= fixed && index < first)) return -1;
    int pos = 0;
    if (index < fixed) {
        // The pos < length test stops the walk as soon as it runs past the area.
        for (int i = 0; i < index && pos < length; ++i)
            pos += Extent(i);
    } else {
        // Scrolling items begin after all the fixed items and then add the extents from first up
        // to index.
        pos = FixedExtent();
        for (int i = first; i < index && pos < length; ++i)
            pos += Extent(i);
    }
    // With one fixed item, sizes of 64 and lines of 1, and a length of 100, item first+1 would
    // start at 130, so it gets -1.
    return pos < length ? pos : -1;
}

int TGridAxis::IndexAt(int offset, int length) const {
    if (offset < 0 || offset >= length) return -1;
    int pos = 0;
    for (int i = 0; i < fixed; ++i) {
        pos += Extent(i);
        // Extent includes the line, so an offset on an item's line maps to that item.
        if (offset < pos) return i;
    }
    for (int i = first; i < count && pos < length; ++i) {
        pos += Extent(i);
        if (offset < pos) return i;
    }
    // An offset past the last item, or in the unfilled rest of the area, gives -1.
    return -1;
}

int TGridAxis::LastShown(int length) const {
    int pos = 0;
    int last = -1;
    // An item counts as shown once it starts before length, even if the far edge cuts it off.
    for (int i = 0; i < fixed && pos < length; ++i) {
        last = i;
        pos += Extent(i);
    }
    for (int i = first; i < count && pos < length; ++i) {
        last = i;
        pos += Extent(i);
    }
    return last;
}

int TGridAxis::FullyShownCount(int length) const {
    int pos = FixedExtent();
    int shown = 0;
    // Only the cell size is tested, not its line, so an item whose line alone falls past the edge
    // still counts as whole.
    for (int i = first; i < count && pos + Size(i) <= length; ++i) {
        ++shown;
        pos += Extent(i);
    }
    // When the first scrolling item starts inside the area but is cut off, it counts as one. This
    // means a caller paging by this count moves at least one item.
    if (shown == 0 && first < count && FixedExtent() < length) shown = 1;
    return shown;
}

int TGridAxis::ShownEnd(int length) const {
    int pos = 0;
    for (int i = 0; i < fixed && pos < length; ++i)
        pos += Extent(i);
    for (int i = first; i < count && pos < length; ++i)
        pos += Extent(i);
    // The last extent can run past length, so the result is cut to length.
    return std::min(pos, length);
}

int TGridAxis::MaxFirst(int length) const {
    // With no scrolling items, fixed is the only possible value for first.
    if (count <= fixed) return fixed;
    const int room = length - FixedExtent();
    int index = count - 1;
    int used = Size(index);
    while (index - 1 >= fixed && used + Extent(index - 1) <= room) {
        --index;
        used += Extent(index);
    }
    return index;
}

int TGridAxis::FirstToShow(int index, int length) const {
    // Fixed or out-of-range items leave first unchanged.
    if (index < fixed || index >= count) return first;
    if (index <= first) return index;
    const int room = length - FixedExtent();
    // Shown whole from first already?
    int used = 0;
    // The used <= room test stops the sum once the item is clearly past the far edge.
    for (int i = first; i < index && used <= room; ++i)
        used += Extent(i);
    if (used + Size(index) <= room) return first;
    int result = index;
    used = Size(index);
    // The walk moves first back from index while the earlier items still fit, and stops at first+1
    // because first itself has already been ruled out.
    while (result - 1 > first && used + Extent(result - 1) <= room) {
        --result;
        used += Extent(result);
    }
    return result;
}

bool TGridAxis::AllFit(int length) const {
    int pos = FixedExtent();
    for (int i = fixed; i < count; ++i) {
        // As in FullyShownCount, only the size is tested, so the last line may run past length.
        if (pos + Size(i) > length) return false;
        pos += Extent(i);
    }
    return true;
}

} // namespace nuv
