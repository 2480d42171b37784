#pragma once

#include "platform/ui/Panels.h"

class QRadioButton;

namespace nuv {

class TStrings;
class TStringList;

// A group box of radio buttons, one per line of Items, laid out in Columns
// (filled top to bottom). ItemIndex is the checked item, -1 for none;
// OnClick runs whenever it changes, by a click or by code. Keys on the
// buttons pass through the group's key translation (OnKeyDown...) first.
class TRadioGroup : public TCustomGroupBox {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/core/Strings.h")
    Q_PROPERTY(nuv::TStrings* Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    Q_INVOKABLE explicit TRadioGroup(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TStrings* Items() const;
    void SetItems(TStrings* items);
    int ItemIndex() const { return itemIndex_; }
    // -1 clears; other indexes out of range raise EListError.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    // 1 to 16, as the classic control allows; others raise EConvertError.
    void SetColumns(int columns);

    int ButtonCount() const { return int(buttons_.size()); }
    QRadioButton* Buttons(int index) const { return buttons_.value(index); }

protected:
    void BoundsChanged() override;
    void FontChanged() override;

private:
    void RebuildButtons();
    void ArrangeButtons();
    void ButtonToggled(int index, bool on);

    TStringList* items_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

} // namespace nuv
