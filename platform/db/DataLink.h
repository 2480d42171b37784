#pragma once

#include "platform/core/Events.h"
#include "platform/db/DBTypes.h"

#include <QList>
#include <QPointer>

namespace nuv {

class TDataSet;
class TDataSource;
class TField;

// A control's view of a data source: whether its dataset is open, which of
// the dataset's buffered records it shows (BufferCount rows, ActiveRecord
// among them), and the dataset's events as virtual operations.
class TDataLink {
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The data source's dataset is open.
    bool Active() const { return active_; }
    // The data source's dataset is in edit or insert state (and the link is
    // not read-only).
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // Rows this link shows; the dataset buffers at least as many.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    // The current record's row within the link's rows.
    int ActiveRecord() const;
    // Makes row index of the link the record fields read (for painting).
    void SetActiveRecord(int index);
    // Rows the link currently shows (at most BufferCount).
    int RecordCount() const;

    // Asks the data source to edit; true when the dataset is now editing.
    bool Edit();
    // Writes pending edits of the control into its field (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void EditingChanged() {}
    // Offered the field that should take the focus; a link that focuses its
    // control sets *field to nullptr.
    virtual void FocusControl(TField** /*field*/) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    friend class TDataSet;

    void DataEvent(TDataEvent event, qintptr info);
    void SetActive(bool active);
    void UpdateEditing();
    void UpdateRange();

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    int bufferCount_ = 1;
    int firstRecord_ = 0;
};

// A link to one field of the data source's dataset, for single-field controls.
class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink() = default;

    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    TField* Field() const { return field_; }
    // The control the link serves; focused by FocusControl.
    QObject* Control() const { return control_; }
    void SetControl(QObject* control) { control_ = control; }
    // The field can be changed through the link.
    bool CanModify() const;
    // The control holds an edit not yet written into the field.
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // Shows the field's value again, dropping the control's edit.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField** field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void Fire(const TNotifyEvent& handler);

    QString fieldName_;
    TField* field_ = nullptr;
    QPointer<QObject> control_;
    bool modified_ = false;
};

// The link of a detail dataset to its master: calls OnMasterChange when the
// master moves or one of the master fields changes, OnMasterDisable when
// the master closes.
class TMasterDataLink : public TDataLink {
public:
    explicit TMasterDataLink(TDataSet* detail) : detail_(detail) {}

    const QString& FieldNames() const { return fieldNames_; }
    void SetFieldNames(const QString& names);
    // The master's fields named by FieldNames (empty while the master is closed).
    const QList<TField*>& Fields() const { return fields_; }

    std::function<void()> OnMasterChange;
    std::function<void()> OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    // A move that stayed on the same master record changes nothing here.
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override { ActiveChanged(); }
    void RecordChanged(TField* field) override;

private:
    void MasterChanged();

    TDataSet* detail_;
    QString fieldNames_;
    QList<TField*> fields_;
    TBookmark shownMaster_; // the master record the detail follows
};

} // namespace nuv
