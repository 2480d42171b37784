/*
 * Keeps one reference-counted off-screen bitmap and writes cell text either straight onto the
 * canvas or through that bitmap. Each AddRef must be matched by a Release; while no reference is
 * held, WriteCellText draws directly.
 */
#include "library/grid/CellTextWriter.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

namespace nuv {

namespace {
TBitmap* sharedBitmap = nullptr;
int sharedRefs = 0;
} // namespace

void TCellTextBitmap::AddRef() {
    // Only the first reference creates the bitmap.
    if (sharedRefs++ == 0) sharedBitmap = new TBitmap;
}

void TCellTextBitmap::Release() {
    // A Release without a reference is ignored, so the count never goes below zero.
    if (sharedRefs == 0) return;
    if (--sharedRefs == 0) {
        delete sharedBitmap;
        sharedBitmap = nullptr;
    }
}

int TCellTextBitmap::RefCount() {
    return sharedRefs;
}

TBitmap* TCellTextBitmap::Bitmap() {
    return sharedBitmap;
}

static Qt::Alignment QtAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void WriteCellText(TCanvas* canvas, const QRect& rect, int dx, int dy, const QString& text,
                   TAlignment alignment) {
    const TColor brush = canvas->Brush()->Color();
    TBitmap* bitmap = TCellTextBitmap::Bitmap();
    // Drawn directly when the brush colour is shown exactly, no bitmap is held, or the rect is
    // empty.
    if (canvas->ShowsExactly(brush) || !bitmap || rect.isEmpty()) {
        canvas->AlignedTextRect(rect, dx, dy, text, alignment);
        return;
    }
    // Each side only grows: a 100x20 bitmap and an 80x30 rect give 100x30.
    if (bitmap->Width() < rect.width() || bitmap->Height() < rect.height())
        bitmap->SetSize(std::max(bitmap->Width(), rect.width()),
                        std::max(bitmap->Height(), rect.height()));
    TCanvas* offscreen = bitmap->Canvas();
    offscreen->Font()->Assign(canvas->Font());
    offscreen->Brush()->Assign(canvas->Brush());
    const QRect area(0, 0, rect.width(), rect.height());
    // The bitmap keeps earlier cells' pixels, so the area is filled with the cell's brush first.
    offscreen->FillRect(area);
    // Left, top, right, bottom: dx, dy, width - 1, height - 1.
    offscreen->DrawText(QRect(QPoint(dx, dy), QPoint(rect.width() - 2, rect.height() - 2)), text,
                        QtAlignment(alignment));
    // Only the top-left area the size of rect is copied; the rest of the bitmap is left unused.
    canvas->CopyRect(rect, *bitmap, area);
}

} // namespace nuv
