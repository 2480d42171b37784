/*
 * Reads and writes QObject properties by name through the meta-object system. Every accessor first
 * resolves the name with FindPublishedProp. Readers return an empty value when the property is
 * missing or of another kind. Writers throw EPropertyError instead. Ordinal, boolean and set reads
 * share GetOrdProp, so they all see a property as one integer.
 */
#include "platform/core/PropertyAccess.h"

#include "platform/core/Consts.h"

#include <QMetaEnum>

namespace nuv {

namespace {

bool isObjectPointer(const QMetaProperty& p) {
    return p.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

} // namespace

QMetaProperty FindPublishedProp(const QObject* object, const QString& name) {
    if (!object || name.isEmpty()) return {};
    const QMetaObject* mo = object->metaObject();
    // The name is converted to Latin-1 for the lookup. indexOfProperty also searches inherited
    // meta-objects.
    int index = mo->indexOfProperty(name.toLatin1().constData());
    return index >= 0 ? mo->property(index) : QMetaProperty();
}

bool IsPublishedProp(const QObject* object, const QString& name) {
    return FindPublishedProp(object, name).isValid();
}

QVariant GetPropValue(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    return p.isValid() ? p.read(object) : QVariant();
}

void SetPropValue(QObject* object, const QString& name, const QVariant& value) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid() || !p.isWritable()) throw EPropertyError(SUnknownProperty, name);
    QVariant converted = value;
    // Converts only when the types differ. A value that cannot convert throws before anything is
    // written.
    if (converted.metaType() != p.metaType() && !converted.convert(p.metaType()))
        throw EPropertyError(SInvalidPropertyValue);
    if (!p.write(object, converted)) throw EPropertyError(SInvalidPropertyValue);
}

QString GetStrProp(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    // Only properties declared as QString count. An integer property gives "" here rather than its
    // number as text.
    if (!p.isValid() || p.metaType().id() != QMetaType::QString) return QString();
    return p.read(object).toString();
}

qint64 GetOrdProp(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid()) return 0;
    QVariant v = p.read(object);
    if (p.isEnumType() || p.isFlagType()) {
        // Enumerations and sets are stored as their underlying integer.
        QVariant i = v;
        if (i.convert(QMetaType::fromType<qint64>())) return i.toLongLong();
        return 0;
    }
    bool ok = false;
    // A plain property that is not numeric, such as a string that does not parse, gives 0 because
    // ok stays false. A boolean property gives 1 or 0.
    qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

bool GetBoolProp(const QObject* object, const QString& name) {
    return GetOrdProp(object, name) != 0;
}

QObject* GetObjectProp(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    // Only properties whose type is a pointer to a QObject class qualify. Any other type gives
    // nullptr.
    if (!p.isValid() || !isObjectPointer(p)) return nullptr;
    return p.read(object).value<QObject*>();
}

void SetObjectProp(QObject* object, const QString& name, QObject* value) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid() || !p.isWritable() || !isObjectPointer(p))
        throw EPropertyError(SUnknownProperty, name);
    const QMetaObject* wanted = p.metaType().metaObject();
    // A null value skips the class check, so clearing a reference is always tried. A non-null
    // value must inherit the property's class when that class has a meta-object.
    if (value && wanted && !value->metaObject()->inherits(wanted))
        throw EPropertyError(SInvalidPropertyValue);
    // The variant must carry the property's own pointer type; the pointer
    // value is the same for QObject-derived classes with QObject first.
    QVariant v(p.metaType(), &value);
    if (!p.write(object, v)) throw EPropertyError(SInvalidPropertyValue);
}

QStringList GetSetProp(const QObject* object, const QString& name) {
    QMetaProperty p = FindPublishedProp(object, name);
    if (!p.isValid() || !p.isFlagType()) return {};
    QMetaEnum e = p.enumerator();
    qint64 mask = GetOrdProp(object, name);
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i) {
        qint64 bit = e.value(i);
        // Zero-valued keys are skipped, and a multi-bit key is listed only when all of its bits
        // are set. With keys A=1, B=2, C=4 and mask 5, the result is A and C.
        if (bit != 0 && (mask & bit) == bit) names << QString::fromLatin1(e.key(i));
    }
    return names;
}

} // namespace nuv
