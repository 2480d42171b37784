#pragma once

#include "platform/ui/Control.h"

class QCheckBox;
class QRadioButton;

namespace nuv {

// A check box. OnClick runs whenever the state changes, by the user or by
// code. Clicking cycles unchecked, checked and, with AllowGrayed, grayed.
class TCheckBox : public TControl {
    Q_OBJECT
public:
    enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
    Q_ENUM(TCheckBoxState)

private:
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(TCheckBoxState State READ State WRITE SetState)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)

public:
    Q_INVOKABLE explicit TCheckBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool on) { SetState(on ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    // Code may set cbGrayed whatever AllowGrayed, which governs clicks only.
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool on);

private:
    QCheckBox* box_;
    bool allowGrayed_ = false;
};

using TCheckBoxState = TCheckBox::TCheckBoxState;
inline constexpr TCheckBoxState cbUnchecked = TCheckBox::cbUnchecked;
inline constexpr TCheckBoxState cbChecked = TCheckBox::cbChecked;
inline constexpr TCheckBoxState cbGrayed = TCheckBox::cbGrayed;

// A radio button; checking it unchecks the other radio buttons of the same
// parent. OnClick runs when it becomes checked.
class TRadioButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    Q_INVOKABLE explicit TRadioButton(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool on);

private:
    QRadioButton* button_;
};

} // namespace nuv
