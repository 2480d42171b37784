/*
 * Tests for the data-bound image control: how it shows a blob field's picture, its frame,
 * clipboard paste and cut, and loading from and saving to files. Each test builds a DBForm, binds
 * a TDBImage to the Image field, and checks pixels of the grabbed widget together with the field's
 * bytes and the table's state. The first record holds a small red picture, and Next moves to a
 * record without one.
 */
#include "platform/dbui/DBImage.h"

#include "DBFormFixture.h"
#include "platform/db/BlobField.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Picture.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The field's bytes are decoded by Qt, which yields a null image when they are not a picture.
QImage ImageOf(TField* field) {
    return QImage::fromData(static_cast<TBlobField*>(field)->Bytes());
}

// Renders the whole control and reads one pixel in the control's own coordinates.
QColor ShownAt(TDBImage* image, QPoint p) {
    return image->grab().toImage().pixelColor(p);
}

} // namespace

TEST(DBImage, ShowsTheFieldPictureCenteredOrStretchedAndNothingForNull) {
    DBForm f;
    auto* image = f.Bound<TDBImage>("Image", {10, 10, 40, 40});
    EXPECT_EQ(image->Picture()->Width(), 4);
    EXPECT_TRUE(image->Center());
    // The picture is 4 pixels wide and centred, so the centre is red but (8,8) is not; stretching
    // makes the picture fill (8,8) too.
    EXPECT_EQ(ShownAt(image, {20, 20}), QColor(Qt::red));
    EXPECT_NE(ShownAt(image, {8, 8}), QColor(Qt::red));
    image->SetStretch(true);
    EXPECT_EQ(ShownAt(image, {8, 8}), QColor(Qt::red));
    image->SetQuickDraw(false);
    // Turning QuickDraw off must keep the stretched result.
    EXPECT_EQ(ShownAt(image, {8, 8}), QColor(Qt::red));

    f.table.Next();
    EXPECT_TRUE(image->Picture()->Empty());
    EXPECT_NE(ShownAt(image, {20, 20}), QColor(Qt::red));

    // Bytes that are no picture show nothing rather than fail.
    f.table.Edit();
    // Invalid bytes written while editing leave an empty picture and raise no exception.
    static_cast<TBlobField*>(f.Field("Image"))->SetBytes("not a picture");
    EXPECT_TRUE(image->Picture()->Empty());
}

TEST(DBImage, TheFrameIsSeenOnAllFourSides) {
    DBForm f;
    auto* image = f.Bound<TDBImage>("Image", {10, 10, 40, 40});
    f.table.Next(); // no picture: the inside shows the control's colour
    const QImage shot = image->grab().toImage();
    const QColor inside = shot.pixelColor(3, 3);
    const struct {
        const char* side;
        QPoint at;
    } edges[] = {{"left", {0, 20}}, {"top", {20, 0}}, {"right", {39, 20}}, {"bottom", {20, 39}}};
    for (const auto& edge : edges) {
        // Each edge pixel differs from the inside and matches the left edge's colour.
        EXPECT_NE(shot.pixelColor(edge.at), inside) << edge.side;
        EXPECT_EQ(shot.pixelColor(edge.at), shot.pixelColor(0, 20)) << edge.side;
    }
    // Border style 0 removes the frame, so the right edge then shows the inside colour.
    image->SetBorderStyle(0);
    EXPECT_EQ(image->grab().toImage().pixelColor(39, 20), inside);
}

TEST(DBImage, PasteAndCutEditTheFieldAtOnceUnlessItCannotBeModified) {
    DBForm f;
    auto* image = f.Bound<TDBImage>("Image", {10, 10, 40, 40});
    TBitmap green;
    QImage pixels(3, 3, QImage::Format_RGB32);
    pixels.fill(Qt::green);
    green.FromImage(pixels);
    // The clipboard now holds a 3 by 3 green bitmap for the paste.
    Clipboard().SetBitmap(green);
    image->SetFocus();
    f.table.Next(); // null picture

    f.Field("Image")->SetReadOnly(true);
    // On a read-only field Ctrl+V changes nothing, and the table stays browsing.
    QTest::keyClick(image, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.table.State(), dsBrowse);
    EXPECT_TRUE(image->Picture()->Empty());
    f.Field("Image")->SetReadOnly(false);

    QTest::keyClick(image, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(image->Picture()->Width(), 3);
    // Pasting puts the table into edit and stores the picture as BMP bytes, which begin with "BM".
    EXPECT_TRUE(static_cast<TBlobField*>(f.Field("Image"))->Bytes().startsWith("BM"));
    EXPECT_EQ(ImageOf(f.Field("Image")).pixelColor(1, 1), QColor(Qt::green));
    f.table.Post();
    EXPECT_EQ(ImageOf(f.Field("Image")).size(), QSize(3, 3));

    // The clipboard is cleared, so finding a bitmap on it afterwards proves the cut put it there.
    Clipboard().Clear();
    QTest::keyClick(image, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_TRUE(f.Field("Image")->IsNull());
    EXPECT_TRUE(image->Picture()->Empty());
    TBitmap cut;
    ASSERT_TRUE(Clipboard().GetBitmap(cut));
    EXPECT_EQ(cut.Width(), 3);
}

TEST(DBImage, LoadsTheFieldFromAFileAndSavesThePicture) {
    DBForm f;
    TempDir dir;
    auto* image = f.Bound<TDBImage>("Image", {10, 10, 40, 40});
    f.table.Next();
    const QByteArray png = PictureBytes(5, 2, Qt::blue);
    const QString picture = dir.writeFile("blue.png", png);

    // With no picture saving fails, and loading text or a missing file fails; none of these starts
    // editing.
    EXPECT_THROW(image->SaveToFile(dir.filePath("none.bmp")), EBitmapFileError);
    EXPECT_THROW(image->LoadFromFile(dir.writeFile("text.png", "no picture")), EBitmapFileError);
    EXPECT_THROW(image->LoadFromFile(dir.filePath("missing.png")), EBitmapFileError);
    EXPECT_EQ(f.table.State(), dsBrowse);

    // Loading stores the file's bytes unchanged and puts the table into edit.
    image->LoadFromFile(picture);
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(static_cast<TBlobField*>(f.Field("Image"))->Bytes(), png); // as in the file
    EXPECT_EQ(image->Picture()->Width(), 5);

    // A name without an extension gets BMP bytes, while a name ending in .png gives a file QImage
    // reads back with the blue picture.
    image->SaveToFile(dir.filePath("saved"));
    QFile saved(dir.filePath("saved"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("BM"));
    image->SaveToFile(dir.filePath("saved.png"));
    EXPECT_EQ(QImage(dir.filePath("saved.png")).pixelColor(4, 1), QColor(Qt::blue));

    // Cancel drops the loaded picture; on a read-only field loading raises a database error and
    // the field stays null.
    f.table.Cancel();
    f.Field("Image")->SetReadOnly(true);
    EXPECT_THROW(image->LoadFromFile(picture), EDatabaseError);
    EXPECT_TRUE(f.Field("Image")->IsNull());
}
