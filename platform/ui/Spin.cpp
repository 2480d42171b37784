/*
 * Implements a whole-number edit (TSpinEdit) and a pair of arrow buttons (TSpinButton). TSpinEdit
 * wraps InnerSpin, a QSpinBox, and sends every way its text can change to TextMayHaveChanged. That
 * method compares the text with notifiedText_, so OnChange fires once for each distinct text.
 * MinValue and MaxValue pass through ApplyRange to the spin box, which then clamps values.
 * TSpinButton stacks two GlyphButtons: a press moves the focus first, a click then raises
 * OnUpClick or OnDownClick, and the Up and Down keys raise them too.
 */
#include "platform/ui/Spin.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Bitmap.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace nuv {

namespace {

// A spin button's half: its arrow, or the glyph while that has a picture.
// The glyph is read at every painting, so drawing on it needs no setter.
class GlyphButton : public QToolButton {
public:
    GlyphButton(const TBitmap* glyph, QWidget* parent) : QToolButton(parent), glyph_(glyph) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // An empty glyph leaves the tool button to draw its own arrow.
        if (glyph_->Empty()) {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QImage image = glyph_->ToImage();
        // Clearing the arrow type and the Arrow feature makes the style draw the icon; with either
        // left set, the arrow would be drawn in its place.
        option.arrowType = Qt::NoArrow;
        option.features &= ~QStyleOptionToolButton::Arrow;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        option.icon = QIcon(QPixmap::fromImage(image));
        // The icon size equals the image size, so the picture is drawn at its own size rather than
        // scaled to the style's default icon size.
        option.iconSize = image.size();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    const TBitmap* glyph_;
};

} // namespace

// QSpinBox keeps its edit to itself; the control needs it for the text and
// for read-only editing. Numbers are plain digits in every locale (Qt would
// group the lowest value's digits).
class TSpinEdit::InnerSpin : public QSpinBox {
public:
    using QSpinBox::lineEdit;
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QString::number(value); }
    int valueFromText(const QString& text) const override { return text.toInt(); }
};

TSpinEdit::TSpinEdit(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), spin_(new InnerSpin(this)) {
    SetColor(clWindow);
    // The range is applied before setValue(0), so 0 is set within whatever limits apply.
    ApplyRange();
    spin_->setValue(0);
    // Seeding notifiedText_ with the starting text means a signal that repeats that text does not
    // raise OnChange.
    notifiedText_ = Text();
    SetInnerWidget(spin_);
    // Every change of the text: typed (also what is no number yet), set by
    // value, or put back on leaving (which the spin box does silently).
    connect(spin_->lineEdit(), &QLineEdit::textChanged, this, [this] { TextMayHaveChanged(); });
    connect(spin_, &QSpinBox::textChanged, this, [this] { TextMayHaveChanged(); });
    connect(spin_, &QSpinBox::editingFinished, this, [this] { TextMayHaveChanged(); });
}

TSpinEdit::~TSpinEdit() {
    // The widget outlives this part of the control (children go last).
    spin_->disconnect(this);
}

QSpinBox* TSpinEdit::SpinWidget() const {
    return spin_;
}

void TSpinEdit::ApplyRange() {
    // Only both limits at zero mean no limit: MinValue -5 with MaxValue 0 gives the range -5..0,
    // not an open one.
    if (minValue_ == 0 && maxValue_ == 0)
        spin_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        spin_->setRange(minValue_, maxValue_);
}

int TSpinEdit::Value() const {
    return spin_->value();
}

void TSpinEdit::SetValue(int value) {
    // QSpinBox clamps value into the current range, so a value set from code also obeys MinValue
    // and MaxValue.
    spin_->setValue(value);
}

void TSpinEdit::SetMinValue(int value) {
    minValue_ = value;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int value) {
    maxValue_ = value;
    ApplyRange();
}

int TSpinEdit::Increment() const {
    return spin_->singleStep();
}

void TSpinEdit::SetIncrement(int step) {
    // A step below 1 throws before the spin box is touched, so the old increment stays.
    if (step < 1) throw Exception("Invalid increment %d", step);
    spin_->setSingleStep(step);
}

void TSpinEdit::SetEditorEnabled(bool on) {
    editorEnabled_ = on;
    // Only the line edit becomes read-only, not the spin box, so the arrows and keys still step
    // the value.
    spin_->lineEdit()->setReadOnly(!on);
}

QString TSpinEdit::Text() const {
    return spin_->text();
}

void TSpinEdit::SetText(const QString& text) {
    // Setting the line edit directly keeps text that is not a number as it stands; its textChanged
    // signal still reaches TextMayHaveChanged.
    spin_->lineEdit()->setText(text);
}

void TSpinEdit::TextMayHaveChanged() {
    const QString text = Text();
    // Several signals report the same change: typing "12" fires the line edit's textChanged and
    // then the spin box's, both carrying "12", and only the first one calls Change.
    if (text == notifiedText_) return;
    notifiedText_ = text;
    Change();
}

void TSpinEdit::Change() {
    // With no handler set, a change is recorded in notifiedText_ but raises nothing.
    if (onChange_) onChange_(this);
}

// The members initialise in declaration order, so both bitmaps exist before the GlyphButtons
// receive pointers to them.
TSpinButton::TSpinButton(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), upGlyph_(new TBitmap(this)), downGlyph_(new TBitmap(this)),
      up_(new GlyphButton(upGlyph_, this)), down_(new GlyphButton(downGlyph_, this)) {
    // Not a tab stop by default, so a click passes the focus only to FocusControl unless TabStop
    // is turned on.
    SetTabStop(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        // The inner buttons never take the focus themselves; TakeFocus decides where it goes.
        button->setFocusPolicy(Qt::NoFocus);
        // Auto-repeat keeps emitting clicked while a button is held down.
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        // pressed comes before clicked, so the focus has moved before the click handler runs.
        connect(button, &QToolButton::pressed, this, [this] { TakeFocus(); });
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { UpClick(); });
    connect(down_, &QToolButton::clicked, this, [this] { DownClick(); });
}

void TSpinButton::SetUpGlyph(TBitmap* glyph) {
    AssignGlyph(upGlyph_, glyph, up_);
}

void TSpinButton::SetDownGlyph(TBitmap* glyph) {
    AssignGlyph(downGlyph_, glyph, down_);
}

void TSpinButton::AssignGlyph(TBitmap* own, TBitmap* glyph, QToolButton* button) {
    // Assign copies the picture into the control's own bitmap; nullptr empties it, so paintEvent
    // falls back to the arrow.
    if (glyph)
        own->Assign(glyph);
    else
        own->FromImage(QImage());
    // The button repaints now, since GlyphButton reads the glyph only when it paints.
    button->update();
}

void TSpinButton::TakeFocus() {
    // The QPointer is null once FocusControl is destroyed; a disabled or hidden target also falls
    // through to the button's own focus, and only when it is a tab stop.
    if (focusControl_ && focusControl_->isEnabled() && focusControl_->isVisible()) {
        if (!focusControl_->hasFocus()) focusControl_->setFocus(Qt::MouseFocusReason);
    } else if (TabStop() && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
}

void TSpinButton::UpClick() {
    if (onUpClick_) onUpClick_(this);
}

void TSpinButton::DownClick() {
    if (onDownClick_) onDownClick_(this);
}

void TSpinButton::KeyDown(quint16& key, TShiftState shift) {
    // key is read after TControl::KeyDown returns, so the arrow test sees whatever value the base
    // handler leaves in it.
    TControl::KeyDown(key, shift);
    if (key == VK_UP)
        UpClick();
    else if (key == VK_DOWN)
        DownClick();
}

} // namespace nuv
