/*
 * Keeps the single TNuvApp in a function-local owner. NuvApp creates it lazily and FreeNuvApp
 * destroys it. Also implements the hold counter that ShowMessage raises around its modal box.
 */
#include "library/core/NuvApp.h"

#include "library/core/ApplicationEndWatch.h"
#include "platform/ui/ModalService.h"

#include <memory>

namespace nuv {

namespace {

std::unique_ptr<TNuvApp>& instance() {
    static std::unique_ptr<TNuvApp> app;
    return app;
}

} // namespace

TNuvApp::TNuvApp() = default;

TNuvApp::~TNuvApp() = default;

void TNuvApp::BeginHold() {
    ++holdCount_;
}

void TNuvApp::EndHold() {
    if (holdCount_ > 0) --holdCount_;
}

void TNuvApp::ShowMessage(const QString& msg) {
    BeginHold();
    // The guard lowers the count even when the box throws.
    struct Release {
        TNuvApp* app;
        ~Release() { app->EndHold(); }
    } release{this};
    Modal().ShowMessage(msg, QString());
}

TNuvApp* NuvApp() {
    auto& app = instance();
    if (!app) app = std::make_unique<TNuvApp>();
    return app.get();
}

void FreeNuvApp() {
    instance().reset();
}

} // namespace nuv
