/*
 * Implements the lookup label. GetLabelText chooses what it shows: the named entries of a bound
 * TNuvLookField, or one field of LookupDataSet found by locating the label field's value. The
 * label owns a data source and a private link on it. The setters point that source at the lookup
 * dataset and work out the text again, and the link does the same when that dataset opens, closes
 * or changes layout. Notification clears the dataset pointer when that dataset's component is
 * removed.
 */
#include "library/lookup/NuvDBText.h"

#include "library/lookup/NuvLookField.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace nuv {

// Follows the lookup dataset's opening and closing (not its moves, which
// the label's own locating makes).
class TNuvDBText::TLookupDataSetLink : public TDataLink {
public:
    explicit TLookupDataSetLink(TNuvDBText* label) : label_(label) {}

protected:
    void ActiveChanged() override { label_->UpdateText(); }
    void LayoutChanged() override { label_->UpdateText(); }
    void DataSetChanged() override {}

private:
    TNuvDBText* label_;
};

TNuvDBText::TNuvDBText(TComponentCore* owner, QWidget* parent)
    : TDBText(owner, parent), lookupSource_(std::make_unique<TDataSource>()),
      lookupLink_(std::make_unique<TLookupDataSetLink>(this)) {
    // The link watches the label's own source, so it follows whatever dataset SetLookupDataSet
    // assigns to it later.
    lookupLink_->SetDataSource(lookupSource_.get());
}

TNuvDBText::~TNuvDBText() {
    NotifyDestroying();
    // Gone first, so that leaving the source updates no dying label.
    lookupLink_.reset();
}

void TNuvDBText::SetLookField(const QString& names) {
    lookField_ = names;
    UpdateText();
}

void TNuvDBText::SetLookupDataSet(TDataSet* dataSet) {
    if (dataSet == lookupDataSet_) return;
    // The free notification moves from the old dataset to the new one, so Notification can clear
    // the pointer when the current one is removed.
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
    lookupDataSet_ = dataSet;
    if (lookupDataSet_) FreeNotification(lookupDataSet_);
    lookupSource_->SetDataSet(lookupDataSet_);
    UpdateText();
}

void TNuvDBText::SetLookupKeyField(const QString& name) {
    lookupKeyField_ = name;
    UpdateText();
}

QString TNuvDBText::GetLabelText() {
    TField* field = Field();
    if (!field) return TDBText::GetLabelText();
    if (auto* lookup = qobject_cast<TNuvLookField*>(field))
        return lookup->LookupFieldsText(lookField_);
    // All three settings are needed; with any of them empty the label falls back to the plain
    // field text.
    if (lookupDataSet_ && !lookupKeyField_.isEmpty() && !lookField_.isEmpty()) {
        // Worked out inside the record's change events, which must not fail
        // for a label.
        TField* shown = lookupLink_->Active() ? lookupDataSet_->FindField(lookField_) : nullptr;
        if (!shown || !lookupDataSet_->FindField(lookupKeyField_)) return QString();
        // Locate moves the lookup dataset's current record, so shown, fetched beforehand, then
        // reads the matching row.
        if (!lookupDataSet_->Locate(lookupKeyField_, field->AsVariant())) return QString();
        return shown->AsString();
    }
    return TDBText::GetLabelText();
}

void TNuvDBText::Notification(TComponentCore* component, TOperation operation) {
    TDBText::Notification(component, operation);
    // Only the removal of the lookup dataset's own component counts; the source is detached too,
    // so the link stops watching it.
    if (operation == opRemove && lookupDataSet_ && component == ComponentOf(lookupDataSet_)) {
        lookupDataSet_ = nullptr;
        lookupSource_->SetDataSet(nullptr);
    }
}

} // namespace nuv
