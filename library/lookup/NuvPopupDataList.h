#pragma once

#include "library/lookup/NuvLookTypes.h"
#include "platform/db/DBEvents.h"
#include "platform/db/FilterExpression.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/dbui/PopupWindow.h" // PopupDataList.h reads its QPointer

#include <QPointer>

namespace nuv {

class TNuvCustomDBLookupCombo;

// The list a lookup combo drops down. It searches as the user types, in
// the combo's search column, and keeps the typed text (SearchText) and the
// rest of the matching value (MatchRest) for the combo to show. With a
// limiting SearchLimitList it narrows its dataset to the matching records
// while searching, and gives the application's filter back when the
// search ends. A head area above the rows shows the combo's HeadText, its
// HeadLines or the column titles; tree records with children carry "+".
//
// Its settings come from the combo that owns it, read when used.
class TNuvPopupDataList : public TPopupDataList {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNuvPopupDataList(TComponentCore* owner = nullptr,
                                           QWidget* parent = nullptr);
    ~TNuvPopupDataList() override;

    // The combo that owns the list (nullptr for a list of no such owner).
    TNuvCustomDBLookupCombo* Combo() const;

    const QString& SearchText() const { return searchText_; }
    // Sets the search text and, with a limiting SearchLimitList on a string
    // search column, narrows the list dataset to the records that begin
    // with it, whatever their case; an empty text gives the dataset's own
    // Filter, FilterOptions, Filtered and OnFilterRecord back. A filter the dataset refuses raises;
    // the search text is then already set and the saved filter is restored when the search ends.
    virtual void SetSearchText(const QString& text);
    // The rest of the matching record's search-column text after the typed
    // characters.
    const QString& MatchRest() const { return matchRest_; }

    bool HeadArea() const { return headArea_; }
    void SetHeadArea(bool on) { headArea_ = on; }
    qint16 HeadLineCount() const { return headLineCount_; }
    void SetHeadLineCount(qint16 count) { headLineCount_ = count; }
    // Height of the head area (0 without one).
    int HeadHeight() const;

    // The search column exists and is a string field, and SearchLimitList
    // limits the list.
    bool Limited() const;

    void SetListBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // One typed character narrows the search (Escape ends it); characters
    // the search column cannot take are ignored.
    void SearchStep(QChar c);
    void Backspace();
    void StartLimit();
    void EndLimit();
    // Accepts the records whose search column begins with SearchText.
    void FilterRecord(TDataSet* dataSet, bool& accept);

    void PaintHead(int w, int h);
    void PaintHeadText(const QString& text, int w, int h);
    void PaintHeadLines(int h);
    void PaintTitles(int w);
    void PaintRow(int row, int w, int h);
    // Left edge and width of the columns that fit, in order; the first one
    // is widened by the tree marker.
    QList<QPair<int, int>> ColumnSpans(int w) const;
    TField* TreeMarkerField() const;
    int MarkerWidth() const;
    TColor LineColor() const;
    TColor FontColor() const;

    QString searchText_;
    QString matchRest_;
    bool headArea_ = false;
    qint16 headLineCount_ = 1;
    // While a limit is in force: the dataset limited, how and by which
    // field, and the application's filter to give back.
    QPointer<TDataSet> limitedDataSet_;
    TNuvSearchLimitList limit_ = slNone;
    QString limitField_;
    QString savedFilter_;
    TFilterOptions savedFilterOptions_;
    bool savedFiltered_ = false;
    TFilterRecordEvent savedOnFilterRecord_;
};

} // namespace nuv
