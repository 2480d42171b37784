#include "platform/ui/Spin.h"

#include "platform/core/Exceptions.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace nuv {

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
    ApplyRange();
    spin_->setValue(0);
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
    if (minValue_ == 0 && maxValue_ == 0)
        spin_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        spin_->setRange(minValue_, maxValue_);
}

int TSpinEdit::Value() const {
    return spin_->value();
}

void TSpinEdit::SetValue(int value) {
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
    if (step < 1) throw Exception("Invalid increment %d", step);
    spin_->setSingleStep(step);
}

void TSpinEdit::SetEditorEnabled(bool on) {
    editorEnabled_ = on;
    spin_->lineEdit()->setReadOnly(!on);
}

QString TSpinEdit::Text() const {
    return spin_->text();
}

void TSpinEdit::SetText(const QString& text) {
    spin_->lineEdit()->setText(text);
}

void TSpinEdit::TextMayHaveChanged() {
    const QString text = Text();
    if (text == notifiedText_) return;
    notifiedText_ = text;
    Change();
}

void TSpinEdit::Change() {
    if (onChange_) onChange_(this);
}

TSpinButton::TSpinButton(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    SetTabStop(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::pressed, this, [this] { TakeFocus(); });
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { UpClick(); });
    connect(down_, &QToolButton::clicked, this, [this] { DownClick(); });
}

void TSpinButton::TakeFocus() {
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
    TControl::KeyDown(key, shift);
    if (key == VK_UP)
        UpClick();
    else if (key == VK_DOWN)
        DownClick();
}

} // namespace nuv
