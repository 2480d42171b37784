/*
 * Keeps one print dialog, made on the first GetDialPrint call. FinalizeDiPrint deletes it and
 * clears the pointer, so a later call makes a new one.
 */
#include "library/print/DiPrint.h"

namespace nuv {

namespace {
TDialPrint*& SharedDialog() {
    static TDialPrint* dialog = nullptr;
    return dialog;
}
} // namespace

TDialPrint* GetDialPrint() {
    if (!SharedDialog()) SharedDialog() = new TDialPrint;
    return SharedDialog();
}

void InitializeDiPrint() {}

void FinalizeDiPrint() {
    delete SharedDialog();
    SharedDialog() = nullptr;
}

} // namespace nuv
