#include "tests/platform/dbui/LookupFormFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

TEST(LookupComboBox, Smoke) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    EXPECT_EQ(combo->Text(), "German");
    combo->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->Focused());
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_TRUE(combo->DataList()->PopupVisible());
    EXPECT_EQ(QApplication::activeWindow(), &f.form);
    EXPECT_TRUE(combo->Focused());
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(f.Lang(), 2);
    EXPECT_EQ(combo->Text(), "English");
}
