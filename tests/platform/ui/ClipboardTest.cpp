/*
 * Exercises the shared clipboard. Text round-trips with CR-LF line breaks intact, and a bitmap
 * placed on it reads back with the same width and pixels. When only text is present, GetBitmap
 * returns false and leaves the target bitmap untouched.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace nuv;

TEST(Clipboard, TextAndPicturesRoundTrip) {
    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasText());
    Clipboard().SetAsText("Anna\r\nBert");
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_EQ(Clipboard().AsText(), "Anna\r\nBert");

    TBitmap picture;
    picture.SetSize(4, 3);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(QRect(0, 0, 4, 3));
    Clipboard().SetBitmap(picture);
    EXPECT_TRUE(Clipboard().HasBitmap());
    TBitmap pasted;
    ASSERT_TRUE(Clipboard().GetBitmap(pasted));
    EXPECT_EQ(pasted.Width(), 4);
    EXPECT_EQ(pasted.ToImage().pixelColor(2, 1), QColor(Qt::red));

    Clipboard().SetAsText("text only");
    TBitmap kept;
    kept.SetSize(2, 2);
    // The text put on the clipboard replaced the picture, so there is no bitmap to read.
    EXPECT_FALSE(Clipboard().GetBitmap(kept));
    EXPECT_EQ(kept.Width(), 2);
}
