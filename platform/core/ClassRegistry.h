#pragma once

#include <QString>
#include <initializer_list>

struct QMetaObject;

namespace nuv {

class TComponentCore;

// The component classes a component tree can hold, found by class name:
// the name without namespace, compared without regard to case. A class is
// registered by its meta-object, which needs a Q_INVOKABLE constructor whose
// first parameter is the owner (TComponentCore*) and whose others are
// pointers (passed as null). Registration is explicit, from initialisation
// code, never from static constructors. GUI thread only.

// Registering a class again does nothing. Raises EFilerError when another
// class has the same name or the class has no such constructor; that class
// is then not registered.
void RegisterClass(const QMetaObject* metaObject);
void RegisterClasses(std::initializer_list<const QMetaObject*> metaObjects);

// The registered class with this name, or nullptr.
const QMetaObject* FindClass(const QString& className);

// A new component of the registered class className, owned by owner. Raises
// EReadError "Class %s not found" when no class of that name is registered.
TComponentCore* CreateComponent(const QString& className, TComponentCore* owner);

} // namespace nuv
