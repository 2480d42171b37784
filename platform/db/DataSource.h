#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/db/DBTypes.h"

#include <QList>

namespace nuv {

class TDataSet;
class TDataLink;
class TField;

using TDataChangeEvent = std::function<void(QObject* Sender, TField* Field)>;

// Connects data links (controls) to a dataset and passes the dataset's
// events on to them.
class TDataSource : public TComponent {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSet.h")
    Q_PROPERTY(nuv::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_PROPERTY(nuv::TDataChangeEvent OnDataChange READ OnDataChange WRITE SetOnDataChange)
    Q_PROPERTY(nuv::TNotifyEvent OnStateChange READ OnStateChange WRITE SetOnStateChange)
    Q_PROPERTY(nuv::TNotifyEvent OnUpdateData READ OnUpdateData WRITE SetOnUpdateData)

public:
    Q_INVOKABLE explicit TDataSource(TComponentCore* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    // Raises "Circular datalinks are not allowed" when dataSet takes its own
    // master values from this source.
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // The dataset's state; dsInactive without an open dataset or when disabled.
    TDataSetState State() const { return state_; }
    // Puts the dataset into edit state when AutoEdit allows it.
    void Edit();
    // True when dataSet (or its master, and so on) is linked to this source.
    bool IsLinkedTo(TDataSet* dataSet) const;
    const QList<TDataLink*>& DataLinks() const { return links_; }

    TDataChangeEvent OnDataChange() const { return onDataChange_; }
    void SetOnDataChange(const TDataChangeEvent& h) { onDataChange_ = h; }
    TNotifyEvent OnStateChange() const { return onStateChange_; }
    void SetOnStateChange(const TNotifyEvent& h) { onStateChange_ = h; }
    TNotifyEvent OnUpdateData() const { return onUpdateData_; }
    void SetOnUpdateData(const TNotifyEvent& h) { onUpdateData_ = h; }

protected:
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, qintptr info);
    void NotifyLinks(TDataEvent event, qintptr info);
    void UpdateState();
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState state_ = dsInactive;
    QList<TDataLink*> links_;
    TDataChangeEvent onDataChange_;
    TNotifyEvent onStateChange_;
    TNotifyEvent onUpdateData_;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TDataChangeEvent)
