// The automation part of the library's application object: opening the
// datasets of data modules at start-up, refreshing the datasets behind a
// form when it becomes active, settling pending edits at exit.
#include "library/core/ApplicationEndWatch.h"
#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvUtils.h"
#include "library/data/FormRefresh.h"
#include "platform/db/DataSet.h"
#include "platform/engine/Database.h"
#include "platform/engine/Session.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

namespace nuv {

namespace {

// A form whose Tag equals this value has its data refreshed whenever it becomes the active form.
constexpr qint32 kRefreshingForm = 9;

void OpenMarkedDataSets(TDataModule* module) {
    for (int i = 0; i < module->ComponentCount(); ++i) {
        auto* dataSet = qobject_cast<TDataSet*>(module->Components(i)->AsObject());
        // Only datasets whose Tag ends in the decimal digit 9 are opened, such as 9, 19 or 109. A
        // negative Tag such as -9 gives -9 under C++ %, so it is not matched.
        if (!dataSet || dataSet->Tag() % 10 != 9) continue;
        try {
            dataSet->Open();
        } catch (...) {
            // Start-up goes on; the dataset stays closed.
        }
    }
}

} // namespace

void TNuvApp::ActiveFormChange(QObject*) {
    TForm* form = Screen()->ActiveForm();
    // The refresh is skipped while holdCount_ is non-zero.
    if (form && form->Tag() == kRefreshingForm && holdCount_ == 0) RefreshDataOnForm(form, false);
}

void TNuvApp::CheckAllDataSets() {
    SettleAllDataSets(false);
}

// CheckBrowseMode runs on every active dataset of every database in the session. With report
// false, errors are swallowed. With report true, each error is shown and that dataset's edit is
// cancelled. The outer catch also swallows errors from listing the databases.
void TNuvApp::SettleAllDataSets(bool report) {
    try {
        const QList<TDatabase*> databases = Session()->Databases();
        for (TDatabase* database : databases) {
            const QList<TDataSet*> dataSets = database->DataSets();
            for (TDataSet* dataSet : dataSets) {
                try {
                    if (dataSet->Active()) dataSet->CheckBrowseMode();
                } catch (const std::exception& error) {
                    // The program ends anyway; the other datasets still get posted.
                    if (report) {
                        ReportException(dataSet, error);
                        // Told that the record was refused, the user must not
                        // find it stored without the refused part.
                        try {
                            dataSet->Cancel();
                        } catch (...) {
                        }
                    }
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
}

// The watch is created only once and re-pointed on later calls. Its callback captures this, and
// endWatch_ is owned by this object.
void TNuvApp::SettleAtEndOf(TApplication* application) {
    if (!endWatch_) {
        endWatch_ = std::make_unique<TApplicationEndWatch>();
        endWatch_->OnEnd = [this] { SettleAllDataSets(true); };
    }
    endWatch_->Watch(application);
}

// Pending edits are settled before the module's own saved handler runs.
void TNuvApp::DataModuleDestroy(QObject* sender) {
    CheckAllDataSets();
    if (SavedOnDestroy) SavedOnDestroy(sender);
}

void TNuvApp::EditorKeyDown(QObject* sender, quint16& key, TShiftState shift) {
    auto* combo = qobject_cast<TCustomComboBox*>(sender);
    // Ctrl+Enter on a combo box toggles its list, and key is zeroed so that EnterToTab receives 0
    // instead of Enter.
    if (combo && key == VK_RETURN && shift == TShiftState(ssCtrl)) {
        combo->SetDroppedDown(!combo->DroppedDown());
        key = 0;
    }
    EnterToTab(sender, key);
}

// Only one data module is taken over at a time, and the earlier one gets its saved handler back.
// The early return matters: taking over the same module twice would save this lambda as
// SavedOnDestroy, and DataModuleDestroy would then call itself without end.
void TNuvApp::TakeOverDestroy(TDataModule* module) {
    if (module == takenOver_) return;
    if (takenOver_) takenOver_->SetOnDestroy(SavedOnDestroy);
    takenOver_ = module;
    SavedOnDestroy = module->OnDestroy();
    module->SetOnDestroy([](QObject* sender) { NuvApp()->DataModuleDestroy(sender); });
}

// Active-form refreshing is hooked first, then marked datasets are opened when asked. When an
// application object exists, end-of-run settling is set up and the main form refreshed. The last
// data module in the screen's list has its destroy handler taken over.
void InitNuvApp(bool openDataSets) {
    TScreen* screen = Screen();
    if (screen) {
        screen->OnActiveFormChange = [](QObject* sender) { NuvApp()->ActiveFormChange(sender); };
        if (openDataSets)
            for (int i = 0; i < screen->DataModuleCount(); ++i)
                OpenMarkedDataSets(screen->DataModules(i));
    } else {
        NuvApp()->ShowMessage(SScreenNotInitialized);
    }
    if (TApplication* application = ExistingApplication()) {
        NuvApp()->SettleAtEndOf(application);
        if (TForm* main = application->MainForm()) RefreshDataOnForm(main, false);
        if (screen && screen->DataModuleCount() > 0) {
            NuvApp()->TakeOverDestroy(screen->DataModules(screen->DataModuleCount() - 1));
        }
    }
}

} // namespace nuv
