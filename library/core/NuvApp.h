#pragma once

#include "platform/core/Events.h"
#include "platform/ui/Keys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace nuv {

class TApplication;
class TApplicationEndWatch;
class TDataModule;

// The library's application object, of which there is one (NuvApp()). Its
// hold counter keeps the automatic refresh of datasets on form activation
// away while a dialog of the library is open: a form that becomes active
// again when the dialog closes refreshes nothing.
class TNuvApp : public QObject {
    Q_OBJECT
public:
    TNuvApp();
    ~TNuvApp() override;

    // Above 0 while a dialog of the library is open.
    qint32 HoldCount() const { return holdCount_; }
    void BeginHold();
    // Lowers the count; at 0 it stays 0.
    void EndHold();
    // The library's one way of showing a message: a message box with an OK
    // button through the modal service, with the hold counter raised while
    // it is open. An error of the box reaches the caller after the count
    // was lowered again.
    void ShowMessage(const QString& msg);

    // The screen's active-form change: a form whose Tag is exactly 9 gets
    // its datasets refreshed, unless a dialog of the library holds.
    void ActiveFormChange(QObject* sender);
    // Posts or cancels the pending edits of every open dataset of the
    // default session's databases; every error is dropped.
    void CheckAllDataSets();
    // Put in place of a data module's OnDestroy: settles pending edits, then
    // runs the handler it replaced.
    void DataModuleDestroy(QObject* sender);
    // Settles pending edits when application starts going away, before it
    // frees its forms: only while the controls are there does a post get
    // the text typed into them. An error is reported through application,
    // that dataset's record is cancelled and the other datasets are still
    // settled.
    void SettleAtEndOf(TApplication* application);
    // For generated editors: Ctrl+Enter in a combo box opens or closes its
    // list; an Enter that is left moves to the next control.
    void EditorKeyDown(QObject* sender, quint16& key, TShiftState shift);

    // The destroy handler DataModuleDestroy replaced.
    TNotifyEvent SavedOnDestroy;
    // Puts DataModuleDestroy in place of module's OnDestroy, giving a module
    // taken over before its own handler back: only one is taken over, and a
    // second start-up must not save the library's own handler as the
    // module's.
    void TakeOverDestroy(TDataModule* module);

private:
    void SettleAllDataSets(bool report);

    qint32 holdCount_ = 0;
    QPointer<TDataModule> takenOver_;
    std::unique_ptr<TApplicationEndWatch> endWatch_;
};

// Takes over the screen's active-form change, opens the data modules'
// datasets whose Tag ends in 9 (when openDataSets), refreshes the datasets
// behind the main form, takes over the last data module's OnDestroy and
// settles pending edits at the end of the application object.
// Errors of single datasets are dropped.
void InitNuvApp(bool openDataSets);

// The application object, made on first use.
TNuvApp* NuvApp();
// Frees the application object (at the finalisation of NuvDB); the next
// NuvApp() makes a new one.
void FreeNuvApp();

} // namespace nuv
