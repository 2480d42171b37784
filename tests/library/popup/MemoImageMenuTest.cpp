/*
 * Checks the shared popup menus the library gives a memo and an image bound to a person's note and
 * picture. The tests cover which of each menu's first items are enabled, judged by selection,
 * clipboard, focus, a read-only dataset, an empty or filled picture and the file-operations
 * switch. They also cover what Copy, Paste, Select All, Scale, Clear, Load and Save do to the
 * control, the clipboard and the field. File dialogs are answered in advance by a modal answerer.
 */
#include "library/Initialization.h"
#include "library/popup/NuvPopup.h"
#include "platform/db/BlobField.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/library/popup/PopupFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Encodes a filled RGB32 image as BMP bytes in memory. The same bytes serve as the stored picture
// and as a file to load.
QByteArray BmpBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A person with a note and a picture, shown in a memo and an image that
// carry the shared memo and image menus.
struct MemoImageTest : ::testing::Test {
    TForm form;
    ActionTable people;
    TDataSource source;
    TDBMemo* memo = new TDBMemo(&form, &form);
    TDBImage* image = new TDBImage(&form, &form);
    TPopupMenuNuvDBMemo* memoMenu = nullptr;
    TPopupMenuNuvDBImage* imageMenu = nullptr;

    void SetUp() override {
        // The shared menus exist only after InitializeNuvLibrary, so they are fetched after it.
        // TearDown finalizes the library again.
        InitializeNuvLibrary();
        memoMenu = DBMemoPopupMenu();
        imageMenu = DBImagePopupMenu();
        people.FieldDefs()->Add("Id", ftInteger);
        people.FieldDefs()->Add("Info", ftMemo);
        people.FieldDefs()->Add("Picture", ftGraphic);
        people.Open();
        // Record 1 has no picture; record 2 has a 4 by 3 red bitmap.
        people.AppendRecord({1, "Plays the violin", QVariant()});
        people.AppendRecord({2, "Paints", BmpBytes(QSize(4, 3), Qt::red)});
        people.First();
        source.SetDataSet(&people);
        memo->SetDataSource(&source);
        memo->SetDataField("Info");
        memo->SetPopupMenu(memoMenu);
        image->SetDataSource(&source);
        image->SetDataField("Picture");
        image->SetPopupMenu(imageMenu);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(memo);
        layout->addWidget(image);
        form.Show();
        // The clipboard is emptied so that Paste starts disabled.
        Clipboard().Clear();
    }
    void TearDown() override { FinalizeNuvLibrary(); }

    void Focus(TControl* control) {
        QApplication::setActiveWindow(&form);
        control->SetFocus();
        QCoreApplication::processEvents();
    }
    // The enabled own items after showing menu for control (focus restored).
    QStringList Enabled(TPopupMenu* menu, TControl* control, int ownItems) {
        // Showing the menu updates its items and moves the focus, so the focused widget is saved
        // here and restored after the menu is closed.
        QPointer<QWidget> focused = QApplication::focusWidget();
        menu->PopupFor(control, QPoint());
        menu->ShownMenu()->close();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&form);
        if (focused) focused->setFocus();
        QCoreApplication::processEvents();
        QStringList items;
        // Only the first ownItems items are read; any further items in the menu are ignored.
        for (int i = 0; i < ownItems; ++i)
            if (menu->Items()->Items(i)->Enabled()) items << menu->Items()->Items(i)->Caption();
        return items;
    }
    // Clicks the first item with that caption, or fails the test when no item has it.
    void Click(TPopupMenu* menu, const QString& caption) {
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Caption() == caption)
                return menu->Items()->Items(i)->Click();
        FAIL() << "no item " << qPrintable(caption);
    }
};

} // namespace

TEST_F(MemoImageTest, MemoItemsFollowSelectionClipboardAndFocus) {
    // The memo menu has 11 items, of which the first three are checked here.
    EXPECT_EQ(memoMenu->Items()->Count(), 11);
    Focus(memo);
    memo->SetSelStart(0);
    memo->SetSelLength(0);
    // With an empty selection and an empty clipboard, only Select All is enabled.
    EXPECT_EQ(Enabled(memoMenu, memo, 3), QStringList{"Select All"});
    memo->SetSelLength(1);
    Clipboard().SetAsText("cello");
    EXPECT_EQ(Enabled(memoMenu, memo, 3), QStringList({"Copy", "Paste", "Select All"}));

    Click(memoMenu, "Copy");
    // A one-character selection from position 0 of "Plays the violin" copies "P".
    EXPECT_EQ(Clipboard().AsText(), "P");
    Click(memoMenu, "Select All");
    EXPECT_EQ(memo->SelLength(), QString("Plays the violin").size());
    Clipboard().SetAsText("Sings");
    Click(memoMenu, "Paste");
    // Pasting over the full selection puts the dataset in edit and replaces the text.
    EXPECT_EQ(people.State(), dsEdit);
    EXPECT_EQ(memo->Text(), "Sings");
    people.Cancel();

    // A read-only dataset: no paste. Not focused: no select all.
    people.Close();
    people.SetReadOnly(true);
    people.Open();
    Focus(memo);
    EXPECT_EQ(Enabled(memoMenu, memo, 3), QStringList{"Select All"});
    Focus(image);
    EXPECT_EQ(Enabled(memoMenu, memo, 3), QStringList{});
}

TEST_F(MemoImageTest, ImageItemsFollowTheFieldAndFileOperations) {
    // The image menu has 19 items; the first six are checked, and item 2 is Scale.
    EXPECT_EQ(imageMenu->Items()->Count(), 19);
    Focus(image);
    struct Case {
        const char* what;
        int row;
        bool fileOperations;
        QStringList enabled;
    };
    const Case cases[] = {
        {"no picture", 1, true, {"Load from file", "Scale"}},
        {"a picture", 2, true, {"Load from file", "Save to file", "Scale", "Copy", "Clear"}},
        {"no files", 2, false, {"Scale", "Copy", "Clear"}},
    };
    for (const Case& c : cases) {
        // Row 1 (First) has no picture; row 2 (Last) has the red bitmap.
        if (c.row == 1)
            people.First();
        else
            people.Last();
        imageMenu->SetFileOperations(c.fileOperations);
        EXPECT_EQ(Enabled(imageMenu, image, 6), c.enabled) << c.what;
    }
    // Scale shows and flips Stretch.
    EXPECT_FALSE(imageMenu->Items()->Items(2)->Checked());
    Click(imageMenu, "Scale");
    // Showing the menu again is needed before Scale's checked mark is read.
    Enabled(imageMenu, image, 6);
    EXPECT_TRUE(imageMenu->Items()->Items(2)->Checked());
    EXPECT_TRUE(image->Stretch());
    // Copy, then paste enabled; clear empties the field in edit state.
    Click(imageMenu, "Copy");
    EXPECT_TRUE(Enabled(imageMenu, image, 6).contains("Paste"));
    Click(imageMenu, "Clear");
    EXPECT_EQ(people.State(), dsEdit);
    EXPECT_TRUE(people.FieldByName("Picture")->IsNull());
}

TEST_F(MemoImageTest, LoadingAndSavingPicturesGoThroughTheFileDialogs) {
    TempDir dir;
    const QString picture = dir.filePath("green.bmp");
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BmpBytes(QSize(5, 7), Qt::green));
    }
    Focus(image);
    ScopedModalAnswerer answerer;
    // Answers are used in order: the first load is cancelled, and the second picks the green file.
    answerer->ExpectOpenFile(""); // cancelled: nothing happens
    answerer->ExpectOpenFile(picture);
    Enabled(imageMenu, image, 6);
    Click(imageMenu, "Load from file");
    EXPECT_EQ(people.State(), dsBrowse);
    Click(imageMenu, "Load from file");
    EXPECT_EQ(people.State(), dsEdit); // stored only when posted
    QImage loaded;
    ASSERT_TRUE(
        loaded.loadFromData(static_cast<TBlobField*>(people.FieldByName("Picture"))->Bytes()));
    EXPECT_EQ(loaded.size(), QSize(5, 7));
    // The file dialog's filter is given as description, bar, pattern.
    EXPECT_EQ(answerer->AskedDialogs()[0].text, "Bitmaps (*.bmp)|*.bmp");

    people.Post();
    // The answer has no extension, and the saved file appears as copy.bmp.
    answerer->ExpectSaveFile(dir.filePath("copy"));
    Enabled(imageMenu, image, 6);
    Click(imageMenu, "Save to file");
    EXPECT_EQ(QImage(dir.filePath("copy.bmp")).size(), QSize(5, 7));
    // Every queued answer must have been used.
    EXPECT_TRUE(answerer->AllAnswered());
}
