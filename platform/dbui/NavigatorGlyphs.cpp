/*
 * Draws each navigator button's glyph with lines and filled rectangles on a 16-pixel transparent
 * bitmap. Pen and brush share one colour: green for post, maroon for cancel, navy for refresh,
 * black otherwise.
 */
#include "platform/dbui/NavigatorGlyphs.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

#include <QtMath>

namespace nuv {

namespace {

// Middle is 8 for the 16-pixel glyph.
constexpr int Middle = NavGlyphSize / 2;

void line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// A filled triangle with its apex at apexX, widening towards direction
// (+1: it points left, -1: it points right).
void horizontalArrow(TCanvas* canvas, int apexX, int direction) {
    // Column i spans Middle-i to Middle+i+1. An apex at 6 moving right (+1) widens to rows 3
    // through 14 at x=11.
    for (int i = 0; i < 6; ++i) {
        const int x = apexX + direction * i;
        line(canvas, x, Middle - i, x, Middle + i + 1);
    }
}

void bar(TCanvas* canvas, int left) {
    // A bar 2 pixels wide and 11 high, centred on Middle (rows 3 to 13).
    canvas->FillRect(QRect(left, Middle - 5, 2, 11));
}

void refreshArrow(TCanvas* canvas) {
    const int radius = 5;
    auto point = [&](int degrees) {
        const double a = qDegreesToRadians(double(degrees));
        return QPoint(Middle + int(std::lround(radius * std::cos(a))),
                      Middle - int(std::lround(radius * std::sin(a))));
    };
    // The arc runs from 60 to 360 degrees in 15-degree steps, leaving a gap between 0 and 60. The
    // y axis is flipped, so angles grow counterclockwise on screen.
    canvas->SetPenPos(point(60));
    for (int degrees = 75; degrees <= 360; degrees += 15) {
        const QPoint p = point(degrees);
        canvas->LineTo(p.x(), p.y());
    }
    // The head at the open end, pointing along the turn.
    const QPoint tip = point(60);
    // The head is drawn thin over the 2-pixel arc.
    canvas->Pen()->SetWidth(1);
    for (int i = 0; i < 4; ++i)
        line(canvas, tip.x() - i, tip.y() - 3 + i, tip.x() - i, tip.y() + 1);
}

} // namespace

void DrawNavGlyph(TBitmap& bitmap, TNavigateBtn button) {
    // Unpainted pixels stay transparent, because the bitmap starts from a cleared ARGB image.
    QImage transparent(NavGlyphSize, NavGlyphSize, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    bitmap.FromImage(transparent);
    TCanvas* canvas = bitmap.Canvas();
    TColor color = clBlack;
    if (button == nbPost)
        color = clGreen;
    else if (button == nbCancel)
        color = clMaroon;
    else if (button == nbRefresh)
        color = clNavy;
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetColor(color);
    switch (button) {
    case nbFirst:
        bar(canvas, 3);
        horizontalArrow(canvas, 6, 1);
        break;
    case nbPrior:
        horizontalArrow(canvas, 5, 1);
        break;
    case nbNext:
        horizontalArrow(canvas, 10, -1);
        break;
    case nbLast:
        horizontalArrow(canvas, 9, -1);
        bar(canvas, 11);
        break;
    case nbInsert:
        canvas->FillRect(QRect(Middle - 1, 3, 2, 10));
        canvas->FillRect(QRect(3, Middle - 1, 10, 2));
        break;
    case nbDelete:
        canvas->FillRect(QRect(3, Middle - 1, 10, 2));
        break;
    case nbEdit:
        // Row 4 is 1 pixel wide and row 9 spans 3 to 14, giving a triangle with its apex up.
        for (int i = 0; i < 6; ++i)
            line(canvas, Middle - i, 4 + i, Middle + i + 1, 4 + i);
        break;
    case nbPost:
        canvas->Pen()->SetWidth(2);
        line(canvas, 3, 8, 6, 11);
        // Continues from the pen position (6, 11) that line() left, finishing the check mark.
        canvas->LineTo(12, 4);
        break;
    case nbCancel:
        canvas->Pen()->SetWidth(2);
        line(canvas, 4, 4, 12, 12);
        line(canvas, 12, 4, 4, 12);
        break;
    case nbRefresh:
        canvas->Pen()->SetWidth(2);
        refreshArrow(canvas);
        break;
    }
}

} // namespace nuv
