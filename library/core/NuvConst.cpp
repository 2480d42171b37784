/*
 * Defines the run-time settings; position mode 1 (bookmarks) is the default.
 */
#include "library/core/NuvConst.h"

namespace nuv {

quint8 KeepPositionMode = 1;
bool RefreshKeepsPosition = false;
TShiftState EditDataShiftState;

} // namespace nuv
