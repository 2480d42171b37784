#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

namespace nuv {

class TControl;

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TDragOverEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
// The same type as TDragDropEvent: the second object is the drop target.
using TEndDragEvent = std::function<void(QObject* Sender, QObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(QObject* Sender)>;

// The in-process drag of one control onto another: the classic model, not
// Qt's drag objects. While a drag is pending or running, an application
// event filter watches every mouse and key event: a pending drag starts once
// the mouse has moved past the threshold; a running one asks the control
// under the mouse (the nearest TControl) whether it accepts, shows the
// source's DragCursor or crNoDrop, drops on release and cancels on Escape.
// Mouse events of a running drag are eaten, so nothing else reacts to them.
class TDragSession : public QObject {
    Q_OBJECT
public:
    // The session of the application, made on first use.
    static TDragSession& Instance();

    // threshold < 0: the platform's drag distance.
    void Begin(TControl* source, bool immediate, int threshold, QPoint globalStart);
    // Drops on the current target when drop is true and it accepts; else
    // cancels. Nothing happens without a drag.
    void End(bool drop);

    TControl* Source() const;
    bool Started() const { return started_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDragSession() = default;
    void Start();
    void MoveTo(QPoint globalPos);
    void Finish(TControl* target, QPoint globalPos, bool accepted);
    void UpdateCursor();
    void Reset();

    QPointer<TControl> source_;
    bool started_ = false;
    int threshold_ = 0;
    QPoint start_;
    QPoint last_;
    QPointer<TControl> target_;
    bool accepted_ = false;
    bool cursorSet_ = false;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TDragOverEvent)
Q_DECLARE_METATYPE(nuv::TDragDropEvent)
