/*
 * Tests the canvas layer and its fonts, pens, brushes and bitmaps by painting onto a real QImage
 * and reading the pixels back. A recorder attached to the canvas logs each drawing call, so tests
 * can check both what was asked for and what reached the pixels. The fixture opens a paint session
 * in its constructor. Every pixel-reading helper ends that session first, so a test that paints
 * again after reading must call BeginPaint again. The free tests cover drawing without a session,
 * borrowed painters, font unit conversion, change notifications, access to properties by name, and
 * bitmap resizing, saving and loading.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/PropertyAccess.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CanvasRecorder.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Opaque white in QRgb form. A Format_RGB32 image reads back with alpha FF, so a pixel from the
// white fill compares equal to this value.
constexpr QRgb White = 0xFFFFFFFF;

// A white picture painted through a canvas with a recorder attached; the
// painter is closed before the pixels are read.
class CanvasTest : public ::testing::Test {
protected:
    // Format_RGB32 makes every pixel read back as 0xFFRRGGBB, which is why the tests compare
    // against fully opaque values such as 0xFF000000.
    CanvasTest() : image(60, 40, QImage::Format_RGB32) {
        image.fill(Qt::white);
        // The recorder is attached before any drawing, so every canvas call a test makes is
        // logged.
        canvas.SetRecorder(&recorder);
        canvas.BeginPaint(&image);
    }
    // Tests call this several times in a row, so EndPaint must accept being called when no session
    // is open.
    QRgb Pixel(int x, int y) {
        canvas.EndPaint();
        return image.pixel(x, y);
    }
    // Every pixel outside rect is still white.
    bool UntouchedOutside(const QRect& rect) {
        // Scans the whole image. With a null QRect, which contains no point, every pixel must be
        // white.
        canvas.EndPaint();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!rect.contains(x, y) && image.pixel(x, y) != White) return false;
        return true;
    }
    // QRect's right() and bottom() are inclusive. For QRect(10, 5, 20, 15) the scan covers x
    // 10..29 and y 5..19.
    bool AnyPaintedInside(const QRect& rect) {
        canvas.EndPaint();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) != White) return true;
        return false;
    }

    QImage image;
    TCanvas canvas;
    TCanvasRecorder recorder;
};

// TextOut with a solid brush must record the call's place, size, font and colours, and must paint
// the text opaquely within its extent.
TEST_F(CanvasTest, TextOutRecordsTextPlaceFontAndColours) {
    canvas.Font()->SetStyle(fsBold);
    canvas.Font()->SetColor(clRed);
    canvas.Font()->SetSize(10);
    canvas.Brush()->SetColor(clYellow);
    canvas.TextOut(5, 7, "Anna");

    const TCanvasRecord* record = recorder.FindText("Anna");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->operation, TCanvasOperation::TextOut);
    EXPECT_EQ(record->rect.topLeft(), QPoint(5, 7));
    // The recorded rect is the text's bounding box placed at the TextOut origin, so its size must
    // match what TextExtent measures.
    EXPECT_EQ(record->rect.size(), canvas.TextExtent("Anna"));
    EXPECT_EQ(record->fontStyle, TFontStyles(fsBold));
    EXPECT_EQ(record->fontSize, 10);
    EXPECT_EQ(record->fontName, canvas.Font()->Name());
    EXPECT_EQ(record->fontColor, clRed);
    EXPECT_EQ(record->brushColor, clYellow);
    // A lookup for text that was never drawn returns null rather than some other record.
    EXPECT_EQ(recorder.FindText("Bert"), nullptr);

    // Opaque text: the brush fills the extent, the text is drawn in red on it.
    const QRect extent = record->rect;
    // The top-left pixel of the extent is background, not glyph, so it shows the brush colour.
    EXPECT_EQ(Pixel(extent.left(), extent.top()), ColorToQColor(clYellow).rgb());
    bool anyRed = false;
    // The thresholds tolerate antialiased edges. Yellow has green 255, so background pixels never
    // count as red; only glyph pixels near pure red do.
    for (int y = extent.top(); y <= extent.bottom(); ++y)
        for (int x = extent.left(); x <= extent.right(); ++x)
            anyRed |= qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
    EXPECT_TRUE(anyRed);
    // A one-pixel margin around the extent is allowed; everything beyond it must stay white.
    EXPECT_TRUE(UntouchedOutside(extent.adjusted(-1, -1, 1, 1)));
}

// A clear brush paints no background, and the record notes that the brush was clear.
TEST_F(CanvasTest, ClearBrushLeavesTextBackground) {
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(2, 2, "_");
    const TCanvasRecord* record = recorder.FindText("_");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->brushClear);
    EXPECT_EQ(Pixel(record->rect.left(), record->rect.top()), White);
}

// QRect(10, 5, 20, 15) covers x 10..29 and y 5..19, so (10, 5) and (29, 19) are its first and last
// pixels. Nothing may spill outside.
TEST_F(CanvasTest, FillRectFillsExactlyTheRectWithTheBrush) {
    canvas.Brush()->SetColor(clNavy);
    const QRect rect(10, 5, 20, 15);
    canvas.FillRect(rect);
    EXPECT_EQ(Pixel(10, 5), ColorToQColor(clNavy).rgb());
    EXPECT_EQ(Pixel(29, 19), ColorToQColor(clNavy).rgb());
    EXPECT_TRUE(UntouchedOutside(rect));
    // OfKind filters the log by operation. Since nothing else was drawn, the only record is the
    // fill.
    ASSERT_EQ(recorder.OfKind(TCanvasOperation::FillRect).size(), 1);
    EXPECT_EQ(recorder.Records().at(0).rect, rect);
}

// FrameRect paints a one-pixel border in the brush colour, not the pen colour, and leaves the
// interior untouched.
TEST_F(CanvasTest, FrameRectDrawsOnlyTheBorder) {
    canvas.Brush()->SetColor(clGreen);
    const QRect rect(10, 5, 20, 15);
    canvas.FrameRect(rect);
    const QRgb green = ColorToQColor(clGreen).rgb();
    for (QPoint corner : {QPoint(10, 5), QPoint(29, 5), QPoint(10, 19), QPoint(29, 19)})
        EXPECT_EQ(Pixel(corner.x(), corner.y()), green) << corner.x() << "," << corner.y();
    EXPECT_FALSE(AnyPaintedInside(rect.adjusted(1, 1, -1, -1)));
    EXPECT_TRUE(UntouchedOutside(rect));
}

// The pen outline lies inside the rect: the last inside pixel (29, 19) is red. The brush fills the
// interior.
TEST_F(CanvasTest, RectangleOutlinesInsideWithThePenAndFillsWithTheBrush) {
    canvas.Pen()->SetColor(clRed);
    canvas.Brush()->SetColor(clBlue);
    const QRect rect(10, 5, 20, 15);
    canvas.Rectangle(rect);
    EXPECT_EQ(Pixel(10, 5), ColorToQColor(clRed).rgb());
    EXPECT_EQ(Pixel(29, 19), ColorToQColor(clRed).rgb());
    EXPECT_EQ(Pixel(15, 10), ColorToQColor(clBlue).rgb());
    EXPECT_TRUE(UntouchedOutside(rect));
}

// Each case draws a line and then checks its start, the pixel before its end, and its end.
TEST_F(CanvasTest, LineToLeavesOutTheEndPixel) {
    struct Case {
        QPoint from, to;
    };
    // The four lines are placed so that no line touches another line's end pixel. That lets every
    // end be checked for white after all the lines are drawn.
    const Case cases[] = {
        {{5, 5}, {15, 5}},   // right
        {{15, 8}, {5, 8}},   // left
        {{20, 2}, {20, 12}}, // down
        {{30, 2}, {40, 12}}, // diagonal
    };
    canvas.Pen()->SetColor(clBlack);
    for (const Case& c : cases) {
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        // LineTo moves the pen position to the end point, even though that pixel is not painted.
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
    for (const Case& c : cases) {
        // The step is the sign of each coordinate difference. For (30, 2) to (40, 12) it is (1,
        // 1), so beforeEnd is (39, 11), the last pixel the line covers.
        const QPoint step((c.to.x() > c.from.x()) - (c.to.x() < c.from.x()),
                          (c.to.y() > c.from.y()) - (c.to.y() < c.from.y()));
        const QPoint beforeEnd = c.to - step;
        // 0xFF000000 is opaque black, matching the clBlack pen as read from an RGB32 image.
        EXPECT_EQ(Pixel(c.from.x(), c.from.y()), 0xFF000000) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(Pixel(beforeEnd.x(), beforeEnd.y()), 0xFF000000)
            << beforeEnd.x() << "," << beforeEnd.y();
        EXPECT_EQ(Pixel(c.to.x(), c.to.y()), White) << c.to.x() << "," << c.to.y();
    }
    const QList<TCanvasRecord> lines = recorder.OfKind(TCanvasOperation::LineTo);
    ASSERT_EQ(lines.size(), 4);
    // Each LineTo record keeps both endpoints, start first. The second case runs leftwards from
    // (15, 8) to (5, 8).
    EXPECT_EQ(lines[1].points, (QList<QPoint>{{15, 8}, {5, 8}}));
}

// The text starts above and to the left of the rect and is far wider than it. The result must show
// ink inside the rect and none outside.
TEST_F(CanvasTest, TextRectClipsTextToTheRect) {
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetSize(14);
    const QRect rect(10, 10, 12, 8);
    // Starts left of and above the rect and runs far past it.
    canvas.TextRect(rect, 4, 6, "WWWWWWWW");
    EXPECT_TRUE(AnyPaintedInside(rect));
    EXPECT_TRUE(UntouchedOutside(rect));
    const TCanvasRecord* record = recorder.FindText("WWWWWWWW");
    ASSERT_NE(record, nullptr);
    // The recorded rect is the clip rect passed in, not the text extent.
    EXPECT_EQ(record->operation, TCanvasOperation::TextRect);
    EXPECT_EQ(record->rect, rect);
}

// Only "." is drawn near (12, 12), yet the far corner (39, 29) of QRect(10, 10, 30, 20) shows the
// brush colour. This proves TextRect fills the whole rect before drawing.
TEST_F(CanvasTest, TextRectFillsTheRectWithTheBrushFirst) {
    canvas.Brush()->SetColor(clAqua);
    const QRect rect(10, 10, 30, 20);
    canvas.TextRect(rect, 12, 12, ".");
    EXPECT_EQ(Pixel(39, 29), ColorToQColor(clAqua).rgb());
    EXPECT_TRUE(UntouchedOutside(rect));
}

TEST_F(CanvasTest, FrameControlsPaintInsideTheirRectOnly) {
    const QRect rect(20, 10, 17, 19);
    struct Case {
        TFrameControl kind;
        TFrameControlState state;
    };
    const Case cases[] = {
        {fcComboButton, fcsNormal},   {fcComboButton, fcsPushed}, {fcComboButton, fcsFlat},
        {fcComboButton, fcsInactive}, {fcPushButton, fcsNormal},  {fcPushButton, fcsPushed},
    };
    // The image is refilled for each case because the previous case's drawing would otherwise
    // count.
    for (const Case& c : cases) {
        image.fill(Qt::white);
        canvas.DrawFrameControl(rect, c.kind, c.state);
        EXPECT_TRUE(AnyPaintedInside(rect)) << c.kind << " " << c.state.toInt();
        EXPECT_TRUE(UntouchedOutside(rect)) << c.kind << " " << c.state.toInt();
        // The helpers above ended the session, so a new one is opened for the next case.
        canvas.BeginPaint(&image);
    }
}

// Captures the button area in three states and requires pushed and inactive to differ from normal.
// The flat state is not compared here.
TEST_F(CanvasTest, ComboButtonStatesLookDifferent) {
    const QRect rect(0, 0, 17, 19);
    QList<QImage> looks;
    for (TFrameControlState state : {TFrameControlState(fcsNormal), TFrameControlState(fcsPushed),
                                     TFrameControlState(fcsInactive)}) {
        image.fill(Qt::white);
        canvas.DrawFrameControl(rect, fcComboButton, state);
        // Ends the session before copying, so the copy sees the finished painting.
        canvas.EndPaint();
        looks.append(image.copy(rect));
        canvas.BeginPaint(&image);
    }
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[0], looks[2]);
}

TEST_F(CanvasTest, EdgesPaintTheirRingsOnTheirSidesOnly) {
    const QRect rect(10, 5, 12, 8);
    const auto rgb = [](TColor c) { return ColorToQColor(c).rgb(); };
    struct Case {
        TEdge edge;
        TEdgeSides sides;
        // Outer ring's top-left and bottom-right, inner ring's (0: none).
        TColor outerLight, outerDark, innerLight, innerDark;
    };
    // A colour of 0 means that ring is not drawn on that side, and the pixel must stay white.
    const Case cases[] = {
        {edRaisedInner, esRect, clBtnHighlight, clBtnShadow, 0, 0},
        {edSunkenOuter, esRect, clBtnShadow, clBtnHighlight, 0, 0},
        {edRaised, esRect, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
        {edSunken, esRect, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {edRaisedInner, esBottomRight, 0, clBtnShadow, 0, 0},
        {edRaisedInner, esTopLeft, clBtnHighlight, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge.toInt() << " " << c.sides.toInt());
        // Clearing the log gives each case exactly one Edge record.
        recorder.Clear();
        image.fill(Qt::white);
        canvas.DrawEdge(rect, c.edge, c.sides);
        ASSERT_EQ(recorder.Records().size(), 1);
        EXPECT_EQ(recorder.Records()[0].operation, TCanvasOperation::Edge);
        EXPECT_EQ(recorder.Records()[0].rect, rect);
        // The record stores the edge flags in frameState and the sides in edgeSides, both as plain
        // integers.
        EXPECT_EQ(recorder.Records()[0].frameState, c.edge.toInt());
        EXPECT_EQ(recorder.Records()[0].edgeSides, c.sides.toInt());
        const auto expect = [&](int x, int y, TColor color) {
            EXPECT_EQ(Pixel(x, y), color ? rgb(color) : White) << x << "," << y;
        };
        // The middle of each side, ring by ring; the corner the sides share
        // belongs to the bottom-right.
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        expect(rect.left(), rect.center().y(), c.outerLight);
        expect(rect.center().x(), rect.top(), c.outerLight);
        expect(rect.right(), rect.center().y(), c.outerDark);
        expect(rect.center().x(), rect.bottom(), c.outerDark);
        // The top-right corner carries the dark colour when the bottom-right sides are drawn. With
        // only top-left sides (outerDark 0) it stays white.
        expect(rect.right(), rect.top(), c.outerDark ? c.outerDark : 0);
        expect(inner.left(), inner.center().y(), c.innerLight);
        expect(inner.right(), inner.center().y(), c.innerDark);
        expect(inner.center().x(), inner.bottom(), c.innerDark);
        EXPECT_TRUE(UntouchedOutside(rect));
        // There are at most two rings, so everything two pixels inside the rect is untouched.
        EXPECT_FALSE(AnyPaintedInside(rect.adjusted(2, 2, -2, -2)));
        canvas.BeginPaint(&image);
    }
}

// Adjacent border pixels alternate, so (10, 10) is painted and (11, 10) is not.
TEST_F(CanvasTest, FocusRectIsDottedAndErasesItself) {
    const QRect rect(10, 10, 20, 10);
    canvas.DrawFocusRect(rect);
    EXPECT_NE(Pixel(10, 10), White);
    EXPECT_EQ(Pixel(11, 10), White);
    EXPECT_TRUE(UntouchedOutside(rect));
    EXPECT_FALSE(AnyPaintedInside(rect.adjusted(1, 1, -1, -1)));
    // A second DrawFocusRect over the same rect must restore every pixel. The null QRect makes
    // UntouchedOutside check the whole image.
    canvas.BeginPaint(&image);
    canvas.DrawFocusRect(rect);
    EXPECT_TRUE(UntouchedOutside(QRect()));
}

// The 4x3 red bitmap drawn at (5, 6) covers x 5..8 and y 6..8, so (8, 8) is its last pixel.
// Stretched into QRect(20, 20, 8, 6), its last pixel is (27, 25).
TEST_F(CanvasTest, DrawAndStretchDrawCopyTheBitmap) {
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(QRect(0, 0, 4, 3));

    canvas.Draw(5, 6, bitmap);
    canvas.StretchDraw(QRect(20, 20, 8, 6), bitmap);
    EXPECT_EQ(Pixel(5, 6), ColorToQColor(clRed).rgb());
    EXPECT_EQ(Pixel(8, 8), ColorToQColor(clRed).rgb());
    EXPECT_EQ(Pixel(27, 25), ColorToQColor(clRed).rgb());
    EXPECT_TRUE(UntouchedOutside(QRect(5, 6, 4, 3).united(QRect(20, 20, 8, 6))));
}

// Without a session, drawing raises ECanvasError, and so does opening a session on a null device.
// Text measuring still works.
TEST(Canvas, DrawingWithoutAPaintSessionRaises) {
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect(QRect(0, 0, 2, 2)), ECanvasError);
    EXPECT_THROW(canvas.BeginPaint(static_cast<QPaintDevice*>(nullptr)), ECanvasError);
    EXPECT_GT(canvas.TextWidth("abc"), canvas.TextWidth("a")); // measuring needs no device
}

// A canvas given an open QPainter draws through it but must hand it back unchanged: still active,
// with the same pen and clip.
TEST(Canvas, BorrowedPainterKeepsItsStateAndStaysOpen) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    painter.setClipRect(QRect(0, 0, 5, 5));
    {
        TCanvas canvas;
        canvas.BeginPaint(&painter);
        canvas.TextRect(QRect(0, 0, 10, 10), 0, 0, "x");
        canvas.EndPaint();
    }
    EXPECT_TRUE(painter.isActive());
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.clipRegion(), QRegion(0, 0, 5, 5));
    painter.end();
    EXPECT_EQ(image.pixel(7, 7), 0xFFFFFFFF); // clipped by the owner's clip
}

// A negative Height is a character height in pixels, rounded from size × dpi / 72. For example, 8
// pt at 96 dpi gives 10.67, which rounds to 11, so Height is -11. The QFont pixel size is that
// magnitude.
TEST(Font, SizeAndHeightConvertThroughTheResolution) {
    struct Case {
        int dpi, size, height;
    };
    const Case cases[] = {{96, 8, -11},  {96, 10, -13}, {96, 12, -16},
                          {120, 8, -13}, {72, 9, -9},   {600, 10, -83}};
    for (const Case& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.dpi);
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.dpi << " dpi, " << c.size << " pt";
        EXPECT_EQ(font.Size(), c.size) << c.dpi << " dpi, " << c.size << " pt";
        EXPECT_EQ(font.ToQFont().pixelSize(), -c.height);
    }
    TFont font;
    font.SetPixelsPerInch(96);
    // A positive height is a cell height. At 96 dpi, 20 pixels would be exactly 15 pt, so both the
    // pixel size and Size come out below that.
    font.SetHeight(20); // a cell height: the characters are smaller
    EXPECT_LT(font.ToQFont().pixelSize(), 20);
    EXPECT_LT(font.Size(), 15);
    // A zero height or a zero resolution is rejected with EConvertError.
    EXPECT_THROW(font.SetHeight(0), EConvertError);
    EXPECT_THROW(font.SetPixelsPerInch(0), EConvertError);
}

// Assign keeps the target's own resolution and rescales the height to keep the point size. For
// example, -16 at 96 dpi is 12 pt, which is -200 at 1200 dpi; a 20-pixel cell at 96 dpi becomes
// 125 at 600 dpi.
TEST(Font, AssignedFromAnotherResolutionKeepsThePointSize) {
    struct Case {
        int fromDpi, height, toDpi, assigned;
    };
    // Negative heights are character heights, positive ones cell heights;
    // the smallest height stays visible.
    const Case cases[] = {{96, -16, 1200, -200},
                          {96, 20, 600, 125},
                          {1200, -200, 96, -16},
                          {96, -13, 96, -13},
                          {1200, -1, 96, -1}};
    // The last case, -1 at 1200 dpi, would round to 0 at 96 dpi; it is kept at -1 instead.
    for (const Case& c : cases) {
        TFont source;
        source.SetPixelsPerInch(c.fromDpi);
        source.SetHeight(c.height);
        source.SetStyle(TFont::fsBold);
        TFont target;
        target.SetPixelsPerInch(c.toDpi);
        target.Assign(&source);
        EXPECT_EQ(target.Height(), c.assigned) << c.fromDpi << " -> " << c.toDpi;
        EXPECT_EQ(target.PixelsPerInch(), c.toDpi);
        EXPECT_EQ(target.Style(), TFont::fsBold);
    }
}

// Only the name, colour and style calls make real changes, so the count is three. Sets equal in
// any order count as unchanged, and setting Size or Height to its own value is not a change.
TEST(Font, OnChangeFiresOncePerRealChange) {
    TFont font;
    int changes = 0;
    font.SetOnChange([&](QObject* sender) {
        EXPECT_EQ(sender, &font);
        ++changes;
    });
    font.SetName("Courier");
    font.SetName("Courier");
    font.SetColor(clRed);
    font.SetColor(clRed);
    font.SetStyle(fsBold | fsItalic);
    font.SetStyle(fsItalic | fsBold);
    font.SetSize(font.Size());
    font.SetHeight(font.Height());
    EXPECT_EQ(changes, 3);

    TFont other;
    // This first Assign runs before the handler exists. The second copies identical values, so it
    // notifies nothing.
    other.Assign(&font);
    other.SetOnChange([&](QObject*) { ++changes; });
    other.Assign(&font);
    EXPECT_EQ(changes, 3);
    font.SetSize(font.Size() + 4);
    font.SetStyle(fsUnderline);
    // The count is reset because font's own handler also counted the two changes just made.
    changes = 0;
    other.Assign(&font); // several properties differ: one notification
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(other.Height(), font.Height());
    EXPECT_EQ(other.Style(), TFontStyles(fsUnderline));
    EXPECT_EQ(other.Color(), clRed);
    EXPECT_EQ(other.Name(), "Courier");
}

// ToQFont carries the style flags. FromQFont takes back the name, height and style, but leaves the
// colour as it was, since a QFont has no colour.
TEST(Font, QFontRoundTrip) {
    TFont font;
    font.SetName("Serif");
    font.SetHeight(-17);
    font.SetStyle(fsItalic | fsStrikeOut);
    const QFont qfont = font.ToQFont();
    EXPECT_TRUE(qfont.italic());
    EXPECT_TRUE(qfont.strikeOut());
    EXPECT_FALSE(qfont.bold());

    TFont copy;
    copy.SetColor(clGreen);
    copy.FromQFont(qfont);
    EXPECT_EQ(copy.Name(), "Serif");
    EXPECT_EQ(copy.Height(), -17);
    EXPECT_EQ(copy.Style(), font.Style());
    EXPECT_EQ(copy.Color(), clGreen);
}

// Style reads by name as a list of member names and also as an ordinal. Setting Size by name
// updates Height just as SetSize does.
TEST(Font, PublishedPropertiesWorkByName) {
    TFont font;
    font.SetStyle(fsBold | fsUnderline);
    EXPECT_EQ(GetSetProp(&font, "Style"), (QStringList{"fsBold", "fsUnderline"}));
    EXPECT_EQ(GetOrdProp(&font, "Style"), 0x05);
    SetPropValue(&font, "Size", 12);
    EXPECT_EQ(GetOrdProp(&font, "Height"), font.Height());
    EXPECT_EQ(font.Size(), 12);
}

// Setting a pen or brush to its default value, including a pen width of 0, must not notify.
TEST(PenAndBrush, OnChangeFiresOnlyForRealChanges) {
    TPen pen;
    TBrush brush;
    int changes = 0;
    pen.SetOnChange([&](QObject*) { ++changes; });
    brush.SetOnChange([&](QObject*) { ++changes; });
    pen.SetColor(clBlack); // the default
    pen.SetWidth(0);       // reads as 1, the default
    brush.SetColor(clWhite);
    EXPECT_EQ(changes, 0);
    pen.SetStyle(psDot);
    brush.SetStyle(bsClear);
    EXPECT_EQ(changes, 2);
    TPen other;
    other.SetWidth(3);
    // Assign copies width and style together, and notifies once. The pen's psDot is replaced by
    // the other pen's default psSolid.
    pen.Assign(&other);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(pen.Width(), 3);
    EXPECT_EQ(pen.Style(), psSolid);
}

// An empty bitmap's canvas has no device to draw on. Resizing keeps the old pixels at the top-left
// and fills the new area white.
TEST(Bitmap, CanvasPaintsIntoThePictureAndSizeKeepsContent) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_THROW(bitmap.Canvas()->FillRect(QRect(0, 0, 1, 1)), ECanvasError);
    bitmap.SetSize(10, 8);
    EXPECT_FALSE(bitmap.Empty());
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.Canvas()->FillRect(QRect(0, 0, 2, 2));
    EXPECT_EQ(bitmap.ToImage().pixel(1, 1), ColorToQColor(clBlue).rgb());

    bitmap.SetSize(20, 3);
    const QImage image = bitmap.ToImage();
    EXPECT_EQ(image.size(), QSize(20, 3));
    EXPECT_EQ(image.pixel(1, 1), ColorToQColor(clBlue).rgb());
    EXPECT_EQ(image.pixel(15, 2), 0xFFFFFFFF);

    // A negative or oversized request throws EConvertError and leaves the size as it was.
    EXPECT_THROW(bitmap.SetSize(-1, 5), EConvertError);
    EXPECT_THROW(bitmap.SetSize(100000, 100000), EConvertError);
    EXPECT_EQ(bitmap.Width(), 20);

    TBitmap copy;
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.ToImage(), bitmap.ToImage());
    bitmap.SetSize(0, 0);
    EXPECT_TRUE(bitmap.Empty());
}

// Saving and reloading must reproduce the pixels, whichever of the three names is used.
TEST(Bitmap, SaveAndLoadRoundTrip) {
    test::TempDir dir;
    TBitmap bitmap;
    bitmap.SetSize(7, 5);
    bitmap.Canvas()->Brush()->SetColor(RGBColor(10, 200, 30));
    bitmap.Canvas()->FillRect(QRect(2, 1, 3, 3));

    for (const QString name : {"picture", "picture.bmp", "picture.png"}) {
        const QString path = dir.filePath(name);
        bitmap.SaveToFile(path);
        TBitmap loaded;
        loaded.LoadFromFile(path);
        EXPECT_EQ(loaded.ToImage(), bitmap.ToImage()) << name.toStdString();
    }
    // No suffix means BMP.
    QFile file(dir.filePath("picture"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A BMP file begins with the bytes "BM".
    EXPECT_EQ(file.read(2), "BM");
}

// Each bad path must raise EStreamError naming the path and leave the picture unchanged. The cases
// are a missing file, unreadable content, an empty file and a directory.
TEST(Bitmap, FailedLoadKeepsThePictureAndNamesTheFile) {
    test::TempDir dir;
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(QRect(0, 0, 3, 3));
    const QImage before = bitmap.ToImage();

    const QString cases[] = {
        dir.filePath("missing.bmp"),
        dir.writeFile("garbage.bmp", QByteArray("BM this is not a picture at all")),
        dir.writeFile("empty.png", QByteArray()),
        dir.path(),
    };
    for (const QString& path : cases) {
        try {
            bitmap.LoadFromFile(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const EStreamError& error) {
            EXPECT_TRUE(error.Message().contains(path)) << error.what();
        }
        EXPECT_EQ(bitmap.ToImage(), before) << path.toStdString();
    }
    EXPECT_THROW(bitmap.SaveToFile(dir.filePath("no/such/folder/x.bmp")), EBitmapFileError);
}

} // namespace
