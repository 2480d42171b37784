#pragma once

#include <QMetaType>
#include <QObject>
#include <functional>

namespace nuv {

// Event handlers are plain callables so that any code can assign them; the
// meta-type registration lets them be read and assigned by property name.
using TNotifyEvent = std::function<void(QObject* Sender)>;

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TNotifyEvent)
