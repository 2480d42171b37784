#pragma once

// Starts and stops the library's units explicitly, in the order they depend
// on each other, instead of relying on the order of static constructors.
// Call InitializeNuvLibrary once before the library is used (after the
// application object exists) and FinalizeNuvLibrary before the application
// object and the default session go away.
namespace nuv {

void InitializeNuvLibrary();
// Finalises the units in reverse order.
void FinalizeNuvLibrary();

} // namespace nuv
