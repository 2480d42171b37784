#pragma once

namespace nuv {

// The width of a vertical scroll bar in the application's style: also that
// of its arrow buttons and of a drop-down button of the classic size.
int VerticalScrollBarWidth();

} // namespace nuv
