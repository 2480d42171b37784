/*
 * Keeps a process-wide list of top-level components and looks them up by name, case-insensitively,
 * in registration order.
 */
#include "platform/core/GlobalComponents.h"

#include "platform/core/Component.h"

namespace nuv {

namespace {

QList<TComponentCore*>& registry() {
    // A function-local static, so the list is built on first use.
    static QList<TComponentCore*> components;
    return components;
}

} // namespace

void RegisterGlobalComponent(TComponentCore* component) {
    // Null pointers and components already in the list are ignored, so registering twice adds one
    // entry.
    if (component && !registry().contains(component)) registry().append(component);
}

void UnregisterGlobalComponent(TComponentCore* component) {
    registry().removeAll(component);
}

TComponentCore* FindGlobalComponent(const QString& name) {
    if (name.isEmpty()) return nullptr;
    // Linear scan. When two components share a name, the one registered first wins.
    for (TComponentCore* c : registry())
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

QList<TComponentCore*> GlobalComponents() {
    return registry();
}

} // namespace nuv
