/*
 * Supplies the default assignment protocol, in which Assign hands off to the source's AssignTo,
 * and the class name with its namespace stripped.
 */
#include "platform/core/Persistent.h"

#include "platform/core/Exceptions.h"

#include <QMetaObject>

namespace nuv {

void TPersistentCore::Assign(TPersistentCore* source) {
    if (!source) throw EConvertError("Cannot assign a nil to a %s", ClassName());
    // The copy succeeds only when a subclass overrides Assign or the source overrides AssignTo.
    // Otherwise the base AssignTo throws, naming both classes.
    source->AssignTo(this);
}

void TPersistentCore::AssignTo(TPersistentCore* dest) {
    const QString from = ClassName();
    const QString to = dest ? dest->ClassName() : QStringLiteral("nil");
    throw EConvertError("Cannot assign a %s to a %s", from, to);
}

void TPersistentCore::DefineProperties(TFiler*) {}

QString TPersistentCore::ClassName() const {
    QString name = QString::fromLatin1(AsObject()->metaObject()->className());
    // Keeps the text after the last ':', so "nuv::TFont" gives "TFont" and a name without a
    // namespace is returned whole.
    int colon = name.lastIndexOf(':');
    return colon >= 0 ? name.mid(colon + 1) : name;
}

} // namespace nuv
