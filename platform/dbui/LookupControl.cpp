/*
 * Binds a lookup control to two datasets: the record it edits, through TLookupDataSourceLink, and
 * the list it picks keys from, through TLookupListSourceLink. Each link forwards its dataset
 * events to the control. The control works out lookup mode and the master field, binds the list
 * link, rebuilds the columns, then locates KeyValue in the list to get Text. Choosing a key writes
 * the master field, or sets KeyValue when there is none. While the control is loading, rebinding
 * and rebuilding are skipped; Loaded runs them once.
 */
#include "platform/dbui/LookupControl.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"

namespace nuv {

namespace {

// Both limits are used only by ProcessSearchKey.
constexpr int kSearchPauseMs = 2000;
constexpr int kSearchTextMax = 32;

// The message names the control and the missing field. Callers rely on it never returning, so they
// need no null check after it.
[[noreturn]] void FieldNotFound(const TComponentCore* control, const QString& name) {
    throw EDatabaseError(FormatArgs("%s: Field '%s' not found", control->Name(), name));
}

} // namespace

// ---------------------------------------------------------------------------
// TLookupDataSourceLink

TLookupDataSourceLink::TLookupDataSourceLink(TDBLookupControl* control) {
    // Goes through SetLookupControl so the base field link gets the same control as control_.
    SetLookupControl(control);
}

void TLookupDataSourceLink::SetLookupControl(TDBLookupControl* control) {
    control_ = control;
    SetControl(control);
}

void TLookupDataSourceLink::ActiveChanged() {
    // The field link's own record notification would reach the control
    // before it knows its new master field.
    rebinding_ = true;
    TFieldDataLink::ActiveChanged();
    rebinding_ = false;
    // Runs only after rebinding_ is cleared, so the control rebinds exactly once, after the base
    // has finished.
    if (control_) control_->DataLinkActiveChanged();
}

void TLookupDataSourceLink::LayoutChanged() {
    // Handled like an activation: the base's record notification is muted and the control rebinds
    // afterwards.
    rebinding_ = true;
    TFieldDataLink::LayoutChanged();
    rebinding_ = false;
    if (control_) control_->DataLinkActiveChanged();
}

void TLookupDataSourceLink::EditingChanged() {
    TFieldDataLink::EditingChanged();
    // A change of edit state leaves the key as it is, so only a repaint is needed.
    if (control_) control_->Invalidate();
}

void TLookupDataSourceLink::RecordChanged(TField* field) {
    TFieldDataLink::RecordChanged(field);
    // A null field means the whole record changed. Otherwise only the master field or the data
    // field matters. In lookup mode these are two different fields.
    if (rebinding_ || !control_) return;
    if (!field || field == control_->MasterField() || field == Field())
        control_->DataLinkRecordChanged();
}

void TLookupDataSourceLink::UpdateData() {
    TFieldDataLink::UpdateData();
}

// ---------------------------------------------------------------------------
// TLookupListSourceLink

TLookupListSourceLink::TLookupListSourceLink(TDBLookupControl* control) : control_(control) {}

// Activation and layout changes rebuild the columns, while data and record events only repaint.
void TLookupListSourceLink::ActiveChanged() {
    if (control_) control_->UpdateListFields();
}

void TLookupListSourceLink::LayoutChanged() {
    if (control_) control_->UpdateListFields();
}

void TLookupListSourceLink::DataSetChanged() {
    if (control_) control_->ListLinkDataChanged();
}

void TLookupListSourceLink::RecordChanged(TField*) {
    if (control_) control_->ListLinkDataChanged();
}

// ---------------------------------------------------------------------------
// TDBLookupControl

TDBLookupControl::TDBLookupControl(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), dataLink_(std::make_unique<TLookupDataSourceLink>(this)),
      listLink_(std::make_unique<TLookupListSourceLink>(this)),
      lookupSource_(new TDataSource(this)) {
    // StrongFocus lets the control take keyboard focus, which keyboard choosing and incremental
    // search need.
    setFocusPolicy(Qt::StrongFocus);
    // OnClick means a key was chosen, not that the mouse was released.
    SetClicksOnRelease(false);
}

TDBLookupControl::~TDBLookupControl() {
    // The internal lookup source goes here, while the control is whole; the
    // links then leave their sources quietly as they are destroyed.
    NotifyDestroying();
}

void TDBLookupControl::SetDataSource(TDataSource* source) {
    if (source == DataSource()) return;
    // The early return keeps an unchanged source from being bound again.
    BindDataSource(this, *dataLink_, source);
    // Unbinding raises no notification of its own.
    if (!source) DataLinkActiveChanged();
}

void TDBLookupControl::SetDataField(const QString& name) {
    if (name == DataField()) return;
    // The new field is looked up at once, except while loading, when DataLinkActiveChanged returns
    // early.
    dataLink_->SetFieldName(name);
    DataLinkActiveChanged();
}

void TDBLookupControl::SetListSource(TDataSource* source) {
    if (source == listSource_) return;
    // The removal notice is kept only for the current list source, so Notification can clear it
    // when that source is destroyed.
    if (listSource_) listSource_->RemoveFreeNotification(this);
    listSource_ = source;
    if (listSource_) listSource_->FreeNotification(this);
    // In lookup mode the list link stays on lookupSource_, so ListSource is only stored until the
    // mode ends.
    if (!lookupMode_) BindListLink();
}

void TDBLookupControl::SetKeyField(const QString& name) {
    if (name == keyFieldName_) return;
    keyFieldName_ = name;
    // These three setters rebuild the columns through ReactivateList, which does nothing while
    // loading; Loaded makes up for it.
    ReactivateList();
}

void TDBLookupControl::SetListField(const QString& names) {
    if (names == listFieldNames_) return;
    listFieldNames_ = names;
    ReactivateList();
}

void TDBLookupControl::SetListFieldIndex(int index) {
    if (index == listFieldIndex_) return;
    listFieldIndex_ = index;
    ReactivateList();
}

void TDBLookupControl::SetReadOnly(bool on) {
    readOnly_ = on;
    Invalidate();
}

TDataSet* TDBLookupControl::ListDataSet() const {
    return listLink_->DataSet();
}

void TDBLookupControl::SetDataLink(std::unique_ptr<TLookupDataSourceLink> link) {
    TDataSource* source = dataLink_->DataSource();
    const QString field = dataLink_->FieldName();
    // The old link is detached from the control before it leaves its source, so the events it
    // raises on unbinding reach no control. The new link gets the field name before the source, so
    // binding finds the field at once.
    dataLink_->SetLookupControl(nullptr);
    dataLink_->SetDataSource(nullptr);
    dataLink_ = std::move(link);
    dataLink_->SetLookupControl(this);
    dataLink_->SetFieldName(field);
    dataLink_->SetDataSource(source);
    DataLinkActiveChanged();
}

void TDBLookupControl::SetListLink(std::unique_ptr<TLookupListSourceLink> link) {
    TDataSource* source = listLink_->DataSource();
    listLink_->SetLookupControl(nullptr);
    listLink_->SetDataSource(nullptr);
    listLink_ = std::move(link);
    listLink_->SetLookupControl(this);
    // One buffered record is enough for the base control; the popup list restores its own row
    // count in UpdateListFields.
    listLink_->SetBufferCount(1);
    listLink_->SetDataSource(source);
    // Rebuilds the columns whether or not binding raised an activation.
    listLink_->Reactivate();
}

void TDBLookupControl::ReactivateList() {
    if (!IsLoading()) listLink_->Reactivate();
}

void TDBLookupControl::BindListLink() {
    // Depends on lookupMode_, so UpdateDataFields must run first.
    TDataSource* source = lookupMode_ ? lookupSource_ : listSource_;
    if (listLink_->DataSource() == source) return;
    const bool wasActive = listLink_->Active();
    listLink_->SetDataSource(source);
    // A change of source that kept the active state raised no notification.
    if (wasActive == listLink_->Active()) ReactivateList();
}

void TDBLookupControl::UpdateDataFields() {
    // Starting from no mode and no master field covers an unbound or missing data field.
    masterField_ = nullptr;
    lookupMode_ = false;
    if (TField* field = Field()) {
        if (field->FieldKind() == fkLookup) {
            lookupMode_ = true;
            // The master field may come back null when the dataset has no field of that name. The
            // user's KeyField is then overwritten by the lookup field's key.
            masterField_ = field->DataSet()->FindField(field->KeyFields());
            keyFieldName_ = field->LookupKeyFields();
            lookupSource_->SetDataSet(field->LookupDataSet());
        } else {
            masterField_ = field;
        }
    }
}

void TDBLookupControl::DataLinkActiveChanged() {
    if (IsLoading()) return;
    // Order matters: mode and master field, then the list link's source that depends on the mode,
    // then the key value read from the master field.
    UpdateDataFields();
    BindListLink();
    DataLinkRecordChanged();
}

void TDBLookupControl::DataLinkRecordChanged() {
    // Without a master field or with an inactive link, the key is null and Text is cleared.
    SetKeyValue(masterField_ && dataLink_->Active() ? masterField_->Value() : QVariant());
}

void TDBLookupControl::UpdateListFields() {
    // Everything is reset before building, so an early return or a failure leaves the list
    // inactive with no stale field pointers.
    listActive_ = false;
    keyFieldObject_ = nullptr;
    searchField_ = nullptr;
    listFields_.clear();
    if (IsLoading()) return;
    try {
        BuildListFields();
    } catch (...) {
        listFields_.clear();
        keyFieldObject_ = searchField_ = nullptr;
        // With listActive_ still false, LocateKey fails, so Text is cleared before the error is
        // passed on.
        ShowKeyValueAnew();
        throw;
    }
    ShowKeyValueAnew();
}

void TDBLookupControl::BuildListFields() {
    TDataSet* dataSet = ListDataSet();
    // These cases leave the list inactive without raising an error.
    if (!listLink_->Active() || !dataSet || keyFieldName_.isEmpty()) return;
    // Editing a record whose dataset is linked to the list's own source would make the two
    // bindings drive each other, so binding is refused.
    if (dataLink_->Active() && dataLink_->DataSet()->IsLinkedTo(listLink_->DataSource()))
        throw EDatabaseError(SCircularDataLink);
    keyFieldObject_ = dataSet->FindField(keyFieldName_);
    if (!keyFieldObject_) FieldNotFound(this, keyFieldName_);
    // Names are trimmed and empty segments skipped: "Name; ;Code" gives two columns.
    for (const QString& name : listFieldNames_.split(';')) {
        if (name.trimmed().isEmpty()) continue;
        TField* column = dataSet->FindField(name.trimmed());
        // The message carries the whole ListField string.
        if (!column) FieldNotFound(this, listFieldNames_);
        listFields_.append(column);
    }
    if (lookupMode_) {
        const QString resultName = Field()->LookupResultField();
        searchField_ = dataSet->FindField(resultName);
        if (!searchField_) FieldNotFound(this, resultName);
        // In lookup mode the result field is always the search column. It is added first when
        // ListField lacks it, and ListFieldIndex is not used.
        if (!listFields_.contains(searchField_)) listFields_.insert(0, searchField_);
    } else {
        if (listFields_.isEmpty()) listFields_.append(keyFieldObject_);
        // With three columns, an index of 5 or -1 falls back to column 0.
        searchField_ = listFieldIndex_ >= 0 && listFieldIndex_ < listFields_.size()
                           ? listFields_[listFieldIndex_]
                           : listFields_[0];
    }
    // Set only once every field was found.
    listActive_ = true;
}

void TDBLookupControl::ShowKeyValueAnew() {
    // SetKeyValue(null) would return early on an already null key, so Text is cleared directly.
    if (keyValue_.isNull()) {
        text_.clear();
        Invalidate();
        return;
    }
    const QVariant value = keyValue_;
    // Going through null makes the second call a real change, so the key is located anew even when
    // the value is equal.
    SetKeyValue(QVariant());
    SetKeyValue(value);
}

void TDBLookupControl::ListLinkDataChanged() {
    Invalidate();
}

void TDBLookupControl::SetKeyValue(const QVariant& value) {
    // A change between null and non-null always counts, whatever VarEquals says about the pair.
    if (VarEquals(value, keyValue_) && value.isNull() == keyValue_.isNull()) return;
    keyValue_ = value;
    KeyValueChanged();
}

void TDBLookupControl::KeyValueChanged() {
    // LocateKey moves the list dataset's current record, and TakeText then reads that record.
    TakeText(LocateKey(keyValue_));
    Invalidate();
}

void TDBLookupControl::TakeText(bool onKeyRecord) {
    // Text and alignment come from the search column only when the located record is current.
    if (onKeyRecord && listActive_ && searchField_) {
        text_ = searchField_->DisplayText();
        alignment_ = searchField_->Alignment();
    } else {
        text_.clear();
        alignment_ = taLeftJustify;
    }
}

bool TDBLookupControl::LocateKey(const QVariant& value) {
    // These checks return before the list dataset is touched, so its position stays.
    if (!listActive_ || !keyFieldObject_ || value.isNull()) return false;
    TDataSet* dataSet = ListDataSet();
    if (!dataSet || !dataSet->Active()) return false;
    // A key the key field cannot take (a word for a number) is no record.
    try {
        return dataSet->Locate(keyFieldObject_->FieldName(), value);
    } catch (const EDatabaseError&) {
        return false;
    } catch (const EConvertError&) {
        return false;
    }
}

bool TDBLookupControl::CanModify() const {
    // Without a data source, an active list that is not read-only is enough. With one, the master
    // field must also exist and be modifiable.
    return listActive_ && !readOnly_ &&
           (!dataLink_->DataSource() || (masterField_ && masterField_->CanModify()));
}

void TDBLookupControl::SelectKeyValue(const QVariant& value) {
    if (masterField_) {
        // Edit state first; a refused edit changes nothing.
        bool editing = false;
        try {
            editing = dataLink_->Edit();
        } catch (...) {
            // A failure to enter edit state is reported rather than raised, and nothing is chosen.
            ReportError(this, std::current_exception());
            return;
        }
        if (!editing) return;
        masterField_->SetValue(value);
    } else {
        SetKeyValue(value);
    }
    Repaint();
    // Click is raised only after a key was chosen, matching the constructor's OnClick setting.
    Click();
}

void TDBLookupControl::ProcessSearchKey(QChar key) {
    if (!searchField_ || searchField_->FieldKind() != fkData ||
        searchField_->DataType() != ftString)
        return;
    // Backspace and Escape (27) clear the typed text.
    if (key == QChar('\b') || key == QChar(27)) {
        incrementalText_.clear();
        return;
    }
    // Other control characters, and any key on a control that cannot be modified, leave both the
    // text and the clock untouched.
    if (key.unicode() < 32 || !CanModify()) return;
    if (!searchClock_.isValid() || searchClock_.elapsed() > kSearchPauseMs)
        incrementalText_.clear();
    // The clock restarts on each accepted key, even one that matches nothing, so the pause counts
    // from the last key.
    searchClock_.start();
    // At 32 characters, further keys are dropped.
    if (incrementalText_.size() >= kSearchTextMax) return;
    const QString text = incrementalText_ + key;
    // The text grows only on a match. After "ab", a key "x" that finds nothing leaves "ab" as the
    // text.
    if (ListDataSet()->Locate(searchField_->FieldName(), text, {loCaseInsensitive, loPartialKey})) {
        SelectKeyValue(keyFieldObject_->Value());
        incrementalText_ = text;
    }
}

void TDBLookupControl::Notification(TComponentCore* component, TOperation operation) {
    TControl::Notification(component, operation);
    if (operation != opRemove) return;
    // A source about to be destroyed is unbound, so no dangling pointer is kept.
    if (dataLink_->DataSource() && component == static_cast<TComponentCore*>(DataSource()))
        SetDataSource(nullptr);
    if (listSource_ && component == static_cast<TComponentCore*>(listSource_))
        SetListSource(nullptr);
}

void TDBLookupControl::Loaded() {
    TControl::Loaded();
    // Runs the rebinding and the column rebuild that were skipped while loading.
    DataLinkActiveChanged();
    listLink_->Reactivate();
}

} // namespace nuv
