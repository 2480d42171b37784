#pragma once

#include "platform/core/Alignment.h"

#include <QRect>
#include <QString>

namespace nuv {

class TBitmap;
class TCanvas;

// Writes a cell's text into rect on the canvas's brush, DX and DY in from
// its left and top (right-aligned text ends 3 pixels in from the right,
// centred text is centred on the rect). Where the device shows the brush
// colour exactly the text is drawn once, clipped, over the filled rect;
// where it can only approximate it (a dithered colour) the text is
// composed on the shared off-screen bitmap, word-wrapped, and copied in.
void WriteCellText(TCanvas* canvas, const QRect& rect, int dx, int dy, const QString& text,
                   TAlignment alignment);

// The off-screen bitmap every grid of the process shares: the first
// reference creates it, the last one released frees it. It only grows.
class TCellTextBitmap {
public:
    static void AddRef();
    static void Release();
    static int RefCount();
    // nullptr while nobody holds a reference.
    static TBitmap* Bitmap();
};

} // namespace nuv
