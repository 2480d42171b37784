#include "library/grid/CellTextWriter.h"
#include "library/grid/GridTitleLines.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace nuv {
namespace {

// A canvas painting on an image, with a recorder, in a fixed font.
struct ImageCanvas {
    explicit ImageCanvas(QImage::Format format = QImage::Format_RGB32) : image(200, 60, format) {
        image.fill(Qt::white);
        canvas.Font()->SetName("DejaVu Sans");
        canvas.Font()->SetSize(8);
        canvas.SetRecorder(&recorder);
        canvas.BeginPaint(&image);
    }
    ~ImageCanvas() { canvas.EndPaint(); }
    int Width(const QString& text) { return canvas.TextWidth(text); }

    QImage image;
    TCanvas canvas;
    TCanvasRecorder recorder;
};

QStringList AllLines(TCanvas* canvas, const QString& caption, int width) {
    QStringList lines;
    int position = 1;
    QString line;
    for (int guard = 0; guard < 50; ++guard) {
        GetTitleLine(canvas, caption, width, position, line);
        if (line.isEmpty()) break;
        lines << line;
    }
    return lines;
}

TEST(GridTitleLines, BreaksAtWordsCutsLongWordsAndDropsBlanks) {
    ImageCanvas c;
    const int w0 = c.Width("0");
    const struct {
        QString caption;
        int width;
        QStringList lines;
    } cases[] = {
        // Room for "Date of" but not for "birth" after it.
        {"Date of birth", c.Width("Date of b") + 1, {"Date of", "birth"}},
        {"Date of birth", c.Width("Date of birth") + w0 + 1, {"Date of birth"}},
        // Trailing blanks are not drawn.
        {"Name   ", c.Width("Name   ") + w0 + 1, {"Name"}},
        // Too narrow for one "0": no line at all.
        {"Name", w0 - 1, {}},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(AllLines(&c.canvas, tc.caption, tc.width), tc.lines)
            << tc.caption.toStdString() << " at " << tc.width;

    // One long word has no space to fall back to: it is cut inside, and the
    // pieces give the word back.
    const QString word = "Passportnumber";
    const QStringList pieces = AllLines(&c.canvas, word, c.Width("Passp") + 1);
    ASSERT_GT(pieces.size(), 1);
    EXPECT_EQ(pieces.join(QString()), word);
    for (const QString& piece : pieces)
        EXPECT_LE(c.Width(piece), c.Width("Passp") + 1);
}

TEST(GridTitleLines, PositionMovesPastSpacesAndStaysAtTheEnd) {
    ImageCanvas c;
    int position = 1;
    QString line;
    GetTitleLine(&c.canvas, "Date   of birth", c.Width("Date o") + 1, position, line);
    EXPECT_EQ(line, "Date");
    EXPECT_EQ(position, 8); // past "Date" and its three spaces
    position = 16;
    GetTitleLine(&c.canvas, "Date   of birth", 100, position, line);
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(position, 16); // an exhausted caption leaves it
    position = 1;
    GetTitleLine(&c.canvas, "Date", c.Width("0") - 1, position, line);
    EXPECT_EQ(position, 5); // too narrow: used up at once

    const int wordWide = c.Width("three") + c.Width("0") + 1; // "one two" does not fit
    EXPECT_EQ(CountTitleLines(&c.canvas, "one two three", wordWide, 2), 2);
    EXPECT_EQ(CountTitleLines(&c.canvas, "one two three", wordWide, 5), 3);
    EXPECT_EQ(CountTitleLines(&c.canvas, "one", c.Width("0") - 1, 2), 1);
}

TEST(CellTextWriter, PlacesTextByAlignmentOnAPureColour) {
    ImageCanvas c;
    c.canvas.Brush()->SetColor(clInfoBk); // a system colour, shown exactly
    const QRect r(10, 5, 80, 18);
    const int w = c.Width("Text");
    const struct {
        TAlignment alignment;
        int x;
    } cases[] = {
        {taLeftJustify, 12}, {taRightJustify, 10 + 80 - w - 3}, {taCenter, 10 + 40 - w / 2}};
    for (const auto& tc : cases) {
        c.recorder.Clear();
        WriteCellText(&c.canvas, r, 2, 2, "Text", tc.alignment);
        ASSERT_EQ(c.recorder.Records().size(), 1);
        const TCanvasRecord& rec = c.recorder.Records().first();
        EXPECT_EQ(rec.operation, TCanvasOperation::TextRect);
        EXPECT_EQ(rec.rect, r);
        EXPECT_EQ(rec.points.value(0), QPoint(tc.x, 7)) << int(tc.alignment);
        EXPECT_EQ(rec.brushColor, clInfoBk);
    }
}

TEST(CellTextWriter, ComposesOnTheSharedBitmapWhereTheDeviceApproximates) {
    EXPECT_EQ(TCellTextBitmap::Bitmap(), nullptr);
    TCellTextBitmap::AddRef();
    TCellTextBitmap::AddRef();
    TBitmap* shared = TCellTextBitmap::Bitmap();
    ASSERT_NE(shared, nullptr);
    {
        // A 16-bit device cannot show 0x00030507 exactly.
        ImageCanvas c(QImage::Format_RGB16);
        c.canvas.Brush()->SetColor(TColor(0x00030507));
        ASSERT_FALSE(c.canvas.ShowsExactly(TColor(0x00030507)));
        EXPECT_TRUE(c.canvas.ShowsExactly(clWhite));
        c.canvas.Font()->SetColor(clWhite);
        const QRect r(10, 5, 80, 18);
        WriteCellText(&c.canvas, r, 2, 2, "Text", taLeftJustify);
        ASSERT_EQ(c.recorder.Records().size(), 1);
        EXPECT_EQ(c.recorder.Records().first().operation, TCanvasOperation::Draw);
        EXPECT_EQ(c.recorder.Records().first().rect, r);
        EXPECT_GE(shared->Width(), 80);
        EXPECT_GE(shared->Height(), 18);
        c.canvas.EndPaint();
        // The cell took the brush and white text, and nothing outside it changed.
        bool textSeen = false;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                textSeen |= QColor(c.image.pixel(x, y)).lightness() > 128;
        EXPECT_TRUE(textSeen);
        EXPECT_LT(QColor(c.image.pixel(r.right(), r.bottom())).lightness(), 40);
        EXPECT_EQ(QColor(c.image.pixel(r.right() + 1, r.top())), QColor(Qt::white));
        // Smaller cells reuse it; it only grows.
        c.canvas.BeginPaint(&c.image);
        WriteCellText(&c.canvas, QRect(0, 0, 20, 10), 2, 2, "x", taLeftJustify);
        EXPECT_EQ(TCellTextBitmap::Bitmap(), shared);
        EXPECT_GE(shared->Width(), 80);
    }
    TCellTextBitmap::Release();
    EXPECT_EQ(TCellTextBitmap::Bitmap(), shared);
    TCellTextBitmap::Release();
    EXPECT_EQ(TCellTextBitmap::Bitmap(), nullptr);
}

} // namespace
} // namespace nuv
