#pragma once

#include "library/core/EditData.h"

#include <QList>
#include <QVariant>
#include <optional>

// Calling an application's edit form for a value and taking a chosen key
// back. The lookup combo and the grid find the handler and decide where a
// returned value goes; the steps between are here.
namespace nuv {

class TDataSet;
class TField;

// One dataset shielded from the automatic refresh and its Tag before.
struct TItemDataSet {
    TDataSet* DataSet;
    qint32 SavedTag;
};

// While it lives, a dataset being edited or inserted into, its master (the
// dataset of its "MasterSource", or of its "DataSource" when it publishes
// no "MasterSource"), that one's master and so on carry Tag 80, which keeps
// the refresh on form activation away from them. Each gets its own Tag back
// when the shield goes, in the order they were shielded. A dataset that is
// browsing shields nothing.
class TEditDataShield {
public:
    explicit TEditDataShield(TDataSet* edited);
    ~TEditDataShield();
    TEditDataShield(const TEditDataShield&) = delete;
    TEditDataShield& operator=(const TEditDataShield&) = delete;
    const QList<TItemDataSet>& Items() const { return items_; }

private:
    QList<TItemDataSet> items_;
};

// The published "OnEditData" of a dataset (or any component); empty when
// it has none.
TOnEditDataEvent DataSetEditDataHandler(QObject* dataSet);

// Hands fieldName and value to handler in a TFieldReturn, with the datasets
// of shieldFrom shielded, as sender asked. An error of the handler is
// dropped without a message. The chosen value when the handler set
// ValueReturned, nothing otherwise (also when no handler is given).
std::optional<QVariant> CallEditData(QObject* sender, const TOnEditDataEvent& handler,
                                     const QString& fieldName, const QVariant& value,
                                     TDataSet* shieldFrom);

// Writes a returned value into target, putting its dataset into edit state
// first when it is browsing. Errors (a field that refuses the value)
// propagate.
void TakeOverValue(TField* target, const QVariant& value);

// The field a returned key goes to: the dataset's field named by the key
// fields of a lookup field, the field itself otherwise.
TField* KeyFieldOf(TField* field);

} // namespace nuv
