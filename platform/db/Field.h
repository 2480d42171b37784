#pragma once

#include "platform/core/Component.h"
#include "platform/db/DBEvents.h"
#include "platform/db/DBTypes.h"
#include "platform/db/RecordBuffer.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QPointer>
#include <QVarLengthArray>
#include <QVariant>
#include <vector>

namespace nuv {

class TDataSet;
class TLookupList;

// A column of a dataset, or a calculated or lookup value of each record.
// Values live in the dataset's record buffers; a field reads and writes them
// through its dataset (GetData/SetData) in the native layout of its type.
//
// Subclasses change behaviour by overriding the protected virtual getters and
// setters (GetAsString, SetAsInteger, GetText, GetDataSize, GetIsNull, ...),
// calling the base where they extend it.
class TField : public TComponent {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSet.h")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(nuv::DB::TFieldKind FieldKind READ FieldKind WRITE SetFieldKind)
    Q_PROPERTY(nuv::TDataSet* DataSet READ DataSet WRITE SetDataSet STORED false)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(nuv::Classes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(int Index READ Index WRITE SetIndex STORED false)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(nuv::TDataSet* LookupDataSet READ LookupDataSet WRITE SetLookupDataSet)
    Q_PROPERTY(QString LookupKeyFields READ LookupKeyFields WRITE SetLookupKeyFields)
    Q_PROPERTY(QString LookupResultField READ LookupResultField WRITE SetLookupResultField)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(bool LookupCache READ LookupCache WRITE SetLookupCache)
    Q_PROPERTY(nuv::TFieldNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(nuv::TFieldNotifyEvent OnValidate READ OnValidate WRITE SetOnValidate)
    Q_PROPERTY(nuv::TFieldGetTextEvent OnGetText READ OnGetText WRITE SetOnGetText)
    Q_PROPERTY(nuv::TFieldSetTextEvent OnSetText READ OnSetText WRITE SetOnSetText)
    NUV_EVENT_ACCESSORS(TFieldNotifyEvent, OnChange)
    NUV_EVENT_ACCESSORS(TFieldNotifyEvent, OnValidate)
    NUV_EVENT_ACCESSORS(TFieldGetTextEvent, OnGetText)
    NUV_EVENT_ACCESSORS(TFieldSetTextEvent, OnSetText)

public:
    Q_INVOKABLE explicit TField(TComponentCore* owner = nullptr);
    ~TField() override;

    // Identity and presentation.
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind);
    bool Calculated() const { return fieldKind_ == fkCalculated || fieldKind_ == fkInternalCalc; }
    bool Lookup() const { return fieldKind_ == fkLookup; }
    TFieldType DataType() const { return dataType_; }
    // 1-based column of the dataset's cursor for data fields; 0 otherwise.
    int FieldNo() const { return fieldNo_; }
    TDataSet* DataSet() const { return dataSet_; }
    // Moves the field into dataset's field list (nullptr: out of any list).
    // Raises EDatabaseError when the dataset is open.
    void SetDataSet(TDataSet* dataSet);
    // A component tree holds a field inside its dataset and reads it back
    // into it (SetDataSet); a parent that is no dataset raises EReadError.
    TComponentCore* GetParentComponent() const override;
    void SetParentComponent(TComponentCore* parent) override;
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);
    // DisplayLabel, or FieldName when no label was set.
    QString DisplayName() const;
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    const QString& EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask) { editMask_ = mask; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    // Position in the dataset's field list; setting it reorders the list.
    int Index() const;
    void SetIndex(int index);
    int Size() const { return size_; }
    void SetSize(int size);
    // Bytes of the field's value in a record buffer (the data size request).
    int DataSize() { return GetDataSize(); }

    // Lookup definition (used when FieldKind is fkLookup).
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet);
    const QString& LookupKeyFields() const { return lookupKeyFields_; }
    void SetLookupKeyFields(const QString& names);
    // A virtual so that a subclass can keep its own full text apart from
    // what the dataset checks and looks up.
    virtual QString LookupResultField() const { return lookupResultField_; }
    virtual void SetLookupResultField(const QString& names);
    const QString& KeyFields() const { return keyFields_; }
    void SetKeyFields(const QString& names);
    bool LookupCache() const { return lookupCache_; }
    void SetLookupCache(bool on);
    // key -> value pairs filled when LookupCache is on.
    TLookupList* LookupList() const { return lookupList_.get(); }
    // Refills the lookup list from the lookup dataset (restoring its active state).
    void RefreshLookupList();

    // Values.
    bool IsNull() { return GetIsNull(); }
    bool CanModify() const;
    // Reads the native value from the active record into buffer (DataSize()
    // bytes); false when the value is Null.
    bool GetData(void* buffer) const;
    // Writes the native value (nullptr: Null) into the active record. Raises
    // when the dataset is not editing or the field cannot be modified; the
    // record is then unchanged.
    void SetData(const void* buffer);
    void Clear() { SetData(nullptr); }

    QString AsString() { return GetAsString(); }
    void SetAsString(const QString& value) { SetAsStringValue(value); }
    int AsInteger() { return GetAsInteger(); }
    void SetAsInteger(int value) { SetAsIntegerValue(value); }
    qint64 AsLargeInt() { return GetAsLargeInt(); }
    void SetAsLargeInt(qint64 value) { SetAsLargeIntValue(value); }
    double AsFloat() { return GetAsFloat(); }
    void SetAsFloat(double value) { SetAsFloatValue(value); }
    bool AsBoolean() { return GetAsBoolean(); }
    void SetAsBoolean(bool value) { SetAsBooleanValue(value); }
    QDateTime AsDateTime() { return GetAsDateTime(); }
    void SetAsDateTime(const QDateTime& value) { SetAsDateTimeValue(value); }
    QVariant AsVariant() { return GetAsVariant(); }
    void SetAsVariant(const QVariant& value) { SetAsVariantValue(value); }
    QVariant Value() { return GetAsVariant(); }
    void SetValue(const QVariant& value) { SetAsVariantValue(value); }

    // Text for display and for editing (OnGetText when assigned).
    QString DisplayText();
    QString Text();
    // Assigns a typed text (OnSetText when assigned).
    void SetText(const QString& text);
    virtual bool IsValidChar(QChar c) const;

    // Asks the controls showing this field to take the focus.
    void FocusControl();
    // Runs OnValidate (raising stops the write) and OnChange.
    virtual void Validate();
    virtual void Change();

    // Called by the dataset when it opens (binding) and closes; lookup and
    // calculated fields check their definitions here.
    virtual void Bind(bool binding);

protected:
    friend class TDataSet;

    void SetDataType(TFieldType type) { dataType_ = type; }
    void SetFieldNo(int fieldNo) { fieldNo_ = fieldNo; }

    virtual QString GetAsString();
    virtual void SetAsStringValue(const QString& value);
    virtual int GetAsInteger();
    virtual void SetAsIntegerValue(int value);
    virtual qint64 GetAsLargeInt();
    virtual void SetAsLargeIntValue(qint64 value);
    virtual double GetAsFloat();
    virtual void SetAsFloatValue(double value);
    virtual bool GetAsBoolean();
    virtual void SetAsBooleanValue(bool value);
    virtual QDateTime GetAsDateTime();
    virtual void SetAsDateTimeValue(const QDateTime& value);
    virtual QVariant GetAsVariant();
    virtual void SetAsVariantValue(const QVariant& value);
    // The text getter behind DisplayText and Text.
    virtual void GetText(QString& text, bool displayText);
    // The text setter behind SetText.
    virtual void SetTextValue(const QString& text);
    virtual int GetDataSize();
    virtual bool GetIsNull();
    // Width in characters when no DisplayWidth was set.
    virtual int DefaultDisplayWidth() const;

    // A lookup field's cached values: the form of a value the field can
    // take back faster than the value itself (bytes for its record data,
    // made when the cache is filled), or empty for none (the default).
    virtual QByteArray PrepareLookupValue(const QVariant& value);
    // Takes the looked-up value of the record being calculated, with the
    // form PrepareLookupValue made of it (empty when there is none). The
    // default sets the value.
    virtual void SetLookupValue(const QVariant& value, QByteArrayView prepared);

    // Raises "Cannot access field '%s' as type %s".
    [[noreturn]] void AccessError(const QString& typeName) const;
    // The native value of the active record as its QVariant (see
    // NativeToVariant); Null when the value is Null or there is no record.
    QVariant GetNativeValue() const;
    // Writes value (Null: clears) as the native value of the field's type.
    // Raises EConvertError when value does not convert; nothing is written.
    void SetNativeValue(const QVariant& value);
    // Sets the result-field names the lookup is checked and run with,
    // without the open-dataset check: for subclasses that switch them while
    // the dataset opens.
    void AssignLookupResultField(const QString& names) { lookupResultField_ = names; }
    // Tells the controls of an open dataset that the field's look changed:
    // its place or size (layoutAffected), or only how values are shown.
    void PropertyChanged(bool layoutAffected);
    // Raises "Cannot perform this operation on an open dataset" when the
    // field's dataset is open.
    void CheckInactive() const;

    void Notification(TComponentCore* component, TOperation operation) override;

private:
    // A zeroed buffer that holds the field's value whatever size asks for it.
    // Room for the value; short values stay off the heap (read per field per record).
    using TValueBuffer = QVarLengthArray<char, 64>;
    TValueBuffer ValueBuffer() const;

    QString fieldName_;
    TFieldKind fieldKind_ = fkData;
    TFieldType dataType_ = ftUnknown;
    int fieldNo_ = 0;
    TDataSet* dataSet_ = nullptr;
    QString displayLabel_;
    int displayWidth_ = 0;
    TAlignment alignment_ = taLeftJustify;
    QString editMask_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    int size_ = 0;
    TDataSet* lookupDataSet_ = nullptr;
    QString lookupKeyFields_;
    QString lookupResultField_;
    QString keyFields_;
    bool lookupCache_ = false;
    std::unique_ptr<TLookupList> lookupList_;
    // Where the value lives in the dataset's record buffers; set by the
    // dataset when it opens.
    TFieldSlot slot_{-1, 0};
    // The lookup definition resolved to fields, so that calculating a record
    // does not parse names; resolved again when a name list changes.
    struct TLookupBinding {
        TDataSet* Lookup = nullptr;
        quint64 LookupGeneration = 0;
        QString KeyNames, LookupKeyNames, ResultNames;
        QList<TField*> KeyFields;       // of the own dataset
        QList<TField*> LookupKeyFields; // of the lookup dataset
        QList<TField*> ResultFields;    // of the lookup dataset
    };
    TLookupBinding lookupBinding_;
};

} // namespace nuv
