/*
 * Defines TFieldReturn's constructor and destructor; neither does anything beyond the base.
 */
#include "library/core/EditData.h"

namespace nuv {

TFieldReturn::TFieldReturn(TComponentCore* owner) : TComponent(owner) {}

TFieldReturn::~TFieldReturn() = default;

} // namespace nuv
