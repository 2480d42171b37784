#include "library/grid/NuvGrid.h"

#include "platform/core/ClassRegistry.h"

namespace nuv {

void InitializeNuvGrid() {
    RegisterClasses({&TNuvDbGrid::staticMetaObject});
}

} // namespace nuv
