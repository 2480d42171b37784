/*
 * Implements the library lookup combo's construction, its Effective readers, the search-column
 * switch, the close-up cycle and the checks of its upper levels. Each Effective reader takes the
 * setting from the bound or recorded lookup field when there is one, and otherwise falls back to
 * the combo's own property. CloseUp wraps the platform's close-up around LevelCloseUp. When
 * LevelCloseUp asks to stay open, the list is closed unaccepted and dropped down again. Otherwise
 * the drop-down's settings field, head lines and pending key are forgotten.
 */
#include "library/lookup/NuvCustomDBLookupCombo.h"

#include "library/core/NuvUtils.h"
#include "library/data/DataSetKeys.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/LookupListOrder.h"
#include "library/lookup/NuvListSourceLink.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/core/Strings.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"

#include <QScopedValueRollback>

namespace nuv {

TNuvCustomDBLookupCombo::TNuvCustomDBLookupCombo(TComponentCore* owner, QWidget* parent)
    : TDBLookupComboBox(owner, parent), levels_(std::make_unique<TNuvLookupLevelCol>(this)),
      headLines_(std::make_unique<TStringList>()) {
    InstallDataList();
    SetListLink(std::make_unique<TNuvListSourceLink>(this));
    // Every drop-down the platform starts runs PrepareDropDown first.
    InternalDropDown = [this](QObject*) { PrepareDropDown(); };
}

TNuvCustomDBLookupCombo::~TNuvCustomDBLookupCombo() {
    // The platform's destruction lets go of the list, which must not reach
    // back into the part of the combo already gone.
    ListLink()->SetLookupControl(nullptr);
}

void TNuvCustomDBLookupCombo::InstallDataList() {
    SetDataList(CreateDataList());
}

TNuvPopupDataList* TNuvCustomDBLookupCombo::CreateDataList() {
    return new TNuvPopupDataList(this, this);
}

TNuvPopupDataList* TNuvCustomDBLookupCombo::NuvDataList() const {
    return qobject_cast<TNuvPopupDataList*>(DataList());
}

void TNuvCustomDBLookupCombo::SetHeadLineCount(qint16 count) {
    if (count >= 1) headLineCount_ = count;
}

// --- Effective settings ---------------------------------------------------------

TNuvLookField* TNuvCustomDBLookupCombo::LookField() const {
    return qobject_cast<TNuvLookField*>(Field());
}

TNuvLookField* TNuvCustomDBLookupCombo::SettingsField() const {
    return settingsField_;
}

const TNuvLookField* TNuvCustomDBLookupCombo::SettingsOf() const {
    // Unbound for its upper levels, the combo still follows its field.
    if (const TNuvLookField* field = LookField()) return field;
    return unbound_ ? settingsField_.data() : nullptr;
}

TNuvLookFieldOptions TNuvCustomDBLookupCombo::EffectiveOptions() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->Options() : options_;
}

int TNuvCustomDBLookupCombo::EffectiveListFieldIndex() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->ListFieldIndex() : ListFieldIndex();
}

bool TNuvCustomDBLookupCombo::EffectiveHeadLine() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->HeadLine() : headLine_;
}

TColor TNuvCustomDBLookupCombo::EffectiveHeadColor() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->HeadColor() : headColor_;
}

TNuvSearchLimitList TNuvCustomDBLookupCombo::EffectiveSearchLimitList() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->SearchLimitList() : searchLimitList_;
}

TOnEditDataEvent TNuvCustomDBLookupCombo::EffectiveOnEditData() const {
    const TNuvLookField* field = SettingsOf();
    return field ? field->OnEditData() : onEditData_;
}

QString TNuvCustomDBLookupCombo::EffectiveLookupLevelUp() const {
    // Upper levels are no trees.
    if (UpperLevel()) return QString();
    const TNuvLookField* field = LookField();
    // Outside lookup mode the combo's own name is used, even when a lookup field is bound.
    return field && LookupMode() ? field->LookupLevelUp() : lookupLevelUp_;
}

QString TNuvCustomDBLookupCombo::EffectiveLookupLevelDown() const {
    if (UpperLevel()) return QString();
    const TNuvLookField* field = LookField();
    return field && LookupMode() ? field->LookupLevelDown() : lookupLevelDown_;
}

QString TNuvCustomDBLookupCombo::EffectiveLookupFilterField() const {
    const TNuvLookField* field = LookField();
    return field && LookupMode() ? field->LookupFilterField() : lookupFilterField_;
}

QString TNuvCustomDBLookupCombo::EffectiveLookupFilterKey() const {
    // The settings field is set only while a drop-down is in progress, so at other times the
    // combo's own filter key is read.
    return settingsField_ ? settingsField_->LookupFilterKey() : lookupFilterKey_;
}

TOnFieldFilterEvent TNuvCustomDBLookupCombo::EffectiveOnFilter() const {
    // If the settings field's handler is empty, the combo's own OnFilter is used instead.
    return settingsField_ && settingsField_->OnFilter() ? settingsField_->OnFilter() : onFilter_;
}

TNuvLookupLevelCol* TNuvCustomDBLookupCombo::EffectiveLookupLevels() const {
    return settingsField_ ? settingsField_->LookupLevels() : levels_.get();
}

// --- Search column ----------------------------------------------------------------

void TNuvCustomDBLookupCombo::SetSearchColumn(int index) {
    // An out-of-range index selects the first column. With three list fields, both 5 and -1 give
    // 0.
    if (index < 0 || index >= ListFields().size()) index = 0;
    const TNuvLookFieldOptions options = EffectiveOptions();
    // The list is re-sorted only when both resorting options are set and the column actually
    // changes.
    if (options.testFlag(foResorting) && options.testFlag(foAutoResorting) &&
        index != ListFieldIndex() && ListDataSet() && index < ListFields().size())
        SortLookupList(ListDataSet(), ListFields()[index]);
    // The columns are built and the key located anew either way.
    if (index != ListFieldIndex())
        SetListFieldIndex(index);
    else
        ListLink()->Reactivate();
    if (TNuvLookField* field = LookField()) field->SetListFieldIndex(index);
}

// --- Close-up ---------------------------------------------------------------------

void TNuvCustomDBLookupCombo::CloseUp(bool accept) {
    // Moving to another level takes the open list's dataset away, which
    // would close it from inside.
    if (!ListVisible() || inLevelCloseUp_) return;
    // This is cleared before LevelCloseUp runs, so only this close-up's LevelCloseUp can ask for
    // the list to open again.
    stayOpen_ = false;
    try {
        // The rollback resets the flag even when LevelCloseUp throws, so a later close-up is not
        // blocked.
        const QScopedValueRollback busy(inLevelCloseUp_, true);
        LevelCloseUp(accept);
    } catch (...) {
        // The list closes all the same; the key stays as it was.
        TDBLookupComboBox::CloseUp(false);
        settingsField_ = nullptr;
        headLines_->Clear();
        pendingKey_ = 0;
        throw;
    }
    if (stayOpen_) {
        // Closing unaccepted and dropping down at once shows the next level or tree step without
        // applying a key.
        TDBLookupComboBox::CloseUp(false);
        pendingKey_ = 0;
        DropDown();
        // A list that could not open again (its dataset gone) ends the cycle.
        if (!ListVisible()) ForgetDropDown();
        return;
    }
    TDBLookupComboBox::CloseUp(accept);
    settingsField_ = nullptr;
    headLines_->Clear();
    // The pending key is taken and cleared before EnterToTab, so it is acted on only once.
    const quint16 key = pendingKey_;
    pendingKey_ = 0;
    if (keyEnterToTab_) EnterToTab(this, key);
}

// --- Levels -------------------------------------------------------------------------

void TNuvCustomDBLookupCombo::FieldNotFound(const QString& field) const {
    throw EDatabaseError(QStringLiteral("%s: ") + SFieldNotFound, Name(), field);
}

void TNuvCustomDBLookupCombo::CheckLevels() {
    // Levels are checked in order and the first failure raises. An inactive level dataset is
    // opened by the check itself.
    for (int i = 0; i < levels_->Count(); ++i) {
        TDataSet* dataSet = levels_->DataSet(i);
        const QString key = levels_->KeyField(i);
        const QString results = levels_->ResultFields(i);
        if (!dataSet || key.isEmpty() || results.isEmpty())
            throw EDatabaseError(SLookupInfoError, Name());
        if (!dataSet->Active()) dataSet->Open();
        if (!dataSet->FindField(key)) FieldNotFound(key);
        for (const QString& name : SplitFieldNames(results))
            if (!dataSet->FindField(name)) FieldNotFound(results);
    }
}

void TNuvCustomDBLookupCombo::DefineProperties(TFiler* filer) {
    TDBLookupComboBox::DefineProperties(filer);
    // The levels are written as custom stream data, because the property itself is not stored.
    DefineLookupLevelsData(filer, levels_.get());
}

void TNuvCustomDBLookupCombo::Loaded() {
    TDBLookupComboBox::Loaded();
    // Levels are checked only when the list link is active and a key field object exists.
    if (ListLink()->Active() && KeyFieldObject()) CheckLevels();
}

void TNuvCustomDBLookupCombo::Notification(TComponentCore* component, TOperation operation) {
    TDBLookupComboBox::Notification(component, operation);
    // Every removed component is passed on to the levels.
    if (operation == opRemove) levels_->DataSetRemoved(component);
}

} // namespace nuv
