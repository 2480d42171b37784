#pragma once

#include "library/core/SetFontEvent.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Colors.h"

#include <QFlags>
#include <QObject>
#include <functional>

namespace nuv {

class TField;

// Asked for the background of a data cell: aColor comes in as the column's
// colour and goes out as the colour to paint with.
using TSetColorEvent = std::function<void(QObject* Sender, TField* Field, TColor& aColor)>;
// Raised each time the grid's text editor is prepared for a cell (the
// signature of a data source's change event, whose meta type it shares).
using TSetLayoutEvent = TDataChangeEvent;

namespace NuvGrid {
Q_NAMESPACE

// What keys and the grid's menu may do besides the platform's options.
enum TNuvGridOption2 {
    dgInsert = 0x01,
    dgDelete = 0x02,
    dgVisibility = 0x04,
    dgOneRecord = 0x08,
    dgUser = 0x10,
};
Q_ENUM_NS(TNuvGridOption2)
Q_DECLARE_FLAGS(TNuvGridOptions2, TNuvGridOption2)
Q_FLAG_NS(TNuvGridOptions2)

// Which editor the selected column is edited with.
enum TNuvEditorKind { ekLookup, ekList, ekPlain };
Q_ENUM_NS(TNuvEditorKind)

} // namespace NuvGrid
using namespace NuvGrid;
Q_DECLARE_OPERATORS_FOR_FLAGS(TNuvGridOptions2)

// dgInsert, dgDelete, dgVisibility and dgOneRecord.
inline constexpr TNuvGridOptions2 DefaultGridOptions2 = TNuvGridOptions2::fromInt(15);

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TSetColorEvent)
