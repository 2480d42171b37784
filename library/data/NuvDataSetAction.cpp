#include "library/data/NuvDataSetAction.h"

#include "platform/core/PropertyAccess.h"
#include "platform/core/Variants.h"

namespace nuv {

TNuvDataSetActions GetDataSetActions(const QObject* dataSet) {
    const QString name = QStringLiteral("Actions");
    QMetaProperty p = FindPublishedProp(dataSet, name);
    if (!p.isValid() || !(p.isFlagType() || IsIntegerType(p.metaType().id())))
        return DefaultDataSetActions;
    // The set is stored in 16 bits: both low bytes count, also bits no
    // member names (another class's set may use them).
    return TNuvDataSetActions::fromInt(int(GetOrdProp(dataSet, name) & 0xFFFF));
}

} // namespace nuv
