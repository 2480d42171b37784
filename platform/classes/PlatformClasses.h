#pragma once

namespace nuv {

// Registers the platform's component classes that a form or data module
// file can hold (fields, datasets, data sources, standard and data-aware
// controls), so that component trees can create them by class name. Called
// by the program's initialisation before a tree is read; calling it again
// does nothing.
void RegisterPlatformClasses();

} // namespace nuv
