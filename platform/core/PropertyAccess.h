#pragma once

#include "platform/core/Exceptions.h"

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

// Published properties looked up by name through the Qt meta-object. Other
// code recognises datasets and controls by the names of the properties they
// publish, so every reader here returns a documented empty result for an
// absent property instead of raising.
namespace nuv {

// The property called name (case-sensitive, as published), or an invalid
// QMetaProperty.
QMetaProperty FindPublishedProp(const QObject* object, const QString& name);
bool IsPublishedProp(const QObject* object, const QString& name);
// True when the property exists and its type is T (or derives from it for
// object references).
template <typename T> bool IsPublishedPropOfType(const QObject* object, const QString& name);

// The value, or the null QVariant when absent.
QVariant GetPropValue(const QObject* object, const QString& name);
// Raises EPropertyError "Property %s does not exist" when absent and
// "Invalid property value" when the value does not convert; the property is
// then unchanged.
void SetPropValue(QObject* object, const QString& name, const QVariant& value);

// Text of a string property; "" when absent.
QString GetStrProp(const QObject* object, const QString& name);
// Integer, enumeration, set (bit mask) or boolean (0/1) property; 0 when absent.
qint64 GetOrdProp(const QObject* object, const QString& name);
bool GetBoolProp(const QObject* object, const QString& name);
// Object reference; nullptr when absent, unset or not of class T.
QObject* GetObjectProp(const QObject* object, const QString& name);
template <typename T> T* GetObjectProp(const QObject* object, const QString& name) {
    return qobject_cast<T*>(GetObjectProp(object, name));
}
// Assigns an object reference; raises like SetPropValue, and EPropertyError
// "Invalid property value" when value is not of the property's class.
void SetObjectProp(QObject* object, const QString& name, QObject* value);
// Names of the members of a set property, in declaration order; empty when absent.
QStringList GetSetProp(const QObject* object, const QString& name);

// Event property (a std::function type registered with the meta-type
// system); an empty handler when absent or of another event type.
template <typename E> E GetEventProp(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid() || p.metaType() != QMetaType::fromType<E>()) return E();
    return p.read(object).template value<E>();
}
// Assigns (or replaces, or with an empty handler clears) an event property;
// raises EPropertyError when absent or of another event type.
template <typename E> void SetEventProp(QObject* object, const QString& name, E handler) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid()) throw EPropertyError("Property %s does not exist", name);
    if (p.metaType() != QMetaType::fromType<E>() || !p.write(object, QVariant::fromValue(handler)))
        throw EPropertyError("Invalid property value");
}

template <typename T> bool IsPublishedPropOfType(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid()) return false;
    if (p.metaType() == QMetaType::fromType<T>()) return true;
    if constexpr (std::is_pointer_v<T>) {
        using Class = std::remove_pointer_t<T>;
        if constexpr (std::is_base_of_v<QObject, Class>) {
            const QMetaObject* mo = p.metaType().metaObject();
            return mo && mo->inherits(&Class::staticMetaObject);
        }
    }
    return false;
}

} // namespace nuv
