/*
 * Tests the spin edit and the spin button. The spin edit keeps its value within its limits, steps
 * by its increment on arrow keys, lets key handlers consume keys and reverts text that is not a
 * number. The spin button raises up and down clicks from the mouse and from keys, and hands the
 * focus to its focus control. Glyphs replace the drawn arrows on its buttons. SpinWindow gives
 * these tests a shown, active window; keys go to the spin edit's inner widget, which is the widget
 * that holds the focus.
 */
#include "platform/ui/Spin.h"

#include "platform/ui/Bitmap.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <limits>

using namespace nuv;

namespace {

// A shown, active window with a spin edit (focused), an edit after it and a
// spin button.
struct SpinWindow {
    // The widgets below have no parent when created; adding them to the layout makes the window
    // their owner.
    QWidget window;
    TSpinEdit* spin = new TSpinEdit;
    QLineEdit* next = new QLineEdit;
    TSpinButton* button = new TSpinButton;

    SpinWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(next);
        layout->addWidget(button);
        button->setFixedSize(20, 30);
        window.show();
        // The window is activated so that setFocus and key clicks reach the widgets as they would
        // in a real focused window.
        QApplication::setActiveWindow(&window);
        spin->setFocus();
        QCoreApplication::processEvents();
    }
    // Key clicks go to the inner spin widget and not to the wrapper, because the inner widget is
    // the one that receives keys.
    QWidget* keys() { return spin->SpinWidget(); }
};

} // namespace

// With both limits 0 there is no clamping, even down to the lowest int. Otherwise the value is
// clamped, so with 1..99, 0 becomes 1 and 150 becomes 99, and with -10..-5, 0 becomes -5. Text
// follows the clamped value.
TEST(SpinEdit, ValuesStayWithinTheLimitsUnlessBothAreZero) {
    struct Case {
        int min, max, set, expected;
    };
    constexpr int lowest = std::numeric_limits<int>::min();
    const Case cases[] = {
        {0, 0, -5000000, -5000000}, {0, 0, lowest, lowest}, {1, 99, 0, 1},
        {1, 99, 150, 99},           {1, 99, 50, 50},        {-10, -5, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TSpinEdit spin;
        spin.SetMinValue(c.min);
        spin.SetMaxValue(c.max);
        spin.SetValue(c.set);
        EXPECT_EQ(spin.Value(), c.expected);
        EXPECT_EQ(spin.Text(), QString::number(c.expected));
    }
    // Limits set in either order end up as set.
    TSpinEdit spin;
    // The minimum is set first, while the maximum is still 0; the limits still end up 100..200, so
    // 300 clamps to 200.
    spin.SetMinValue(100);
    spin.SetMaxValue(200);
    spin.SetValue(300);
    EXPECT_EQ(spin.Value(), 200);
    // An increment of 0 is refused with an exception.
    EXPECT_THROW(spin.SetIncrement(0), Exception);
}

TEST(SpinEdit, ArrowKeysAndButtonsStepByIncrement) {
    SpinWindow w;
    w.spin->SetMaxValue(12);
    w.spin->SetIncrement(5);
    w.spin->SetValue(0);
    QList<int> seen;
    for (auto key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(w.keys(), key);
        seen << w.spin->Value();
    }
    // With a maximum of 12 and an increment of 5, starting at 0: 5, then 10, then 15 clamped to
    // 12, then down to 7. The down step starts from the clamped value.
    EXPECT_EQ(seen, (QList<int>{5, 10, 12, 7}));

    // A key handler that takes the arrow keeps the value.
    w.spin->SetOnKeyDown([](QObject*, quint16& key, TShiftState) {
        // Setting key to 0 in OnKeyDown consumes the arrow before the spin widget steps.
        if (key == VK_UP) key = 0;
    });
    QTest::keyClick(w.keys(), Qt::Key_Up);
    EXPECT_EQ(w.spin->Value(), 7);

    // Without the editor, typing changes nothing; the arrows still step.
    w.spin->SetEditorEnabled(false);
    // With the editor disabled the typed "3" is ignored, but Down still steps 7 to 2.
    QTest::keyClicks(w.keys(), "3");
    EXPECT_EQ(w.spin->Text(), "7");
    QTest::keyClick(w.keys(), Qt::Key_Down);
    EXPECT_EQ(w.spin->Value(), 2);
}

TEST(SpinEdit, TextThatIsNoNumberRevertsWhenLeaving) {
    SpinWindow w;
    w.spin->SetValue(42);
    int changes = 0;
    w.spin->SetOnChange([&](QObject*) { ++changes; });

    // Ctrl+A selects all so the typed text replaces "42". 'x' is rejected and the lone '-' is kept
    // as an incomplete number.
    QTest::keyClick(w.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.keys(), "x-"); // letters are refused, a lone minus waits
    EXPECT_EQ(w.spin->Text(), "-");
    w.next->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.spin->Text(), "42");
    EXPECT_EQ(w.spin->Value(), 42);
    // OnChange fires once when the text becomes "-" and once when leaving the field restores "42".
    EXPECT_EQ(changes, 2); // to "-" and back

    // Text set by code is parsed into Value.
    w.spin->SetText("17");
    EXPECT_EQ(w.spin->Value(), 17);
}

// A click on either half moves the focus to the focus control before the click is reported. With
// no focus control and TabStop on, the button takes the focus itself, and arrow keys on it raise
// the same up and down clicks.
TEST(SpinButton, ClicksFocusTheFocusControlAndKeysClickToo) {
    SpinWindow w;
    QStringList clicks;
    w.button->SetOnUpClick([&](QObject*) { clicks << "up"; });
    w.button->SetOnDownClick([&](QObject*) { clicks << "down"; });
    w.next->setFocus();
    w.button->SetFocusControl(w.spin);

    QTest::mouseClick(w.button->UpButton(), Qt::LeftButton);
    EXPECT_TRUE(w.spin->SpinWidget()->hasFocus());
    QTest::mouseClick(w.button->DownButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, (QStringList{"up", "down"}));

    clicks.clear();
    w.button->SetFocusControl(nullptr);
    w.button->SetTabStop(true);
    QTest::mouseClick(w.button->DownButton(), Qt::LeftButton);
    EXPECT_TRUE(w.button->hasFocus());
    QTest::keyClick(w.button, Qt::Key_Up);
    EXPECT_EQ(clicks, (QStringList{"down", "up"}));

    // A freed focus control is forgotten.
    auto* other = new TSpinEdit(nullptr, &w.window);
    w.button->SetFocusControl(other);
    delete other;
    EXPECT_EQ(w.button->FocusControl(), nullptr);
}

TEST(SpinButton, GlyphsAreDrawnInsteadOfTheArrowsUntilCleared) {
    SpinWindow w;
    QToolButton* up = w.button->UpButton();
    QToolButton* down = w.button->DownButton();
    const QImage arrowUp = up->grab().toImage();
    const QImage arrowDown = down->grab().toImage();
    // Builds a 6×4 image of one colour, round-tripped through TBitmap.
    auto glyph = [](QColor colour) {
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(colour);
        TBitmap bitmap;
        bitmap.FromImage(image);
        return bitmap.ToImage();
    };
    TBitmap clear, red;
    clear.FromImage(glyph(Qt::transparent));
    red.FromImage(glyph(Qt::red));

    // A see-through glyph leaves the bare button: the arrow is gone.
    w.button->SetUpGlyph(&clear);
    // A transparent glyph draws nothing but still suppresses the arrow, so this image shows the
    // bare button.
    const QImage bare = up->grab().toImage();
    EXPECT_NE(bare, arrowUp);
    // A red one differs from the bare button in just its own pixels.
    w.button->SetUpGlyph(&red);
    const QImage shown = up->grab().toImage();
    ASSERT_EQ(shown.size(), bare.size());
    // Each pixel that differs from the bare button is counted as red or as anything else; only the
    // 6×4 = 24 glyph pixels may change.
    int redPixels = 0, otherChanges = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != bare.pixel(x, y))
                ++(QColor(shown.pixel(x, y)) == QColor(Qt::red) ? redPixels : otherChanges);
    EXPECT_EQ(redPixels, 6 * 4);
    EXPECT_EQ(otherChanges, 0);
    // Setting the up glyph leaves the down button's arrow untouched.
    EXPECT_EQ(down->grab().toImage(), arrowDown);

    // The control keeps its own copy; nullptr brings the arrow back.
    red.SetSize(1, 1);
    // The button keeps its own copy of the glyph, so shrinking red to 1×1 afterwards leaves the up
    // glyph 6 pixels wide.
    EXPECT_EQ(w.button->UpGlyph()->Width(), 6);
    w.button->SetDownGlyph(&red);
    EXPECT_NE(down->grab().toImage(), arrowDown);
    // Passing nullptr clears a glyph, and the grabs match the original arrows again.
    w.button->SetUpGlyph(nullptr);
    w.button->SetDownGlyph(nullptr);
    EXPECT_EQ(up->grab().toImage(), arrowUp);
    EXPECT_EQ(down->grab().toImage(), arrowDown);
}
