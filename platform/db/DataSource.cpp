/*
 * Passes a dataset's state and data events on to the data links registered with the source, and to
 * the source's own handlers. SetDataSet registers the source with the dataset and asks for a free
 * notification, so Notification drops the pointer when the dataset goes away. UpdateState
 * recomputes the source's state and tells the links when it changes. Link lists are walked through
 * copies, and each link is checked again before use, since a link may leave during the walk.
 */
#include "platform/db/DataSource.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

TDataSource::TDataSource(TComponentCore* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
    NotifyDestroying();
    // Links are detached through a copy of links_, because detaching a link may change the list.
    for (TDataLink* link : QList<TDataLink*>(links_))
        link->SetDataSource(nullptr);
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Checked before anything is detached, so a refused dataset leaves the old one connected.
    if (dataSet && dataSet->IsLinkedTo(this)) throw EDatabaseError(SCircularDataLink);
    if (dataSet_) {
        dataSet_->RemoveFreeNotification(this);
        dataSet_->RemoveDataSource(this);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->FreeNotification(this);
        dataSet_->AddDataSource(this);
    }
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateState();
}

void TDataSource::Edit() {
    // dsBrowse is only reached by an enabled source with a dataset, so dataSet_ is set here.
    if (autoEdit_ && state_ == dsBrowse) dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* dataSet) const {
    // Recurses through the dataset's own IsLinkedTo, which follows the chain further up.
    return dataSet && (dataSet->GetDataSource() == this ||
                       dataSet->IsLinkedTo(const_cast<TDataSource*>(this)));
}

void TDataSource::Notification(TComponentCore* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && dataSet_ && component == static_cast<TComponentCore*>(dataSet_))
        SetDataSet(nullptr);
}

void TDataSource::AddDataLink(TDataLink* link) {
    links_.append(link);
    // The dataset recounts its buffers whenever a link joins or leaves.
    if (dataSet_) dataSet_->UpdateBufferCount();
}

void TDataSource::RemoveDataLink(TDataLink* link) {
    links_.removeOne(link);
    if (dataSet_) dataSet_->UpdateBufferCount();
}

void TDataSource::UpdateState() {
    // Disabled or without a dataset, the source is inactive whatever the dataset's state is.
    TDataSetState state = dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
    // Links and OnStateChange hear only of real changes.
    if (state == state_) return;
    bool active = state != dsInactive;
    state_ = state;
    for (TDataLink* link : QList<TDataLink*>(links_)) {
        if (!links_.contains(link)) continue;
        link->SetActive(active);
        link->UpdateEditing();
    }
    if (onStateChange_) onStateChange_(this);
}

void TDataSource::NotifyLinks(TDataEvent event, qintptr info) {
    // A shared copy (no deep copy while nobody changes the list): a link may
    // leave during the walk.
    const QList<TDataLink*> links = links_;
    for (TDataLink* link : links)
        if (links_.contains(link)) link->DataEvent(event, info);
}

void TDataSource::DataEvent(TDataEvent event, qintptr info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // Apart from deUpdateState, every event is dropped while the source is inactive.
    if (state_ == dsInactive) return;
    NotifyLinks(event, info);
    switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (onDataChange_)
            onDataChange_(this, event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
        break;
    case deUpdateRecord:
        if (onUpdateData_) onUpdateData_(this);
        break;
    default:
        break;
    }
}

} // namespace nuv
