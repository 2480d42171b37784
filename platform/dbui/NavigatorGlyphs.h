#pragma once

#include "platform/dbui/DBNavigator.h"

namespace nuv {

class TBitmap;

// Size of a navigator glyph in pixels (square).
inline constexpr int NavGlyphSize = 16;

// Draws the glyph of a navigator button on a transparent bitmap of
// NavGlyphSize pixels: arrows with bars for the moves, plus and minus,
// a triangle for edit, a check for post, a cross for cancel and a circular
// arrow for refresh.
void DrawNavGlyph(TBitmap& bitmap, TNavigateBtn button);

} // namespace nuv
