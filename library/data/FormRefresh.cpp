#include "library/data/FormRefresh.h"

#include "library/data/KeepPosition.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <QList>

namespace nuv {

namespace {

// The tens digit of a Tag; signed division, so a negative Tag never matches.
int TensDigit(TDataSet* dataSet) {
    return (dataSet->Tag() % 100) / 10;
}

TDataSet* DataSetOf(QObject* component, const char* sourceProperty) {
    auto* source = GetObjectProp<TDataSource>(component, sourceProperty);
    return source ? source->DataSet() : nullptr;
}

// Datasets without duplicates; a dataset brings the lookup datasets of its
// fields in front of everything, and theirs in turn.
class DataSetList {
public:
    void Add(TDataSet* dataSet, bool atFront) {
        if (!dataSet || list_.contains(dataSet)) return;
        if (atFront)
            list_.prepend(dataSet);
        else
            list_.append(dataSet);
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            Add(dataSet->Fields()->Fields(i)->LookupDataSet(), true);
    }
    bool Contains(TDataSet* dataSet) const { return list_.contains(dataSet); }
    const QList<TDataSet*>& Items() const { return list_; }

private:
    QList<TDataSet*> list_;
};

// A dataset on the list that will be refreshed anyway carries this one with
// it: a master query (a reopen re-reads its details) or the parameter source
// of a query, whatever its class (any refresh of it reruns the query).
bool CarriedByMaster(TDataSet* dataSet, const DataSetList& list, bool force) {
    auto carried = [&](TDataSet* master) {
        return master && (force || TensDigit(master) == 9) && list.Contains(master);
    };
    if (IsPublishedProp(dataSet, "MasterSource")) {
        TDataSet* master = DataSetOf(dataSet, "MasterSource");
        if (qobject_cast<TQuery*>(master) && carried(master)) return true;
    }
    if (auto* query = qobject_cast<TQuery*>(dataSet))
        if (TDataSource* params = query->DataSource(); params && carried(params->DataSet()))
            return true;
    return false;
}

void RefreshOne(TDataSet* dataSet, const DataSetList& list, bool force) {
    const int tens = TensDigit(dataSet);
    if (!dataSet->Active()) {
        if (force || tens != 8) dataSet->Open();
        return;
    }
    if (!force && (tens != 9 || dataSet->Editing())) return;
    if (CarriedByMaster(dataSet, list, force)) return;
    RefreshDataSet(dataSet);
}

} // namespace

void RefreshDataOnForm(TForm* form, bool force) {
    if (!form) form = Screen()->ActiveForm();
    if (!form) return;
    DataSetList list;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        QObject* component = form->Components(i)->AsObject();
        list.Add(DataSetOf(component, "ListSource"), true);
        list.Add(DataSetOf(component, "DataSource"), false);
    }
    for (TDataSet* dataSet : list.Items()) {
        try {
            RefreshOne(dataSet, list, force);
        } catch (...) {
            // Background work: one failing dataset must not keep the others closed.
        }
    }
}

} // namespace nuv
