/*
 * Keeps the program's one print engine and one settings object behind getters that create each on
 * first call; FinalizeNuvPrint deletes both and resets the pointers, so a getter called afterwards
 * creates fresh ones.
 */
#include "library/print/NuvPrint.h"

namespace nuv {

namespace {

TNuvPrinter*& SharedPrinter() {
    static TNuvPrinter* printer = nullptr;
    return printer;
}

TNuvPrintSet*& SharedPrintSet() {
    static TNuvPrintSet* settings = nullptr;
    return settings;
}

} // namespace

TNuvPrinter* GetNuvPrinter() {
    if (!SharedPrinter()) SharedPrinter() = new TNuvPrinter;
    return SharedPrinter();
}

TNuvPrintSet* GetNuvPrintSet() {
    if (!SharedPrintSet()) SharedPrintSet() = new TNuvPrintSet;
    return SharedPrintSet();
}

void InitializeNuvPrint() {}

void FinalizeNuvPrint() {
    delete SharedPrintSet();
    SharedPrintSet() = nullptr;
    delete SharedPrinter();
    SharedPrinter() = nullptr;
}

} // namespace nuv
