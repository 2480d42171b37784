#pragma once

#include "platform/ui/Colors.h"

#include <QFlags>
#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

class QPainter;

namespace nuv {

class TCanvas;

// What an owner-drawn item is: selected, focused, the edit part of a combo.
enum TOwnerDrawStateFlag {
    odSelected = 0x0001,
    odGrayed = 0x0002,
    odDisabled = 0x0004,
    odChecked = 0x0008,
    odFocused = 0x0010,
    odDefault = 0x0020,
    odComboBoxEdit = 0x1000,
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

using TDrawItemEvent =
    std::function<void(QObject* Sender, int Index, QRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(QObject* Sender, int Index, int& Height)>;

// Opens canvas on painter for one item: the brush and the font colour are
// the highlight ones for a selected item, the control's colour and the
// window text otherwise, the font is the widget's. draw runs inside; a focus
// rectangle follows for a focused item. The canvas is closed again even
// when draw throws.
void PaintOwnerDrawnItem(TCanvas* canvas, QPainter* painter, const QFont& font, TColor color,
                         QRect rect, TOwnerDrawState state, const std::function<void()>& draw);

// The delegate of an owner-drawn item view: painting and row heights are
// left to the control.
class TOwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using PaintFunction = std::function<void(QPainter*, int row, QRect, TOwnerDrawState)>;
    using HeightFunction = std::function<int(int row)>;
    TOwnerDrawDelegate(PaintFunction paint, HeightFunction height, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PaintFunction paint_;
    HeightFunction height_;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TDrawItemEvent)
Q_DECLARE_METATYPE(nuv::TMeasureItemEvent)
