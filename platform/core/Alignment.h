#pragma once

#include <QObject>

namespace nuv {

// Horizontal alignment of a text, shared by fields and controls.
namespace Classes {
Q_NAMESPACE
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)
} // namespace Classes
using namespace Classes;

} // namespace nuv
