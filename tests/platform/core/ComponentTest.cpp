#include "platform/core/Component.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace nuv;

TEST(Component, OwnerFreesOwned) {
    auto* owner = new TComponent;
    auto* child = new TComponent(owner);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(child->Owner(), owner);
    owner->Free();
}
