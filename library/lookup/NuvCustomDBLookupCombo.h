#pragma once

#include "library/core/EditData.h"
#include "library/core/SetFontEvent.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/dbui/DBLookupComboBox.h"

#include <QPointer>
#include <memory>

namespace nuv {

class TFiler;
class TNuvLookField;
class TNuvLookupLevelCol;
class TNuvLookupLevelItem;
class TNuvPopupDataList;
class TStringList;

// The library's lookup combo. It shows every column of the key's lookup
// record side by side, searches in a column the user switches with Ctrl+Z
// (the drop-down list may limit itself to the matches), calls the lookup
// dataset's edit form (Alt+click, F3) and turns Enter into Tab.
//
// Bound to a TNuvLookField, it takes its settings from the field (the
// Effective... readers), so a lookup behaves alike wherever it is shown.
//
// Every close of the list goes through CloseUp, which may keep the list
// open at another level or tree step: the platform's own closing (losing
// the focus, cancel mode, a release over the list, the list dataset
// closing) calls it too. A subclass that overrides
// CreateDataList installs its list in its own constructor with
// InstallDataList (the constructor here can only make its own).
class TNuvCustomDBLookupCombo : public TDBLookupComboBox {
    Q_OBJECT
    Q_MOC_INCLUDE("library/lookup/LookupLevels.h")
    Q_PROPERTY(bool HeadLine READ HeadLine WRITE SetHeadLine)
    Q_PROPERTY(int HeadColor READ HeadColor WRITE SetHeadColor)
    Q_PROPERTY(qint16 HeadLineCount READ HeadLineCount WRITE SetHeadLineCount)
    Q_PROPERTY(bool KeyEnterToTab READ KeyEnterToTab WRITE SetKeyEnterToTab)
    Q_PROPERTY(nuv::TNuvLookupLevelCol* LookupLevels READ LookupLevels STORED false)
    Q_PROPERTY(QString LookupFilterField READ LookupFilterField WRITE SetLookupFilterField)
    Q_PROPERTY(QString LookupLevelUp READ LookupLevelUp WRITE SetLookupLevelUp)
    Q_PROPERTY(QString LookupLevelDown READ LookupLevelDown WRITE SetLookupLevelDown)
    Q_PROPERTY(QString LookupFilterKey READ LookupFilterKey WRITE SetLookupFilterKey)
    Q_PROPERTY(nuv::NuvLook::TNuvLookFieldOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(nuv::NuvLook::TNuvSearchLimitList SearchLimitList READ SearchLimitList WRITE
                   SetSearchLimitList)
    Q_PROPERTY(nuv::TOnEditDataEvent OnEditData READ OnEditData WRITE SetOnEditData)
    Q_PROPERTY(nuv::TNotifyEvent OnDropDown READ OnDropDown WRITE SetOnDropDown)
    Q_PROPERTY(nuv::TOnFieldFilterEvent OnFilter READ OnFilter WRITE SetOnFilter)
    Q_PROPERTY(nuv::TSetFontEvent OnSetFont READ OnSetFont WRITE SetOnSetFont)

public:
    Q_INVOKABLE explicit TNuvCustomDBLookupCombo(TComponentCore* owner = nullptr,
                                                 QWidget* parent = nullptr);
    ~TNuvCustomDBLookupCombo() override;

    bool HeadLine() const { return headLine_; }
    void SetHeadLine(bool on) { headLine_ = on; }
    TColor HeadColor() const { return headColor_; }
    void SetHeadColor(TColor color) { headColor_ = color; }
    qint16 HeadLineCount() const { return headLineCount_; }
    // Values below 1 are ignored.
    void SetHeadLineCount(qint16 count);
    bool KeyEnterToTab() const { return keyEnterToTab_; }
    void SetKeyEnterToTab(bool on) { keyEnterToTab_ = on; }
    TNuvLookupLevelCol* LookupLevels() const { return levels_.get(); }
    const QString& LookupFilterField() const { return lookupFilterField_; }
    void SetLookupFilterField(const QString& names) { lookupFilterField_ = names; }
    const QString& LookupLevelUp() const { return lookupLevelUp_; }
    void SetLookupLevelUp(const QString& name) { lookupLevelUp_ = name; }
    const QString& LookupLevelDown() const { return lookupLevelDown_; }
    void SetLookupLevelDown(const QString& name) { lookupLevelDown_ = name; }
    const QString& LookupFilterKey() const { return lookupFilterKey_; }
    void SetLookupFilterKey(const QString& names) { lookupFilterKey_ = names; }
    TNuvLookFieldOptions Options() const { return options_; }
    void SetOptions(TNuvLookFieldOptions options) { options_ = options; }
    TNuvSearchLimitList SearchLimitList() const { return searchLimitList_; }
    void SetSearchLimitList(TNuvSearchLimitList limit) { searchLimitList_ = limit; }
    TOnEditDataEvent OnEditData() const { return onEditData_; }
    void SetOnEditData(const TOnEditDataEvent& h) { onEditData_ = h; }
    TNotifyEvent OnDropDown() const { return onDropDown_; }
    void SetOnDropDown(const TNotifyEvent& h) { onDropDown_ = h; }
    TOnFieldFilterEvent OnFilter() const { return onFilter_; }
    void SetOnFilter(const TOnFieldFilterEvent& h) { onFilter_ = h; }
    TSetFontEvent OnSetFont() const { return onSetFont_; }
    void SetOnSetFont(const TSetFontEvent& h) { onSetFont_ = h; }

    // Shown in the list's head area instead of HeadLines or the titles
    // while not empty; the application's to set, never the library's.
    const QString& HeadText() const { return headText_; }
    void SetHeadText(const QString& text) { headText_ = text; }
    // One line per level or tree step chosen since the drop-down.
    TStringList* HeadLines() const { return headLines_.get(); }
    // -1: the bottom level (the combo's own list); 0 up to the number of
    // levels - 1: that upper level is shown; beyond: the bottom list
    // reached through the levels.
    int LevelIndex() const { return levelIndex_; }
    // A level filter (filter key, OnFilter, the key chosen above) or a tree
    // filter (the children of one record) narrows the list dataset.
    bool LevelFilterActive() const { return levelFilter_.active; }
    bool TreeFilterActive() const { return treeFilter_.active; }

    // The data field when it is a TNuvLookField (of any kind).
    TNuvLookField* LookField() const;
    // The lookup field recorded at the drop-down (lookup mode only),
    // forgotten when the list closes for good.
    TNuvLookField* SettingsField() const;

    // Settings read from a bound TNuvLookField instead of the combo.
    TNuvLookFieldOptions EffectiveOptions() const;
    int EffectiveListFieldIndex() const;
    bool EffectiveHeadLine() const;
    TColor EffectiveHeadColor() const;
    TNuvSearchLimitList EffectiveSearchLimitList() const;
    TOnEditDataEvent EffectiveOnEditData() const;
    // From the field in lookup mode only.
    QString EffectiveLookupLevelUp() const;
    QString EffectiveLookupLevelDown() const;
    QString EffectiveLookupFilterField() const;
    // From the settings field while one is recorded.
    QString EffectiveLookupFilterKey() const;
    TOnFieldFilterEvent EffectiveOnFilter() const;
    TNuvLookupLevelCol* EffectiveLookupLevels() const;

    // The drop-down list the combo made (CreateDataList).
    TNuvPopupDataList* NuvDataList() const;

    // Makes the column at index the search column (0 beyond the last),
    // re-sorting the list by it when the options ask for that; a bound
    // TNuvLookField searches in that column from now on too.
    virtual void SetSearchColumn(int index);
    // Calls the lookup dataset's edit form with the current key and takes a
    // chosen key over into the field (or KeyValue without one). Errors of
    // the form are dropped; one writing the key propagates.
    virtual void EditData();
    // The handler EditData calls: the lookup field's OnEditData, else the
    // combo's, else the list dataset's published one; empty without any.
    TOnEditDataEvent EditDataHandler() const;
    // The list dropped down, owned by the combo.
    virtual TNuvPopupDataList* CreateDataList();

    // The library's close-up; the platform's own one runs inside it.
    void CloseUp(bool accept) override;

    // A Ctrl+Enter or Ctrl+click chooses the current record at once.
    void SetImmediateSelect(bool on) { immediateSelect_ = on; }
    bool ImmediateSelect() const { return immediateSelect_; }

    // Each level needs a dataset, a key field and result fields, all of
    // them in the dataset, which is opened. Raises "Lookup information for
    // field '%s' is incomplete" or "%s: Field '%s' not found", naming the
    // combo.
    void CheckLevels();
    // "Name: Field 'field' not found" naming the combo.
    [[noreturn]] void FieldNotFound(const QString& field) const;

protected:
    void DefineProperties(TFiler* filer) override;
    void Loaded() override;
    void Notification(TComponentCore* component, TOperation operation) override;
    void Paint() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    bool LeftButtonDown(TShiftState shift, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

    // Replaces the platform's list with CreateDataList's.
    void InstallDataList();
    // The drop-down preparation: the handler of the platform's internal
    // drop-down event.
    void PrepareDropDown();
    // What a close-up does before the platform's close-up; sets the
    // stay-open flag when the list must open again (another level, the
    // children of a tree record).
    void LevelCloseUp(bool accept);
    // DropDownWidth from the columns' display widths (foAutoDropDownWidth).
    void SetAutoDropDownWidth();

    // Narrows the list dataset by the effective filter field: to value
    // (byValue: a key chosen at the level above), or to the values of the
    // data field's dataset fields that value names (the filter key), joined
    // with the OnFilter text at the bottom level. The dataset's Filter and
    // Filtered are saved first; a filter the dataset refuses raises with
    // them saved (RestoreLookupFilter gives them back).
    void ApplyLookupFilter(const QVariant& value, bool byValue);
    // Shows the records whose level-up field holds parentKey (Null: the
    // roots). Nothing without a level-up field; a missing one raises.
    void ApplyTreeFilter(const QVariant& parentKey);
    void RestoreLookupFilter();
    // Without accepting, KeyValue returns to the key at drop-down.
    void RestoreTreeFilter(bool accept);
    // Shows the upper level LevelIndex(); first: the bottom settings are
    // saved before.
    void EnterLevel(bool first);
    // The bottom settings and the binding back.
    void LeaveLevels();

    // The key of an Enter pressed while the list was open (0: none): it
    // becomes a Tab once the list has closed.
    quint16 pendingKey_ = 0;
    TShiftState pendingShift_;

private:
    void PaintColumns();
    void ChooseColumnByCharacter(QChar key);
    // The lookup field the general settings come from: the data field, or
    // the settings field while the upper levels are shown.
    const TNuvLookField* SettingsOf() const;
    // The upper level LevelIndex() shows, nullptr at the bottom.
    TNuvLookupLevelItem* UpperLevel() const;
    // The filter field of the level shown.
    QString LevelFilterField() const;
    // The record chosen in the open list becomes the list dataset's
    // current one; false when there is none.
    bool GoToChosenRecord();
    void AddHeadLine();
    // After a failure inside a drop-down or close-up: the filters, the
    // bottom settings, the binding and the key as before the drop-down.
    // Errors on the way are dropped, so the one that led here goes on.
    void AbandonDropDown();
    // AbandonDropDown, and the drop-down's settings field and head lines
    // forgotten.
    void ForgetDropDown();

    // A filter put on the list dataset, and what it replaced.
    struct SavedFilter {
        bool active = false;
        QPointer<TDataSet> dataSet;
        QString filter;
        bool filtered = false;
    };
    void SaveFilter(SavedFilter& saved, TDataSet* dataSet);
    static void RestoreFilter(SavedFilter& saved);
    // The saved filter when it was in force: a filter the application
    // switched off stays out of the narrowed list.
    static QString ActiveFilter(const SavedFilter& saved);

    bool headLine_ = true;
    TColor headColor_ = 0x00A6CAF0;
    qint16 headLineCount_ = 1;
    bool keyEnterToTab_ = true;
    std::unique_ptr<TNuvLookupLevelCol> levels_;
    QString lookupFilterField_;
    QString lookupLevelUp_;
    QString lookupLevelDown_;
    QString lookupFilterKey_;
    TNuvLookFieldOptions options_ = DefaultLookFieldOptions;
    TNuvSearchLimitList searchLimitList_ = slNone;
    TOnEditDataEvent onEditData_;
    TNotifyEvent onDropDown_;
    TOnFieldFilterEvent onFilter_;
    TSetFontEvent onSetFont_;

    QString headText_;
    std::unique_ptr<TStringList> headLines_;
    int levelIndex_ = -1;
    QPointer<TNuvLookField> settingsField_;
    QVariant keyAtDropDown_;
    SavedFilter levelFilter_;
    SavedFilter treeFilter_;
    // The bottom settings while an upper level is shown.
    bool bottomSaved_ = false;
    QString savedListField_;
    QString savedKeyField_;
    QPointer<TDataSource> savedListSource_;
    bool unbound_ = false;
    QPointer<TDataSource> savedDataSource_;
    bool immediateSelect_ = false;
    bool stayOpen_ = false;
    bool inLevelCloseUp_ = false;
    // The press that is being handled found the combo without the focus.
    bool pressWithoutFocus_ = false;
};

} // namespace nuv
