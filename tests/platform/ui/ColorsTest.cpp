/*
 * Checks colour values and system colours. A colour value keeps red in its low byte, green in the
 * middle byte and blue in the next byte up, converting both ways with QColor. System colours
 * resolve through the application's current QPalette, by role and colour group.
 */
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace nuv;

TEST(Colors, ValuesAreBlueGreenRed) {
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(ColorToQColor(10930928), QColor(0xF0, 0xCA, 0xA6)); // $00A6CAF0
    // QColor(0x12, 0x34, 0x56) packs as 0x563412: red 0x12 ends up in the lowest byte.
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(RGBColor(1, 2, 3), 0x030201);
}

TEST(Colors, SystemColorsComeFromThePalette) {
    QPalette palette = QApplication::palette();
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_FALSE(IsSystemColor(clWhite));
    EXPECT_EQ(ColorToQColor(clWindow), palette.color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clBtnFace), palette.color(QPalette::Button));
    EXPECT_EQ(ColorToQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ColorToQColor(clHighlightText),
              palette.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_EQ(ColorToQColor(clGrayText), palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(ColorToQColor(clInfoBk), palette.color(QPalette::ToolTipBase));
    EXPECT_EQ(ColorToQColor(clBtnShadow), palette.color(QPalette::Dark));
    // No palette role is asserted for this colour; it only has to resolve to a valid QColor.
    EXPECT_TRUE(ColorToQColor(clInactiveCaption).isValid());
}
