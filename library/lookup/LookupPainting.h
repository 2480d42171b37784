#pragma once

#include "platform/core/Alignment.h"
#include "platform/ui/Colors.h"

// What the lookup combo and its drop-down list paint alike.
namespace nuv {

// Where a column's text starts, from the column's left edge.
inline int ColumnTextOffset(TAlignment alignment, int columnWidth, int textWidth) {
    switch (alignment) {
    case taRightJustify:
        return columnWidth - textWidth - 3;
    case taCenter:
        return (columnWidth - textWidth) / 2;
    default:
        return 2;
    }
}

// Column separators stand out from a control of this colour.
inline TColor SeparatorColor(TColor controlColor) {
    return controlColor == clBtnFace ? clBtnShadow : clBtnFace;
}

// The search column is marked by a line this long under its left edge.
inline constexpr int kSearchMarkLength = 12;

} // namespace nuv
