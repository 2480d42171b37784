/*
 * Tests the TNuvApp singleton's hold count, using a modal service swapped in for each test that
 * records the hold count and text of each message and can be made to throw. TearDown restores the
 * previous service and finalises NuvDB, which frees the singleton so each test starts at zero
 * holds.
 */
#include "library/core/NuvApp.h"

#include "library/core/NuvDB.h"
#include "platform/ui/ModalService.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace nuv;

namespace {

// A message box that notes the hold count it is shown with and may fail.
class HoldWatchingBox : public TModalService {
public:
    QList<int> seen;
    QStringList texts;
    bool fail = false;
    void ShowMessage(const QString& text, const QString&) override {
        seen << NuvApp()->HoldCount();
        texts << text;
        if (fail) throw std::runtime_error("no box");
    }
};

class NuvAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<HoldWatchingBox>();
        box = owned.get();
        previous = SetModalService(std::move(owned));
    }
    void TearDown() override {
        SetModalService(std::move(previous));
        FinalizeNuvDB();
    }
    // Points at the service handed to SetModalService, which keeps ownership until TearDown puts
    // previous back.
    HoldWatchingBox* box = nullptr;
    std::unique_ptr<TModalService> previous;
};

} // namespace

TEST_F(NuvAppTest, HoldsNestAndNeverGoBelowZero) {
    TNuvApp* app = NuvApp();
    EXPECT_EQ(NuvApp(), app);
    // An EndHold at zero is ignored rather than going negative.
    app->EndHold();
    EXPECT_EQ(app->HoldCount(), 0);
    app->BeginHold();
    app->BeginHold();
    EXPECT_EQ(app->HoldCount(), 2);
    app->EndHold();
    app->EndHold();
    app->EndHold();
    EXPECT_EQ(app->HoldCount(), 0);

    // Finalising NuvDB frees the object; the next use starts afresh.
    app->BeginHold();
    FinalizeNuvDB();
    EXPECT_EQ(NuvApp()->HoldCount(), 0);
}

TEST_F(NuvAppTest, AMessageHoldsWhileItIsShownAlsoWhenTheBoxFails) {
    NuvApp()->ShowMessage("Hello");
    NuvApp()->BeginHold(); // another dialog of the library is open
    NuvApp()->ShowMessage("Nested");
    // Each message raises the hold by one while shown: 0 becomes 1, and the open hold 1 becomes 2;
    // afterwards the count is back to 1.
    EXPECT_EQ(box->seen, (QList<int>{1, 2}));
    EXPECT_EQ(box->texts, (QStringList{"Hello", "Nested"}));
    EXPECT_EQ(NuvApp()->HoldCount(), 1);

    box->fail = true;
    EXPECT_THROW(NuvApp()->ShowMessage("Broken"), std::runtime_error);
    // The hold is released even when the box throws.
    EXPECT_EQ(NuvApp()->HoldCount(), 1);
}
