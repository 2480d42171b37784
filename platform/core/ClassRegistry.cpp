/*
 * Keeps a table from lowercased short class names to meta-objects, and builds components from it.
 * RegisterClass checks a class and adds it, and FindClass looks a name up. CreateComponent looks
 * the name up and constructs through the owner-first invokable constructor, with null for every
 * further pointer. It then checks that the result is a component.
 */
#include "platform/core/ClassRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <algorithm>
#include <array>

namespace nuv {

namespace {

// Drops everything up to the last colon, so "nuv::TLabel" gives "TLabel".
QString shortName(const QMetaObject* metaObject) {
    const QString name = QString::fromLatin1(metaObject->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

// Lowercasing makes "TLabel" and "tlabel" the same entry.
QString key(const QString& className) {
    return className.toLower();
}

// Constructed on first use, so registering never depends on the order of
// static constructors.
QHash<QString, const QMetaObject*>& registry() {
    static QHash<QString, const QMetaObject*> classes;
    return classes;
}

constexpr int kMaxArguments = 10;

// The index of a constructor taking the owner first and only pointers after
// it, or -1.
int ownerConstructor(const QMetaObject* metaObject) {
    for (int c = 0; c < metaObject->constructorCount(); ++c) {
        const QList<QByteArray> types = metaObject->constructor(c).parameterTypes();
        // Constructors with no parameters, or with more than kMaxArguments, are skipped, because
        // newInstance below takes at most ten arguments.
        if (types.isEmpty() || types.size() > kMaxArguments) continue;
        if (types[0] != "TComponentCore*" && types[0] != "nuv::TComponentCore*") continue;
        if (std::all_of(types.begin(), types.end(),
                        [](const QByteArray& t) { return t.endsWith('*'); }))
            return c;
    }
    return -1;
}

QObject* construct(const QMetaObject* metaObject, TComponentCore* owner) {
    const QList<QByteArray> types =
        metaObject->constructor(ownerConstructor(metaObject)).parameterTypes();
    // Each extra parameter points at its own null slot; args beyond the parameter count stay
    // empty.
    std::array<void*, kMaxArguments> nulls{};
    std::array<QGenericArgument, kMaxArguments> args{};
    args[0] = QGenericArgument(types[0].constData(), &owner);
    for (qsizetype i = 1; i < types.size(); ++i)
        args[i] = QGenericArgument(types[i].constData(), &nulls[i]);
    return metaObject->newInstance(args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                   args[7], args[8], args[9]);
}

} // namespace

void RegisterClass(const QMetaObject* metaObject) {
    const QString name = shortName(metaObject);
    const QMetaObject* known = registry().value(key(name));
    // Registering the same meta-object again returns before the constructor check is made.
    if (known == metaObject) return;
    if (known) throw EFilerError(SDuplicateClass, name);
    if (ownerConstructor(metaObject) < 0) throw EFilerError(SNoOwnerConstructor, name);
    registry().insert(key(name), metaObject);
}

void RegisterClasses(std::initializer_list<const QMetaObject*> metaObjects) {
    for (const QMetaObject* metaObject : metaObjects)
        RegisterClass(metaObject);
}

const QMetaObject* FindClass(const QString& className) {
    return registry().value(key(className));
}

TComponentCore* CreateComponent(const QString& className, TComponentCore* owner) {
    const QMetaObject* metaObject = FindClass(className);
    if (!metaObject) throw EReadError(SClassNotFound, className);
    QObject* object = construct(metaObject, owner);
    TComponentCore* component = ComponentOf(object);
    // An object that is not a component is deleted before EFilerError is raised.
    if (!component) {
        delete object;
        throw EFilerError(SNotAComponent, className);
    }
    return component;
}

} // namespace nuv
