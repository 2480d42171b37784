#pragma once

#include "platform/core/Alignment.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"

#include <QElapsedTimer>
#include <QList>
#include <QVariant>
#include <memory>

namespace nuv {

class TDBLookupControl;
class TField;

// The link of a lookup control to the record it edits (DataSource,
// DataField). Tells the control when the field, its value or the dataset's
// state change. A subclass may be installed in its place (SetDataLink).
class TLookupDataSourceLink : public TFieldDataLink {
public:
    explicit TLookupDataSourceLink(TDBLookupControl* control = nullptr);
    TDBLookupControl* LookupControl() const { return control_; }
    void SetLookupControl(TDBLookupControl* control);

protected:
    // Called on every link of the dataset when the record is about to be
    // stored; subclasses write pending input here before calling the base.
    void UpdateData() override;
    void ActiveChanged() override;
    void LayoutChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;

private:
    TDBLookupControl* control_ = nullptr;
    bool rebinding_ = false; // the field is being looked up again
};

// The link of a lookup control to its list dataset. Its active-changed and
// layout-changed operations rebuild the control's columns (a subclass may
// rebuild them its own way, SetListLink); its record events repaint.
class TLookupListSourceLink : public TDataLink {
public:
    explicit TLookupListSourceLink(TDBLookupControl* control = nullptr);
    TDBLookupControl* LookupControl() const { return control_; }
    void SetLookupControl(TDBLookupControl* control) { control_ = control; }
    // Tells the link that its dataset became active again: the columns are
    // rebuilt and the key located anew (ActiveChanged).
    void Reactivate() { ActiveChanged(); }

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;

private:
    TDBLookupControl* control_;
};

// What the lookup combo and its drop-down list share: the record binding,
// the list binding and its columns, the key value and choosing a key.
//
// Binding. DataSource and DataField name the data field. A data field of
// lookup kind puts the control into lookup mode: the list dataset is the
// field's LookupDataSet (reached through an internal data source,
// LookupSource()), the key field its LookupKeyFields, the search column its
// LookupResultField, and a chosen key is written into the master field (the
// dataset field named by the data field's KeyFields). Otherwise the master
// field is the data field itself and the list is ListSource, KeyField and
// ListField (column names separated by ";"), the search column being the
// list field at ListFieldIndex (the first one when out of range).
//
// The list is active when the list dataset is open and the key field
// exists. KeyValue follows the master field as the record changes; setting
// it locates the key in the list dataset (exact match) and makes the search
// column's text of that record the control's Text (empty when not found).
class TDBLookupControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(nuv::TDataSource* ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(int ListFieldIndex READ ListFieldIndex WRITE SetListFieldIndex)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TDBLookupControl(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBLookupControl() override;

    TDataSource* DataSource() const { return dataLink_->DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return dataLink_->FieldName(); }
    virtual void SetDataField(const QString& name);
    TDataSource* ListSource() const { return listSource_; }
    void SetListSource(TDataSource* source);
    const QString& KeyField() const { return keyFieldName_; }
    void SetKeyField(const QString& name);
    const QString& ListField() const { return listFieldNames_; }
    void SetListField(const QString& names);
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int index);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);

    // The data field (nullptr when unbound or not found).
    TField* Field() const { return dataLink_->Field(); }
    // The field a chosen key is written into: the data field, or in lookup
    // mode the dataset's field named by its KeyFields.
    TField* MasterField() const { return masterField_; }
    bool LookupMode() const { return lookupMode_; }
    // The internal data source the list link uses in lookup mode; a
    // subclass may point it at another dataset (upper lookup levels).
    TDataSource* LookupSource() const { return lookupSource_; }

    // The list's dataset (nullptr without one).
    TDataSet* ListDataSet() const;
    // The list dataset is open and the key field exists.
    bool ListActive() const { return listActive_; }
    void SetListActive(bool on) { listActive_ = on; }
    // The columns, in order; the key field; the search column.
    QList<TField*>& ListFields() { return listFields_; }
    const QList<TField*>& ListFields() const { return listFields_; }
    TField* KeyFieldObject() const { return keyFieldObject_; }
    void SetKeyFieldObject(TField* field) { keyFieldObject_ = field; }
    TField* SearchField() const { return searchField_; }
    void SetSearchField(TField* field) { searchField_ = field; }

    QVariant KeyValue() const { return keyValue_; }
    // Locates value in the list dataset (which moves its current record)
    // and shows the record's search text; a value the key field cannot
    // take is a key not found.
    virtual void SetKeyValue(const QVariant& value);
    // The search column's text of the record of KeyValue, and that
    // column's alignment.
    const QString& Text() const { return text_; }
    TAlignment TextAlignment() const { return alignment_; }

    // The list is active, the control is not read-only and, when a data
    // source is set, the master field exists and can be modified.
    virtual bool CanModify() const;
    // Chooses value: with a master field the dataset is put into edit state
    // and the value assigned to the master field, otherwise KeyValue is
    // set; then the control repaints and raises OnClick. When the dataset
    // does not enter edit state (an error there is reported through the
    // application object) nothing changes; a value the master field
    // refuses raises, the field keeping its value.
    virtual void SelectKeyValue(const QVariant& value);
    // Positions the list dataset on the record of value (exact match by the
    // key field); false when there is none or the list is not active.
    bool LocateKey(const QVariant& value);

    // The data link; a subclass may install its own (it takes ownership).
    TLookupDataSourceLink* DataLink() const { return dataLink_.get(); }
    void SetDataLink(std::unique_ptr<TLookupDataSourceLink> link);
    TLookupListSourceLink* ListLink() const { return listLink_.get(); }
    void SetListLink(std::unique_ptr<TLookupListSourceLink> link);

    // Rebuilds the columns from the bindings (the list link's default
    // active-changed handling), then shows the key value anew.
    virtual void UpdateListFields();
    // The list link's dataset changed its records or moved.
    virtual void ListLinkDataChanged();
    // The data link's field, value or state changed.
    virtual void DataLinkRecordChanged();
    virtual void DataLinkActiveChanged();

protected:
    // KeyValue changed: Text is worked out anew (the list dataset is
    // positioned on the key's record when there is one).
    virtual void KeyValueChanged();
    // Text becomes the search column's text of the list dataset's current
    // record (onKeyRecord), or empty.
    void TakeText(bool onKeyRecord);
    // Rebuilds the columns through the list link (not while loading).
    void ReactivateList();
    // Where the list link is bound: LookupSource() in lookup mode, else
    // ListSource.
    void BindListLink();
    // Works out lookup mode and the master field from the data field.
    void UpdateDataFields();
    // Incremental search in the search column (string fields of data kind
    // only): the typed text grows by key, Backspace and Escape clear it, a
    // pause of more than 2000 ms starts a new text, at most 32 characters;
    // the first record whose search column begins with the text (without
    // regard to case) is chosen (SelectKeyValue).
    void ProcessSearchKey(QChar key);
    const QString& IncrementalText() const { return incrementalText_; }
    void ClearIncrementalText() { incrementalText_.clear(); }

    void Notification(TComponentCore* component, TOperation operation) override;
    void Loaded() override;

private:
    // The columns from the bindings; raises for a missing field.
    void BuildListFields();
    // Sets KeyValue to Null and back, so Text and the list position are
    // worked out anew.
    void ShowKeyValueAnew();

    std::unique_ptr<TLookupDataSourceLink> dataLink_;
    std::unique_ptr<TLookupListSourceLink> listLink_;
    TDataSource* lookupSource_ = nullptr;
    TDataSource* listSource_ = nullptr;
    QString keyFieldName_;
    QString listFieldNames_;
    int listFieldIndex_ = 0;
    bool readOnly_ = false;
    bool lookupMode_ = false;
    bool listActive_ = false;
    TField* masterField_ = nullptr;
    TField* keyFieldObject_ = nullptr;
    TField* searchField_ = nullptr;
    QList<TField*> listFields_;
    QVariant keyValue_;
    QString text_;
    TAlignment alignment_ = taLeftJustify;
    QString incrementalText_;
    QElapsedTimer searchClock_;
};

} // namespace nuv
