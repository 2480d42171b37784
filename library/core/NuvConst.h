#pragma once

#include "platform/ui/Keys.h"

#include <QtGlobal>

// The library's settings and its user-visible texts.
namespace nuv {

// Settings an application may change at run time.

// 1: operations that must come back to the current record use a bookmark;
// any other value: the values of the record's unique fields.
extern quint8 KeepPositionMode;
// True: refreshing a dataset that is not a query keeps the current record.
extern bool RefreshKeepsPosition;
// The modifier keys that must be held, exactly, with F3 to call an edit form.
extern TShiftState EditDataShiftState;

// Texts.
inline constexpr const char* SSQLPropertyAbsent = "Property \"SQL\" is absent in the dataset";
inline constexpr const char* SNoOtherQueryClass =
    "You have to define \"OtherQueryClass\" from NuvOther unit\rfor query generation.";
inline constexpr const char* SScreenNotInitialized = "Screen dont initialize";

// The lookup combo's edit window.
inline constexpr const char* SIncorrectValue = "Incorrect value";
inline constexpr const char* SIncorrectInformation = "Incorrect information";
inline constexpr const char* SErrorCreateEditKod = "Error create EditKod!";

// The lookup combo's menu.
inline constexpr const char* SSearchBy = "Search by";
inline constexpr const char* SOrderBy = "Order by";
inline constexpr const char* SSearchAndOrderBy = "Search and order by";
inline constexpr const char* SEditData = "Edit Data";

// The grid's in-place editors.
inline constexpr const char* SErrorCreateLookupCombo = "Error create LookupCombo!";
inline constexpr const char* SErrorCreateEditCode = "Error create EditCode!";
inline constexpr const char* SErrorCreateCombo = "Error create Combo!";

// Popup menus of data-aware controls.
inline constexpr const char* SFirstRecord = "First record";
inline constexpr const char* SPriorRecord = "Prior record";
inline constexpr const char* SNextRecord = "Next record";
inline constexpr const char* SLastRecord = "Last record";
inline constexpr const char* SInsertRecord = "Insert record";
inline constexpr const char* SDeleteRecord = "Delete record";
inline constexpr const char* SEditRecord = "Edit record";
inline constexpr const char* SPostEdit = "Post edit";
inline constexpr const char* SCancelEdit = "Cancel edit";
inline constexpr const char* SRefreshData = "Refresh data";
inline constexpr const char* SCloneRecord = "Clone record";
inline constexpr const char* SDeleteQuestion = "Delete record?";
inline constexpr const char* SCopy = "Copy";
inline constexpr const char* SPaste = "Paste";
inline constexpr const char* SSelectAll = "Select All";
inline constexpr const char* SLoadFromFile = "Load from file";
inline constexpr const char* SSaveToFile = "Save to file";
inline constexpr const char* SScale = "Scale";
inline constexpr const char* SClear = "Clear";
inline constexpr const char* SBitmapFilter = "Bitmaps (*.bmp)|*.bmp";
// The grid's menu.
inline constexpr const char* SFieldsVisibility = "Fields visibility";
inline constexpr const char* SPrint = "Print";
inline constexpr const char* SPrintRecord = "Print record";
inline constexpr const char* SGridOneRecord = "Grid / One record";
inline constexpr const char* SAutoSize = "Auto size";
inline constexpr const char* SVisibleFields = "Visible fields";
inline constexpr const char* SInvisibleFields = "Invisible fields";

} // namespace nuv
