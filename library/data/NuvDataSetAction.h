#pragma once

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <functional>

namespace nuv {

class TDataSet;

// Published enumerations of the library's datasets live in one meta-object
// namespace so they read and stream by name.
namespace NuvData {
Q_NAMESPACE

// The record operations the popup menus may offer for a dataset. Each
// member is the bit of its ordinal, so a set of them fits 16 bits.
enum TNuvDataSetAction {
    daNav = 0x001,
    daEdit = 0x002,
    daInsert = 0x004,
    daDelete = 0x008,
    daRefresh = 0x010,
    daClone = 0x020,
    daPrint = 0x040,
    daPrintRecord = 0x080,
    daUserAction1 = 0x100,
    daUserAction2 = 0x200,
    daUserAction3 = 0x400,
};
Q_ENUM_NS(TNuvDataSetAction)
Q_DECLARE_FLAGS(TNuvDataSetActions, TNuvDataSetAction)
Q_FLAG_NS(TNuvDataSetActions)

} // namespace NuvData
using namespace NuvData;
Q_DECLARE_OPERATORS_FOR_FLAGS(TNuvDataSetActions)

// daNav to daPrintRecord; the user actions are off.
inline constexpr TNuvDataSetActions DefaultDataSetActions = TNuvDataSetActions::fromInt(0xFF);

// The dataset's published "Actions": a set of this type or any integer
// property (its two low bytes). DefaultDataSetActions (255) when the
// dataset publishes no "Actions" of such a type.
TNuvDataSetActions GetDataSetActions(const QObject* dataSet);

// Asked before the menus insert (daInsert) or delete (daDelete); setting
// ActionNeed to false stops the action.
using TOnDataSetActionEvent = std::function<void(QObject* Sender, TDataSet* aDataSet,
                                                 TNuvDataSetAction aAction, bool& ActionNeed)>;

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TOnDataSetActionEvent)
