/*
 * Wraps a Qt check box and a Qt radio button as controls. Each control hosts a subclassed Qt
 * widget as its inner widget, maps between its own states and Qt's check states, and turns the
 * widget's change signals into Click. The check box reports every state change, whether by the
 * user or by code. The radio button reports only when it becomes checked, and it unchecks the
 * other radio buttons under the same parent itself.
 */
#include "platform/ui/CheckBox.h"

#include <QCheckBox>
#include <QRadioButton>

namespace nuv {

namespace {

// Cycles unchecked -> checked -> grayed (when tristate) -> unchecked.
class CycleCheckBox : public QCheckBox {
protected:
    // Grayed is reached only from checked, and only while tristate is on. From grayed, a click
    // goes back to unchecked.
    void nextCheckState() override {
        switch (checkState()) {
        case Qt::Unchecked:
            setCheckState(Qt::Checked);
            break;
        case Qt::Checked:
            setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
            break;
        default:
            setCheckState(Qt::Unchecked);
            break;
        }
    }
};

// Clicking a checked radio button leaves it checked.
class StickyRadioButton : public QRadioButton {
protected:
    // A click therefore never unchecks the button. Only SetChecked(false) or the checking of a
    // sibling clears it.
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }
};

Qt::CheckState qtState(TCheckBoxState state) {
    return state == cbChecked  ? Qt::Checked
           : state == cbGrayed ? Qt::PartiallyChecked
                               : Qt::Unchecked;
}

} // namespace

TCheckBox::TCheckBox(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), box_(new CycleCheckBox) {
    SetInnerWidget(box_);
    SetClicksOnRelease(false);
    SetParentColor(true);
    // stateChanged also fires when code sets the state, so SetState and SetChecked raise OnClick
    // as well.
    connect(box_, &QCheckBox::stateChanged, this, [this] { Click(); });
    resize(97, 17);
}

QString TCheckBox::Caption() const {
    return box_->text();
}

void TCheckBox::SetCaption(const QString& caption) {
    box_->setText(caption);
}

TCheckBoxState TCheckBox::State() const {
    switch (box_->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState state) {
    // Rejects any value outside the enum, for example a state of 3 read from a stream.
    if (int(state) < 0 || int(state) > int(cbGrayed))
        throw EConvertError("Invalid check box state %d", int(state));
    // Qt holds a partially checked state only while tristate is on, so tristate is switched on
    // before the state is set.
    if (state == cbGrayed) box_->setTristate(true);
    box_->setCheckState(qtState(state));
}

void TCheckBox::SetAllowGrayed(bool on) {
    allowGrayed_ = on;
    // Qt forgets a grayed state when tristate goes off; keep it readable.
    box_->setTristate(on || State() == cbGrayed);
}

TRadioButton::TRadioButton(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), button_(new StickyRadioButton) {
    // Each button sits in its own control, so Qt's exclusivity among
    // siblings cannot work; SetChecked does it.
    button_->setAutoExclusive(false);
    SetInnerWidget(button_);
    SetClicksOnRelease(false);
    SetParentColor(true);
    // toggled fires for user clicks and for code alike. Calling SetChecked(true) here makes a
    // click also uncheck the siblings. Unchecking is ignored, so only checking raises OnClick.
    connect(button_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        SetChecked(true);
        Click();
    });
    resize(113, 17);
}

QString TRadioButton::Caption() const {
    return button_->text();
}

void TRadioButton::SetCaption(const QString& caption) {
    button_->setText(caption);
}

bool TRadioButton::Checked() const {
    return button_->isChecked();
}

void TRadioButton::SetChecked(bool on) {
    button_->setChecked(on);
    // Only TRadioButton children of the same parent are cleared. Unchecking touches no other
    // button, and a button without a parent has no group.
    if (!on || !parentWidget()) return;
    for (QObject* sibling : parentWidget()->children())
        if (auto* other = qobject_cast<TRadioButton*>(sibling); other && other != this)
            other->button_->setChecked(false);
}

} // namespace nuv
