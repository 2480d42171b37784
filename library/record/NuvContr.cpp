/*
 * Registers the record edit and the record form classes with the platform's class registry.
 */
#include "library/record/NuvContr.h"

#include "platform/core/ClassRegistry.h"

namespace nuv {

void InitializeNuvContr() {
    RegisterClasses({&TNuvDBEdit::staticMetaObject, &TNuvRecordScrollBox::staticMetaObject});
}

void FinalizeNuvContr() {}

} // namespace nuv
