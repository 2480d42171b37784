/*
 * Keeps a lookup field's cached lists of lookup-dataset fields (result, added and grid fields) and
 * prepares the field around an opening of its dataset. BuildLookupFieldLists resolves the names
 * against the lookup dataset and registers a free notification on each field it finds. The
 * accessors rebuild lazily while a list is empty, and Notification drops both lists when a listed
 * field is removed. PrepareForOpening assigns only the first result name, parks LookupCache and
 * builds the lists. PrepareAfterOpen then assigns every name and restores the parked cache, so it
 * has to follow PrepareForOpening.
 */
#include "library/data/FieldHelpers.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/ui/ModalService.h"

namespace nuv {

namespace {

// Stored data above this many bytes per field is not supported.
constexpr int kLargestStoredData = 8192;

bool containsName(const QStringList& names, const QString& name) {
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

// Joins the result names, then LookupAddFields, then each grid name not already among those two
// (compared without case), with ';'. Example: result "Code", added "Name" and grid "name;Price"
// give "Code;Name;Price". Duplicates between result and added names are kept.
QString TNuvLookField::AllLookupFieldNames() const {
    QString names = lookupResultText_;
    if (!lookupAddFields_.isEmpty()) names += ';' + lookupAddFields_;
    const QStringList named =
        SplitFieldNames(lookupResultText_) + SplitFieldNames(lookupAddFields_);
    for (const QString& name : SplitFieldNames(lookupGridFields_))
        if (!containsName(named, name)) names += ';' + name;
    return names;
}

// The old entries' notifications are removed first, so a field dropped from the lists no longer
// reports its removal here.
void TNuvLookField::BuildLookupFieldLists() {
    for (TField* entry : std::as_const(lookupFieldList_))
        RemoveFreeNotification(entry);
    for (TField* entry : std::as_const(gridFieldList_))
        RemoveFreeNotification(entry);
    lookupFieldList_.clear();
    gridFieldList_.clear();
    resultFieldCount_ = 0;
    TDataSet* lookup = LookupDataSet();
    // With no lookup dataset or a blank result text, the lists stay empty and the count stays 0,
    // so each accessor below tries again on its next call.
    if (!lookup || lookupResultText_.trimmed().isEmpty()) return;
    // Nothing is registered or assigned until both lists are fetched, so a raise here leaves the
    // cleared state above.
    QList<TField*> entries = lookup->GetFieldList(AllLookupFieldNames());
    QList<TField*> grid = lookup->GetFieldList(lookupGridFields_);
    for (TField* entry : std::as_const(entries))
        FreeNotification(entry);
    for (TField* entry : std::as_const(grid))
        FreeNotification(entry);
    lookupFieldList_ = std::move(entries);
    gridFieldList_ = std::move(grid);
    // Counts the result names only, which lead the names passed to GetFieldList.
    resultFieldCount_ = int(SplitFieldNames(lookupResultText_).size());
}

int TNuvLookField::ResultFieldCount() {
    // A count of 0 also means "not built", so a field whose lists cannot be built tries again on
    // every call.
    if (resultFieldCount_ == 0) BuildLookupFieldLists();
    return resultFieldCount_;
}

const QList<TField*>& TNuvLookField::LookupFieldList() {
    if (lookupFieldList_.isEmpty()) BuildLookupFieldLists();
    return lookupFieldList_;
}

const QList<TField*>& TNuvLookField::GridFieldList() {
    // Without grid names an empty grid list is already the built state, so no rebuild is tried.
    if (gridFieldList_.isEmpty() && !lookupGridFields_.isEmpty()) BuildLookupFieldLists();
    return gridFieldList_;
}

TField* TNuvLookField::LookupField(int index) {
    // value() gives nullptr for an index out of range, for example 3 on a list of two.
    return LookupFieldList().value(index);
}

// Unlike LookupField, this yields nullptr when building raises EDatabaseError; other exceptions
// still pass through.
TField* TNuvLookField::Entry(int index) {
    if (lookupFieldList_.isEmpty()) {
        try {
            BuildLookupFieldLists();
        } catch (const EDatabaseError&) {
            return nullptr;
        }
    }
    return lookupFieldList_.value(index);
}

// The data size request of an opening: the dataset checks and looks up the
// first result name only, and does not fill the lookup list with one column.
void TNuvLookField::PrepareForOpening() {
    const QString setting = ResultSetting();
    if (!setting.isEmpty()) {
        // The field keeps its own text while one text is a prefix of the other. Setting "Code"
        // against "Code;Name" compares "Code" with "Code" and keeps "Code;Name", while "Name"
        // replaces it; an empty field text is always replaced.
        const qsizetype n = std::min(setting.size(), lookupResultText_.size());
        // The dataset's own setting was changed directly.
        if (n == 0 || setting.left(n) != lookupResultText_.left(n)) lookupResultText_ = setting;
    }
    // section(';', 0, 0) of "Code;Name" gives "Code".
    AssignLookupResultField(lookupResultText_.section(';', 0, 0));
    // Kept over an opening that fails, so the next one still fills it.
    if (LookupCache()) {
        savedLookupCache_ = true;
        SetLookupCache(false);
    }
    // A lookup dataset without fields of its own has them only when open.
    TDataSet* lookup = LookupDataSet();
    if (lookup && lookup != DataSet() && !lookup->Active() && lookup->FieldCount() == 0)
        lookup->Open();
    // Built after the open above, so the slot layout sees the fields the dataset only has while
    // open.
    BuildLookupFieldLists();
    slots_ = LayoutLookupSlots(lookupFieldList_);
    if (storeLookupData_ && slots_.Size > kLargestStoredData) {
        Modal().ShowMessage("Out Limit", QString());
        // Refused: the message was the report.
        Abort();
    }
}

void TNuvLookField::PrepareAfterOpen() {
    // Every lookup name is assigned now that the opening is done. A cache parked by
    // PrepareForOpening is turned back on and refilled; otherwise the names are only checked.
    AssignLookupResultField(AllLookupFieldNames());
    if (savedLookupCache_) {
        savedLookupCache_ = false;
        SetLookupCache(true);
        FillLookupList();
    } else {
        CheckLookupInfo();
    }
}

void TNuvLookField::FillLookupList() {
    CheckLookupInfo();
    RefreshLookupList();
}

// Raises through CheckFieldNames for a name the lookup dataset lacks, and raises EDatabaseError
// for a level with no dataset, key or result fields. Each level's dataset is opened before its
// names are checked.
void TNuvLookField::CheckLookupInfo() {
    TDataSet* lookup = LookupDataSet();
    CheckFieldNames(lookup, AllLookupFieldNames());
    if (!lookupLevelUp_.isEmpty()) CheckFieldNames(lookup, lookupLevelUp_);
    if (!lookupLevelDown_.isEmpty()) CheckFieldNames(lookup, lookupLevelDown_);
    for (int i = 0; i < levels_->Count(); ++i) {
        TDataSet* level = levels_->DataSet(i);
        const QString key = levels_->KeyField(i);
        const QString results = levels_->ResultFields(i);
        if (!level || key.isEmpty() || results.isEmpty())
            throw EDatabaseError(SLookupInfoError, DisplayName());
        if (!level->Active()) level->Open();
        CheckFieldNames(level, key);
        CheckFieldNames(level, results);
    }
}

void TNuvLookField::Notification(TComponentCore* component, TOperation operation) {
    TStringField::Notification(component, operation);
    // Only removals matter. The levels drop a removed dataset, and a removed field that is in
    // either list clears both lists and the count, so the next accessor rebuilds them from the
    // dataset.
    if (operation != opRemove) return;
    levels_->DataSetRemoved(component);
    auto isEntry = [component](TField* f) { return static_cast<TComponentCore*>(f) == component; };
    if (std::any_of(lookupFieldList_.begin(), lookupFieldList_.end(), isEntry) ||
        std::any_of(gridFieldList_.begin(), gridFieldList_.end(), isEntry)) {
        lookupFieldList_.clear();
        gridFieldList_.clear();
        resultFieldCount_ = 0;
    }
}

// --- Streaming -----------------------------------------------------------------

void TNuvLookField::DefineProperties(TFiler* filer) {
    TStringField::DefineProperties(filer);
    // The lookup levels are streamed as extra data after the string field's own properties.
    DefineLookupLevelsData(filer, levels_.get());
}

} // namespace nuv
