#pragma once

#include "platform/core/Component.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

// What datasets, fields, combos and the grid publish for calling an edit form
// for a value and taking a chosen key back.
namespace nuv {

// How the edit form is asked to show itself. The library always passes
// tsModal: the form is shown modally and may hand a value back.
enum TTypeShow { tsNormal, tsModeless, tsModal };

// The key handed to an edit form and the value it chooses. Made by the
// caller without owner for one call and freed afterwards; a handler reads
// and writes the two fields and never keeps the object.
class TFieldReturn : public TComponent {
    Q_OBJECT
public:
    explicit TFieldReturn(TComponentCore* owner = nullptr);
    ~TFieldReturn() override;

    // The key field of the edited dataset, or a ";"-list for a composite key.
    QString FieldName;
    // On the way in the current key (Null when there is none); on the way
    // out the value the handler chose.
    QVariant Value;
};

// Sender is the control that asks. A handler that wants its FieldReturn
// Value taken over sets ValueReturned (NuvDB.h) before it returns.
using TOnEditDataEvent =
    std::function<void(QObject* Sender, TTypeShow TypeShow, TFieldReturn* FieldReturn)>;

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TOnEditDataEvent)
