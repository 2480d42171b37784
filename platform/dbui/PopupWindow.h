#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

namespace nuv {

// The window a drop-down list is shown in: a top-level frame of one pixel
// around its content that never takes the activation, so the control that
// dropped it down keeps the focus and its window stays active.
class TPopupWindow : public QFrame {
    Q_OBJECT

public:
    static constexpr int BorderWidth = 1;

    explicit TPopupWindow(QWidget* parent = nullptr);
    ~TPopupWindow() override;

    // Moves the window under another parent, keeping it a popup window.
    void SetOwnerWidget(QWidget* parent);
    // The window's children are being destroyed with it.
    bool Dying() const { return dying_; }

private:
    bool dying_ = false;
};

// While installed, calls OnPress for every mouse press of the application
// outside the widgets it watches (the combo and its popup window).
class TOutsideClickWatcher : public QObject {
    Q_OBJECT

public:
    explicit TOutsideClickWatcher(QObject* parent = nullptr) : QObject(parent) {}
    ~TOutsideClickWatcher() override;

    void Start(QList<QWidget*> inside);
    void Stop();
    bool Watching() const { return watching_; }

    std::function<void()> OnPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Inside(QWidget* widget) const;

    QList<QPointer<QWidget>> inside_;
    bool watching_ = false;
};

} // namespace nuv
