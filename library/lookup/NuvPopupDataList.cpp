/*
 * Implements the drop-down list's type-ahead search and its head-area offsets. SearchStep locates
 * each extended text in the search column; on a match it stores the text and the unmatched rest
 * and selects the record's key. SetSearchText can at the same time narrow the list dataset by
 * filter text, by range filter or by an OnFilterRecord handler. StartLimit saves the dataset's
 * filter state on the first limited search, and EndLimit restores it when the text empties or the
 * list is destroyed. Bounds and mouse coordinates are offset by the head height, so the rows sit
 * below the head.
 */
#include "library/lookup/NuvPopupDataList.h"

#include "library/data/ControlsDisabled.h"
#include "library/data/FieldHelpers.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/SearchLimit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"

namespace nuv {

namespace {

// Typed characters are ignored once the search text has this many characters.
constexpr qsizetype kMaxSearchLength = 32;
// Digits typed into a numeric column are kept up to this many before the
// next one, also while no record begins with them.
constexpr qsizetype kMaxNumberSearchLength = 7;

// A column of these types takes only digits in the search.
bool IsNumeric(const TField* field) {
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

bool IsString(const TField* field) {
    return field && field->DataType() == ftString;
}

// Covers the range from VK_PRIOR to VK_DOWN, that is the page, end, home and arrow keys.
bool IsNavigationKey(quint16 key) {
    return key >= VK_PRIOR && key <= VK_DOWN;
}

// The text without its last character (a surrogate pair counts as one).
QString WithoutLastCharacter(const QString& text) {
    // For example, "ab" followed by a surrogate pair gives "ab", while a lone trailing high
    // surrogate is chopped alone.
    const qsizetype n = text.size() >= 2 && text.back().isLowSurrogate() &&
                                text.at(text.size() - 2).isHighSurrogate()
                            ? 2
                            : 1;
    return text.chopped(n);
}

} // namespace

TNuvPopupDataList::TNuvPopupDataList(TComponentCore* owner, QWidget* parent)
    : TPopupDataList(owner, parent) {
    // Takes the owning control's font so the list matches it.
    if (auto* combo = qobject_cast<TControl*>(owner ? owner->AsObject() : nullptr))
        SetFont(combo->Font());
}

TNuvPopupDataList::~TNuvPopupDataList() {
    // A list freed while searching leaves the application's filter behind.
    try {
        // Exceptions are swallowed so that none escapes the destructor.
        EndLimit();
    } catch (...) {
    }
}

TNuvCustomDBLookupCombo* TNuvPopupDataList::Combo() const {
    return qobject_cast<TNuvCustomDBLookupCombo*>(Owner() ? Owner()->AsObject() : nullptr);
}

int TNuvPopupDataList::HeadHeight() const {
    // For example, two head lines with 16-pixel items give 32.
    return headArea_ ? ItemHeight() * headLineCount_ : 0;
}

bool TNuvPopupDataList::Limited() const {
    const TNuvCustomDBLookupCombo* combo = Combo();
    return combo && combo->EffectiveSearchLimitList() != slNone && IsString(SearchField());
}

void TNuvPopupDataList::SetListBounds(int left, int top, int width, int height) {
    // The head height is added so that the row area keeps the requested height.
    TPopupDataList::SetListBounds(left, top, width, height + HeadHeight());
}

// --- Searching ---------------------------------------------------------------

void TNuvPopupDataList::SetSearchText(const QString& text) {
    // An empty text ends the search and gives back any saved filter state; if the text is already
    // empty, nothing is done.
    if (text.isEmpty()) {
        if (searchText_.isEmpty()) return;
        searchText_.clear();
        EndLimit();
        return;
    }
    // Without limiting only the text is kept, and the dataset is left as it is.
    if (!Limited() || !ListDataSet()) {
        searchText_ = text;
        return;
    }
    // The application's filter state is saved once, on the first limited character, before
    // anything is changed.
    if (!limitedDataSet_) StartLimit();
    // Set before filtering, so FilterRecord reads the new text.
    searchText_ = text;
    TDataSet* dataSet = limitedDataSet_;
    if (limit_ != slUseOnFilter) {
        // The typed text matches whatever its case, as the search does, and
        // the trailing asterisk stays a wildcard.
        dataSet->SetFilterOptions((savedFilterOptions_ & ~foNoPartialCompare) | foCaseInsensitive);
    }
    switch (limit_) {
    case slUseFilter:
        // The prefix condition is combined with the saved filter, so the application's own
        // condition still applies.
        dataSet->SetFilter(AndFilter(savedFilter_, PrefixFilterText(limitField_, text)));
        break;
    case slUseFilterRange:
        dataSet->SetFilter(AndFilter(savedFilter_, RangeFilterText(limitField_, text)));
        break;
    default:
        // slUseOnFilter leaves the Filter text alone; FilterRecord filters and passes on to the
        // saved handler.
        dataSet->SetOnFilterRecord(
            [this](TDataSet* filtered, bool& accept) { FilterRecord(filtered, accept); });
        break;
    }
    dataSet->SetFiltered(true);
    // The narrowed list shows while the user goes on typing.
    if (limit_ == slUseFilter) Application()->ProcessMessages();
}

void TNuvPopupDataList::StartLimit() {
    TDataSet* dataSet = ListDataSet();
    limitedDataSet_ = dataSet;
    // The limit kind and field are read once and stay fixed until EndLimit, even if the combo's
    // settings change meanwhile.
    limit_ = Combo()->EffectiveSearchLimitList();
    limitField_ = SearchField()->FieldName();
    savedFilter_ = dataSet->Filter();
    savedFilterOptions_ = dataSet->FilterOptions();
    savedFiltered_ = dataSet->Filtered();
    savedOnFilterRecord_ = dataSet->OnFilterRecord();
}

void TNuvPopupDataList::EndLimit() {
    if (!limitedDataSet_) return;
    TDataSet* dataSet = limitedDataSet_;
    // Cleared first, so the restore runs at most once per limit, even if it raises.
    limitedDataSet_ = nullptr;
    // Only what the limit changed is restored: the handler for slUseOnFilter, otherwise the filter
    // text and options.
    if (limit_ == slUseOnFilter) {
        dataSet->SetOnFilterRecord(savedOnFilterRecord_);
    } else {
        dataSet->SetFilter(savedFilter_);
        dataSet->SetFilterOptions(savedFilterOptions_);
    }
    dataSet->SetFiltered(savedFiltered_);
    savedOnFilterRecord_ = nullptr;
}

void TNuvPopupDataList::FilterRecord(TDataSet* dataSet, bool& accept) {
    TField* field = dataSet->FindField(limitField_);
    // Rejects by prefix first; only records that pass reach the application's own handler, which
    // may still reject them.
    accept = field && BeginsWithIgnoringCase(field->AsString(), searchText_);
    if (accept && savedOnFilterRecord_) savedOnFilterRecord_(dataSet, accept);
}

void TNuvPopupDataList::SearchStep(QChar c) {
    TField* field = SearchField();
    // Only data columns are searched.
    if (!field || field->FieldKind() != fkData) return;
    const bool numeric = IsNumeric(field);
    const bool digit = c >= u'0' && c <= u'9';
    // A numeric column takes digits only and other non-string columns take nothing, so Escape
    // clears the search only on a string column.
    if (!IsString(field) && !(numeric && digit)) return;
    if (c == QChar(VK_ESCAPE)) {
        SetSearchText(QString());
    } else if (c.unicode() >= 32 && ListActive() && !ReadOnly() &&
               (!DataSource() || (MasterField() && MasterField()->CanModify())) &&
               searchText_.size() < kMaxSearchLength) {
        // A printable character on an active, editable list (whose master field can change, if
        // there is a data source) extends the text, up to kMaxSearchLength characters.
        const QString text = searchText_ + c;
        TDataSet* dataSet = ListDataSet();
        try {
            ControlsDisabled quiet(dataSet);
            // For example, search "ab", typed "c" and record "Abcde" give the text "abc" and
            // MatchRest "de", and that record's key is selected.
            if (dataSet->Locate(field->FieldName(), text, loCaseInsensitive | loPartialKey)) {
                const QString rest = field->AsString().mid(text.size());
                // The key is read before SetSearchText, whose filtering can move the cursor.
                const QVariant key = KeyFieldObject() ? KeyFieldObject()->AsVariant() : QVariant();
                matchRest_ = rest;
                SetSearchText(text);
                SelectKeyValue(key);
            } else if (numeric && searchText_.size() <= kMaxNumberSearchLength) {
                SetSearchText(text);
                matchRest_.clear();
            }
        } catch (...) {
            // A filter or search the dataset refuses leaves the list as it is.
        }
    }
    // The combo repaints to show the new text and rest.
    if (TNuvCustomDBLookupCombo* combo = Combo()) combo->Invalidate();
}

void TNuvPopupDataList::Backspace() {
    if (searchText_.isEmpty()) return;
    // One character is removed, the list is narrowed again and the shorter text is located. An
    // empty text returns the list to the combo's current key.
    const QString text = WithoutLastCharacter(searchText_);
    TNuvCustomDBLookupCombo* combo = Combo();
    try {
        SetSearchText(text);
        TField* field = SearchField();
        TDataSet* dataSet = ListDataSet();
        if (!text.isEmpty()) {
            if (field && dataSet &&
                dataSet->Locate(field->FieldName(), text, loCaseInsensitive | loPartialKey)) {
                matchRest_ = field->AsString().mid(text.size());
                if (KeyFieldObject()) SetKeyValue(KeyFieldObject()->AsVariant());
            }
        } else if (combo) {
            SetKeyValue(combo->KeyValue());
        }
    } catch (...) {
        // As for a typed character: the list stays as it is.
    }
    if (combo) combo->Invalidate();
}

// --- Keys and mouse ----------------------------------------------------------

void TNuvPopupDataList::KeyPress(QChar& key) {
    // The platform list's own search (with its time-out) is replaced.
    TControl::KeyPress(key);
    // Backspace is handled after SearchStep, which ignores it as a character below 32.
    SearchStep(key);
    if (key == QChar(VK_BACK)) Backspace();
}

void TNuvPopupDataList::KeyDown(quint16& key, TShiftState shift) {
    // In a limited list the typed text survives navigation, since clearing it would drop the
    // narrowed filter.
    if (IsNavigationKey(key) && !searchText_.isEmpty() && !Limited()) {
        SetSearchText(QString());
        if (TNuvCustomDBLookupCombo* combo = Combo()) {
            // The combo's painting may move the dataset to locate its key.
            TDataSet* dataSet = ListDataSet();
            const TBookmark current = dataSet ? dataSet->GetBookmark() : TBookmark();
            combo->Repaint();
            // The saved position is restored only while its bookmark is still valid.
            if (!current.isEmpty() && dataSet->BookmarkValid(current))
                dataSet->GotoBookmark(current);
        }
    }
    TPopupDataList::KeyDown(key, shift);
}

void TNuvPopupDataList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Shifted up by the head height, so y equal to HeadHeight is the top of the first row.
    TPopupDataList::MouseDown(button, shift, x, y - HeadHeight());
}

void TNuvPopupDataList::MouseMove(TShiftState shift, int x, int y) {
    TPopupDataList::MouseMove(shift, x, y - HeadHeight());
}

void TNuvPopupDataList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Ctrl+click chooses a tree record at once.
    if (shift.testFlag(ssCtrl))
        if (TNuvCustomDBLookupCombo* combo = Combo()) combo->SetImmediateSelect(true);
    TPopupDataList::MouseUp(button, shift, x, y - HeadHeight());
}

} // namespace nuv
