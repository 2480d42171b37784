#include "LookupComboFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using LookupCombo = LookupComboForm;

TEST_P(LookupCombo, Smoke) {
    EXPECT_TRUE(combo->ListActive());
    EXPECT_EQ(combo->ListFields().size(), 2);
    EXPECT_EQ(combo->KeyValue(), QVariant(1));
    Type("e");
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(List()->SearchText(), "e");
    EXPECT_EQ(List()->KeyValue().toInt(), 2);
    Type(Qt::Key_Return);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), 2);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, LookupCombo, ::testing::Values(Backend::Memory, Backend::SQLite),
                         BackendName);
