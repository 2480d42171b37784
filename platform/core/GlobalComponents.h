#pragma once

#include <QList>
#include <QString>

namespace nuv {

class TComponentCore;

// Top-level components (forms and data modules) that references in other
// forms can name as "Owner.Name". A registered component must unregister
// before it is destroyed. GUI thread only.
void RegisterGlobalComponent(TComponentCore* component);
void UnregisterGlobalComponent(TComponentCore* component);
// The registered component with this name (case-insensitive), or nullptr.
TComponentCore* FindGlobalComponent(const QString& name);
// In registration order.
QList<TComponentCore*> GlobalComponents();

} // namespace nuv
