#pragma once

#include "platform/ui/Bitmap.h"

#include <QSize>
#include <memory>

namespace nuv::example {

// The introduction picture, drawn rather than shipped as a file.
std::unique_ptr<TBitmap> MakeIntroPicture(QSize size);

} // namespace nuv::example
