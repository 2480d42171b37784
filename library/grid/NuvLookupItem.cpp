#include "library/grid/NuvLookupItem.h"

#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupItemLink.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"

namespace nuv {

TNuvLookupItem::TNuvLookupItem(TCollection* collection)
    : TCollectionItem(collection), link_(std::make_unique<TNuvLookupItemLink>(this)) {}

TNuvLookupItem::~TNuvLookupItem() {
    // The link outlives this body; it must not reach the half-destroyed item.
    link_->ClearItem();
}

TDataSource* TNuvLookupItem::ListSource() const {
    return link_->DataSource();
}

void TNuvLookupItem::SetListSource(TDataSource* source) {
    // Registered first: a source whose fields do not fit still reaches the
    // grid's removal handling.
    if (TComponentCore* grid = Grid(); grid && source) grid->FreeNotification(source);
    const bool wasActive = link_->Active();
    link_->SetDataSource(source);
    // A source of the same state tells the link nothing, but its dataset has
    // other fields.
    if (wasActive && link_->Active()) UpdateResultFields();
}

void TNuvLookupItem::SetKeyField(const QString& name) {
    keyField_ = name;
    UpdateResultFields();
}

void TNuvLookupItem::SetResultFields(const QString& names) {
    resultFields_ = names;
    UpdateResultFields();
}

void TNuvLookupItem::SetListFieldIndex(int index) {
    listFieldIndex_ = index <= resultFields_.count(u';') ? index : 0;
}

TDataSet* TNuvLookupItem::ListDataSet() const {
    return link_->DataSet();
}

TComponentCore* TNuvLookupItem::Grid() const {
    auto* lookups = qobject_cast<TNuvLookupCol*>(Collection());
    return lookups ? lookups->Grid() : nullptr;
}

QString TNuvLookupItem::DisplayName() const {
    return dataField_.isEmpty() ? TCollectionItem::DisplayName() : dataField_;
}

void TNuvLookupItem::UpdateResultFields() {
    resultFieldList_.clear();
    TDataSet* list = link_->Active() ? link_->DataSet() : nullptr;
    if (!list || keyField_.isEmpty()) return;
    const QStringList names = SplitFieldNames(resultFields_);
    if (names.isEmpty()) {
        resultFieldList_ << list->FieldByName(keyField_);
        return;
    }
    QList<TField*> fields;
    for (const QString& name : names) {
        TField* field = list->FindField(name);
        if (!field) FieldNotFound();
        fields << field;
    }
    resultFieldList_ = fields;
}

void TNuvLookupItem::FieldNotFound() const {
    // As the platform names a component in its errors: "Name: " when it has
    // a name.
    const TComponentCore* grid = Grid();
    const QString message = FormatArgs(SFieldNotFound, resultFields_);
    if (grid && !grid->Name().isEmpty()) throw EDatabaseError(grid->Name() + ": " + message);
    throw EDatabaseError(message);
}

} // namespace nuv
