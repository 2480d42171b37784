#pragma once

#include <QImage>

namespace nuv {

// The images of a data grid's indicator column: the current record
// browsed, edited, being inserted; a multi-selected record, and the current
// record multi-selected.
enum TIndicatorImage { iiBrowse, iiEdit, iiInsert, iiMultiSelected, iiMultiSelectedCurrent };

inline constexpr int IndicatorImageCount = 5;
// Every image is this size, on a transparent ground.
inline constexpr int IndicatorImageWidth = 8;
inline constexpr int IndicatorImageHeight = 11;

// The image, drawn in black once and kept: a triangle pointing right, an
// I-beam, an asterisk, a dot, and the triangle with a dot.
const QImage& IndicatorImage(TIndicatorImage image);

} // namespace nuv
