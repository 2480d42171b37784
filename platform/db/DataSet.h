#pragma once

#include "platform/core/Component.h"
#include "platform/db/DBEvents.h"
#include "platform/db/DBTypes.h"
#include "platform/db/DataCursor.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/RecordBuffer.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

namespace nuv {

class TField;
class TDataSource;

// The fields of a dataset, in display order. Does not own them.
class TFields {
public:
    explicit TFields(TDataSet* dataSet) : dataSet_(dataSet) {}
    int Count() const { return int(list_.size()); }
    TField* Fields(int index) const { return list_.at(index); }
    TField* operator[](int index) const { return list_.at(index); }
    // Field with this name (case-insensitive), or nullptr.
    TField* FindField(const QString& name) const;
    // Raises "Name: Field 'X' not found" when there is none.
    TField* FieldByName(const QString& name) const;
    int IndexOf(const TField* field) const { return int(list_.indexOf(field)); }
    const QList<TField*>& List() const { return list_; }

private:
    friend class TDataSet;
    TDataSet* dataSet_;
    QList<TField*> list_;
};

// A set of records with one current record, on the classic cursor model:
// a state (browse, edit, insert, ...), navigation with Bof/Eof cracks, a
// window of buffered records for controls that show several rows, editing
// that is posted or cancelled as a whole, bookmarks, Locate/Lookup, text
// filters and OnFilterRecord, calculated and lookup fields, and
// notification of the data sources linked to it.
//
// Failure rules: an operation that raises leaves the dataset in the state it
// had before the operation (a failed Post stays in edit or insert with the
// typed values); EAbort from an event stops the operation silently.
class TDataSet : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(bool AutoCalcFields READ AutoCalcFields WRITE SetAutoCalcFields)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeOpen READ BeforeOpen WRITE SetBeforeOpen)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterOpen READ AfterOpen WRITE SetAfterOpen)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeClose READ BeforeClose WRITE SetBeforeClose)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterClose READ AfterClose WRITE SetAfterClose)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeInsert READ BeforeInsert WRITE SetBeforeInsert)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterInsert READ AfterInsert WRITE SetAfterInsert)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeEdit READ BeforeEdit WRITE SetBeforeEdit)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterEdit READ AfterEdit WRITE SetAfterEdit)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforePost READ BeforePost WRITE SetBeforePost)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterPost READ AfterPost WRITE SetAfterPost)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeCancel READ BeforeCancel WRITE SetBeforeCancel)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterCancel READ AfterCancel WRITE SetAfterCancel)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeDelete READ BeforeDelete WRITE SetBeforeDelete)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterDelete READ AfterDelete WRITE SetAfterDelete)
    Q_PROPERTY(nuv::TDataSetNotifyEvent BeforeScroll READ BeforeScroll WRITE SetBeforeScroll)
    Q_PROPERTY(nuv::TDataSetNotifyEvent AfterScroll READ AfterScroll WRITE SetAfterScroll)
    Q_PROPERTY(nuv::TDataSetNotifyEvent OnNewRecord READ OnNewRecord WRITE SetOnNewRecord)
    Q_PROPERTY(nuv::TDataSetNotifyEvent OnCalcFields READ OnCalcFields WRITE SetOnCalcFields)
    Q_PROPERTY(nuv::TFilterRecordEvent OnFilterRecord READ OnFilterRecord WRITE SetOnFilterRecord)
    Q_PROPERTY(nuv::TDataSetErrorEvent OnPostError READ OnPostError WRITE SetOnPostError)
    Q_PROPERTY(nuv::TDataSetErrorEvent OnDeleteError READ OnDeleteError WRITE SetOnDeleteError)
    Q_PROPERTY(nuv::TDataSetErrorEvent OnEditError READ OnEditError WRITE SetOnEditError)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeOpen)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterOpen)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeClose)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterClose)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeInsert)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterInsert)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeEdit)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterEdit)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforePost)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterPost)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeCancel)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterCancel)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeDelete)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterDelete)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, BeforeScroll)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, AfterScroll)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, OnNewRecord)
    NUV_EVENT_ACCESSORS(TDataSetNotifyEvent, OnCalcFields)
    NUV_EVENT_ACCESSORS(TDataSetErrorEvent, OnPostError)
    NUV_EVENT_ACCESSORS(TDataSetErrorEvent, OnDeleteError)
    NUV_EVENT_ACCESSORS(TDataSetErrorEvent, OnEditError)

public:
    explicit TDataSet(TComponentCore* owner = nullptr);
    ~TDataSet() override;

    // --- State -----------------------------------------------------------
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    // A record is being edited or inserted.
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }
    // Opens or closes. While loading, the value is kept and applied in Loaded.
    void SetActive(bool active);
    // Raises when the cursor cannot be opened or a field definition is wrong;
    // the dataset then stays closed.
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Modified() const { return modified_; }
    virtual bool CanModify() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool on) { autoCalcFields_ = on; }

    // --- Navigation ------------------------------------------------------
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves by distance records; returns how far it moved.
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return Active() && recordCount_ == 0; }
    virtual qint64 RecordCount();
    virtual qint64 RecNo();
    void SetRecNo(qint64 recNo);
    // Whether RecNo and RecordCount can be asked without visiting every
    // record: false while a filter only the dataset can evaluate is on.
    virtual bool IsSequenced() const;

    // --- Editing ---------------------------------------------------------
    void Edit();
    // Inserts a new record in front of the current one.
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();
    // Lets the controls write pending edits into the fields.
    void UpdateRecord();
    // Reads the records again, staying on the current one where it still exists.
    void Refresh();
    // Re-reads the window of buffered records around the current record;
    // with center, the current record moves to the middle of the window.
    void Resync(bool exact = false, bool center = false);
    // Makes this record current (Locate, GotoBookmark): the window is read
    // around it with it in the middle.
    bool GotoRecordId(TRecordId id);

    // --- Fields ----------------------------------------------------------
    TFields* Fields() { return &fields_; }
    int FieldCount() const { return fields_.Count(); }
    TField* FindField(const QString& name) const { return fields_.FindField(name); }
    TField* FieldByName(const QString& name) const { return fields_.FieldByName(name); }
    // The fields named by a ";"-list, in that order; raises on a missing one.
    QList<TField*> GetFieldList(const QString& names) const;
    // Value of one field, or an array of the values of a ";"-list.
    QVariant FieldValues(const QString& names) const;
    TFieldDefs* FieldDefs() { return &fieldDefs_; }
    // Reads the column definitions without opening the dataset.
    void UpdateFieldDefs();
    // True when the fields were made from the definitions at opening (and
    // are freed at closing); false with persistent fields.
    bool DefaultFields() const { return defaultFields_; }
    // A component tree holds the persistent fields root owns inside their
    // dataset, in the order of Fields.
    void GetChildren(const TGetChildProc& proc, TComponentCore* root) override;

    // --- Record buffers --------------------------------------------------
    int BufferCount() const { return bufferCount_; }
    // Buffered records in the window (at most BufferCount).
    int BufferedRecords() const { return recordCount_; }
    int ActiveRecord() const { return activeRecord_; }
    // Makes another buffered record the one fields read (for controls that
    // paint several rows); controls set it back afterwards.
    void SetActiveRecord(int index);
    const TRecordLayout& Layout() const { return layout_; }
    // The buffer that fields read and write in the current state; nullptr
    // when there is none (closed or empty).
    TRecordBuffer* ActiveBuffer();
    const TRecordBuffer* ActiveBuffer() const {
        return const_cast<TDataSet*>(this)->ActiveBuffer();
    }
    // Native value of field in the active record; false when Null.
    bool GetFieldData(const TField* field, void* buffer) const;
    // Writes a native value (nullptr: Null) into the active record.
    void SetFieldData(TField* field, const void* buffer);
    QByteArray GetBlobData(const TField* field) const;
    void SetBlobData(TField* field, const QByteArray& data);
    // Where field's value lives in a record buffer.
    TFieldSlot SlotOf(const TField* field) const;

    // --- Bookmarks -------------------------------------------------------
    TBookmark GetBookmark() const;
    // Raises "Record not found" when the record is gone or filtered out.
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
    int CompareBookmarks(const TBookmark& a, const TBookmark& b);

    // --- Searching -------------------------------------------------------
    // keyFields is a ";"-list; keyValues a value or an array of values.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
    // The value (or array of values) of resultFields in the first record
    // whose keyFields equal keyValues, Null when there is none. Does not
    // move the current record.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues,
                    const QString& resultFields);
    // Lookup with the fields already resolved (for lookup fields, per record).
    QVariant LookupRecord(const QList<TField*>& keyFields, const QVariantList& keyValues,
                          const QList<TField*>& resultFields);

    // --- Controls --------------------------------------------------------
    // Holds back the notifications of changes (nesting); requests for
    // pending edits still reach the controls.
    void DisableControls();
    // The outermost call sends what was held back as one notification.
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- Filters ---------------------------------------------------------
    const QString& Filter() const { return filterText_; }
    // Raises EDatabaseError for a malformed text (when it must be compiled
    // now) and keeps the previous filter.
    void SetFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);
    // Re-applies the filter (after the OnFilterRecord logic changed).
    void RefilterRecords();
    TFilterRecordEvent OnFilterRecord() const { return OnFilterRecord_; }
    // Takes effect at once when the dataset is filtered.
    void SetOnFilterRecord(const TFilterRecordEvent& handler);

    // --- Data sources ----------------------------------------------------
    // Sends a data event to every data source (held back while controls are
    // disabled).
    void DataEvent(TDataEvent event, qintptr info = 0);
    const QList<TDataSource*>& DataSources() const { return dataSources_; }
    // True when source is this dataset's master source, or the master's, and so on.
    bool IsLinkedTo(TDataSource* source) const;
    // The data source this dataset takes master values or parameters from.
    virtual TDataSource* GetDataSource() const { return nullptr; }

    // Limits the records to those whose fields equal values (master/detail)
    // and goes to the first; an empty list removes the limit.
    void ApplyRange(const QList<TField*>& fields, const QVariantList& values);

    // Calculated values of the active record, computed again.
    void CalculateFields(TRecordBuffer& buffer);

    // Raises EDatabaseError with the message, prefixed "Name: " when the
    // dataset has a name.
    [[noreturn]] void Error(const QString& message) const;

protected:
    // The record source; called at every opening.
    virtual std::unique_ptr<TDataCursor> CreateCursor() = 0;
    // The open step: makes fields and buffers once the cursor is there. Runs
    // before AfterOpen; not run by UpdateFieldDefs.
    virtual void InternalOpen();
    virtual void InternalClose();
    // The before-insert step: raises BeforeInsert. Subclasses may veto here.
    virtual void DoBeforeInsert();
    virtual void DoOnNewRecord();
    virtual void DoOnCalcFields();
    // Makes the default fields from the definitions.
    virtual void CreateFields();
    virtual TField* CreateDefaultField(const TFieldDef& def);
    virtual void Loaded() override;
    void Notification(TComponentCore* component, TOperation operation) override;

    TDataCursor* Cursor() const { return cursor_.get(); }
    void SetState(TDataSetState state);
    // Closes without events; a subclass whose InternalClose frees resources
    // calls it first thing in its destructor, while its override still runs.
    void CloseForDestruction();
    void CheckActive() const;
    void CheckInactive() const;
    void CheckCanModify() const;

private:
    friend class TField;
    friend class TDataSource;
    friend class TDataLink;

    void DoOpen();
    void DoClose();
    void BuildLayout();
    void BindFields(bool binding);
    void AllocateBuffers();
    void SetBufferCount(int count);
    void ClearBuffers();
    void ActivateBuffers();
    bool FetchNext();
    bool FetchPrior();
    void FillForward();
    void LoadWindowAround(TRecordId id, int activeIndex);
    TRecordBuffer& CurrentBuffer() { return buffers_[size_t(activeRecord_)]; }
    void CheckRequiredFields();
    void BeginNewRecord(bool bof, bool eof);
    void RememberReturnRecord();
    void ReturnFromNewRecord();
    void CompileFilter(const QString& text);
    void UpdateCursorFilter();
    bool AcceptRecord(TRecordBuffer& buffer);
    void CalculateLookupField(TField* field);
    TRecordId FindRecordId(const QList<TField*>& fields, const QVariantList& values,
                           TLocateOptions options);
    void RunDataSetEvent(const TDataSetNotifyEvent& handler);
    template <typename Op> void CheckOperation(Op op, const TDataSetErrorEvent& onError);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void UpdateBufferCount();
    void AddField(TField* field);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    void DestroyDefaultFields();

    TDataSetState state_ = dsInactive;
    std::unique_ptr<TDataCursor> cursor_;
    TFields fields_;
    TFieldDefs fieldDefs_;
    bool defaultFields_ = false;
    TRecordLayout layout_;
    std::vector<TRecordBuffer> buffers_;
    TRecordBuffer tempBuffer_;              // lookups and searches
    TRecordBuffer originalBuffer_;          // the record as it was before Edit
    TRecordBuffer* calcBuffer_ = nullptr;   // dsCalcFields
    TRecordBuffer* filterBuffer_ = nullptr; // dsFilter
    int bufferCount_ = 1;
    int recordCount_ = 0;
    int activeRecord_ = 0;
    int windowShift_ = 0;           // records the window moved in this operation
    TRecordId insertBeforeId_ = -1; // where Post puts an inserted record
    TRecordId returnId_ = -1;       // current before an insert or append, back after Cancel
    int returnRow_ = 0;             // and its row in the window
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    bool autoCalcFields_ = true;
    bool streamedActive_ = false;
    quint64 openGeneration_ =
        0; // counts openings, so cached field pointers can tell they are stale
    bool hasCalcFields_ = false;
    int disableCount_ = 0;
    static constexpr int kNoPendingEvent = -1;
    int pendingEnableEvent_ = kNoPendingEvent; // what EnableControls sends
    TDataSetState disabledState_ = dsInactive;
    QString filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_;
    TFilterExpression filterExpr_;
    bool engineFilter_ = false; // the cursor evaluates the filter text
    TFilterRecordEvent OnFilterRecord_;
    QList<TDataSource*> dataSources_;
};

} // namespace nuv
