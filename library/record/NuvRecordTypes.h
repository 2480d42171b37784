#pragma once

#include <QFlags>
#include <QObject>

namespace nuv {

namespace NuvContr {
Q_NAMESPACE

// What a record form builds: data-aware editors or unbound plain ones, one
// field a row or label and editor pairs flowing in rows, visible fields
// only, and whether a resize lays the form out again.
enum TNuvRecordScrollBoxOption {
    rsDBControls = 0x01,
    rsOneColumn = 0x02,
    rsOnlyVisible = 0x04,
    rsResize = 0x08,
};
Q_ENUM_NS(TNuvRecordScrollBoxOption)
Q_DECLARE_FLAGS(TNuvRecordScrollBoxOptions, TNuvRecordScrollBoxOption)
Q_FLAG_NS(TNuvRecordScrollBoxOptions)

} // namespace NuvContr
using namespace NuvContr;
Q_DECLARE_OPERATORS_FOR_FLAGS(TNuvRecordScrollBoxOptions)

// rsDBControls, rsOneColumn and rsResize.
inline constexpr TNuvRecordScrollBoxOptions DefaultRecordScrollBoxOptions =
    TNuvRecordScrollBoxOptions::fromInt(11);

} // namespace nuv
