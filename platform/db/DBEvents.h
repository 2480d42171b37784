/*
 * Declares the handler types that datasets and fields call back through, all as std::function so
 * any callable fits. The data flow is by reference: a filter handler sets Accept, an error handler
 * sets Action, and a get-text handler fills Text. Registering each type with the meta-type system
 * lets event properties pass through QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <functional>

namespace nuv {

// Forward declarations are enough because the handlers take only pointers and references.
class TDataSet;
class TField;
class EDatabaseError;

// The value an error handler writes into its Action argument.
enum TDataAction { daFail, daAbort, daRetry };

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TDataSetErrorEvent =
    std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, QString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const QString& Text)>;

} // namespace nuv

// Each std::function type must be a known meta-type before QVariant can hold it, as Qt property
// access needs.
Q_DECLARE_METATYPE(nuv::TDataSetNotifyEvent)
Q_DECLARE_METATYPE(nuv::TFilterRecordEvent)
Q_DECLARE_METATYPE(nuv::TDataSetErrorEvent)
Q_DECLARE_METATYPE(nuv::TFieldNotifyEvent)
Q_DECLARE_METATYPE(nuv::TFieldGetTextEvent)
Q_DECLARE_METATYPE(nuv::TFieldSetTextEvent)

// Declares the accessor pair of an event property; the Q_PROPERTY line is
// written beside it, as moc does not expand macros.
#define NUV_EVENT_ACCESSORS(Type, Name)                                                            \
public:                                                                                            \
    Type Name() const {                                                                            \
        return Name##_;                                                                            \
    }                                                                                              \
    void Set##Name(const Type& handler) {                                                          \
        Name##_ = handler;                                                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type Name##_;
