// The dataset side of SqlText.h: reading and writing a dataset's SQL text.
// Kept apart from the text routines, which need nothing but strings.
#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/data/SqlText.h"
#include "platform/core/PropertyAccess.h"
#include "platform/core/Strings.h"

namespace nuv {

QString GetSQLText(const QObject* dataSet) {
    if (!dataSet) return QString();
    if (auto* lines = GetObjectProp<TStrings>(dataSet, QStringLiteral("SQL"))) return lines->Text();
    return GetStrProp(dataSet, QStringLiteral("CommandText"));
}

bool SetSQLText(QObject* component, const QString& text) {
    if (!component) return false;
    if (auto* lines = GetObjectProp<TStrings>(component, QStringLiteral("SQL"))) {
        lines->BeginUpdate();
        struct End {
            TStrings* lines;
            ~End() { lines->EndUpdate(); }
        } end{lines};
        lines->Clear();
        lines->Add(text);
        return true;
    }
    QMetaProperty commandText = FindPublishedProp(component, QStringLiteral("CommandText"));
    if (commandText.isValid() && commandText.metaType().id() == QMetaType::QString) {
        SetPropValue(component, QStringLiteral("CommandText"), text);
        return true;
    }
    NuvApp()->ShowMessage(QString::fromUtf8(SSQLPropertyAbsent));
    return false;
}

} // namespace nuv
