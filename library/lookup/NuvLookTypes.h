#pragma once

#include "platform/db/DBEvents.h"

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>

namespace nuv {

class TField;

// Published enumerations of the lookup unit live in one meta-object
// namespace so they read and stream by name.
namespace NuvLook {
Q_NAMESPACE

// How a lookup control behaves; read from the lookup field when a control
// is bound to one, else from the control's own Options. Each member is the
// bit of its ordinal, so the set fits 16 bits.
enum TNuvLookFieldOption {
    foAcceptTab = 0x0001,
    foAutoCodeName = 0x0002,
    foAutoDropDown = 0x0004,
    foAutoDropDownWidth = 0x0008,
    foEditWindow = 0x0010,
    foEditOnEnter = 0x0020,
    foKeyFieldEdit = 0x0040,
    foKeyFieldShow = 0x0080,
    foSearchMatchShow = 0x0100,
    foUpDownInClose = 0x0200,
    foGrayIfReadOnly = 0x0400,
    foResorting = 0x0800,
    foAutoResorting = 0x1000,
    foValueNotInLookup = 0x2000,
    foIsNullInFilter = 0x4000,
    foUserOption = 0x8000,
};
Q_ENUM_NS(TNuvLookFieldOption)
Q_DECLARE_FLAGS(TNuvLookFieldOptions, TNuvLookFieldOption)
Q_FLAG_NS(TNuvLookFieldOptions)

// How the drop-down list limits itself to the records matching the typed
// search text.
enum TNuvSearchLimitList : quint8 { slNone, slUseFilter, slUseFilterRange, slUseOnFilter };
Q_ENUM_NS(TNuvSearchLimitList)

} // namespace NuvLook
using namespace NuvLook;
Q_DECLARE_OPERATORS_FOR_FLAGS(TNuvLookFieldOptions)

// foAcceptTab, foAutoDropDown, foEditWindow, foKeyFieldEdit, foUpDownInClose
// and foResorting.
inline constexpr TNuvLookFieldOptions DefaultLookFieldOptions = TNuvLookFieldOptions::fromInt(2645);

// An additional filter condition for the lookup list (empty: none); Sender
// is the lookup control asking.
using TOnFieldFilterEvent = std::function<QString(QObject* Sender)>;
// Takes over the text typed in the edit window; Sender is the control's
// data field. (The same type as a field's OnSetText, so it is registered
// with the meta-type system already.)
using TOnFieldSetEditEvent = std::function<void(TField* Sender, const QString& Text)>;

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TOnFieldFilterEvent)
