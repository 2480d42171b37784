/*
 * Runs the single in-process drag session. Begin records the source and installs an application
 * event filter, the filter turns mouse and key events into Start, MoveTo and Finish, and Reset
 * removes the filter and the override cursor. MoveTo finds the control under the mouse with
 * controlAt and asks it through DragOver whether it accepts. Source and target are guarded
 * pointers, so a control destroyed by a handler reads as null and each step checks for that.
 */
#include "platform/ui/DragDrop.h"

#include "platform/ui/Control.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace nuv {

namespace {

// The control under a screen position: the active window is asked first.
TControl* controlAt(QPoint globalPos) {
    // The first visible window whose geometry holds the position decides, even when no control is
    // found in it; later windows are not tried.
    QList<QWidget*> windows;
    if (QWidget* active = QApplication::activeWindow()) windows << active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!windows.contains(w)) windows << w;
    for (QWidget* window : windows) {
        if (!window->isVisible() || !window->geometry().contains(globalPos)) continue;
        QWidget* child = window->childAt(window->mapFromGlobal(globalPos));
        return ControlOf(child ? child : window);
    }
    return nullptr;
}

} // namespace

TDragSession& TDragSession::Instance() {
    static TDragSession session;
    return session;
}

TControl* TDragSession::Source() const {
    return source_.data();
}

void TDragSession::Begin(TControl* source, bool immediate, int threshold, QPoint globalStart) {
    // A new Begin cancels any earlier drag, whether pending or running.
    if (source_) End(false);
    if (!source) return;
    source_ = source;
    started_ = false;
    // A pending drag waits in the filter until the mouse has moved this far on either axis.
    threshold_ = threshold < 0 ? QApplication::startDragDistance() : threshold;
    start_ = last_ = globalStart;
    target_ = nullptr;
    accepted_ = false;
    qApp->installEventFilter(this);
    if (immediate) Start();
}

void TDragSession::End(bool drop) {
    if (!source_) return;
    if (!started_) {
        Reset();
        return;
    }
    // A drag that never started ends silently, with no handlers called; a running one drops only
    // when the last target accepted.
    Finish(target_, last_, drop && accepted_);
}

void TDragSession::Start() {
    started_ = true;
    source_->DoStartDrag();
    // DoStartDrag may destroy the source; MoveTo(last_) then gives the first target its
    // dsDragEnter.
    if (source_) MoveTo(last_);
}

void TDragSession::MoveTo(QPoint globalPos) {
    last_ = globalPos;
    TControl* target = controlAt(globalPos);
    // The old target hears dsDragLeave, and its answer is thrown away.
    if (target != target_ && target_) {
        bool ignored = false;
        const QPoint p = target_->mapFromGlobal(globalPos);
        target_->DragOver(source_, p.x(), p.y(), dsDragLeave, ignored);
    }
    const TDragState state = target == target_ ? dsDragMove : dsDragEnter;
    target_ = target;
    // Acceptance is asked afresh on each move, so a target must accept every dsDragMove to keep
    // the drop cursor.
    accepted_ = false;
    if (target && source_) {
        const QPoint p = target->mapFromGlobal(globalPos);
        target->DragOver(source_, p.x(), p.y(), state, accepted_);
    }
    UpdateCursor();
}

void TDragSession::UpdateCursor() {
    if (!source_) return;
    const QCursor cursor(QtCursorShapeOf(accepted_ ? source_->DragCursor() : int(crNoDrop)));
    // The override cursor is pushed once and only changed after that, so Reset needs a single
    // restore.
    if (cursorSet_) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        cursorSet_ = true;
    }
}

void TDragSession::Finish(TControl* target, QPoint globalPos, bool accepted) {
    // Copies are taken because Reset clears the members; the points are in the target's
    // coordinates, or in the source's when there is no target.
    QPointer<TControl> source = source_;
    QPointer<TControl> dropTarget = target;
    QPoint p;
    if (dropTarget) {
        p = dropTarget->mapFromGlobal(globalPos);
        bool ignored = false;
        dropTarget->DragOver(source, p.x(), p.y(), dsDragLeave, ignored);
    } else if (source) {
        p = source->mapFromGlobal(globalPos);
    }
    Reset(); // handlers below may start another drag
    // DragDrop runs only on an accepting target; DoEndDrag gets that target, or null when the drag
    // was cancelled.
    if (accepted && dropTarget) dropTarget->DragDrop(source, p.x(), p.y());
    if (source) source->DoEndDrag(accepted ? dropTarget.data() : nullptr, p.x(), p.y());
}

void TDragSession::Reset() {
    if (cursorSet_) QApplication::restoreOverrideCursor();
    cursorSet_ = false;
    qApp->removeEventFilter(this);
    source_ = nullptr;
    target_ = nullptr;
    started_ = false;
    accepted_ = false;
}

bool TDragSession::eventFilter(QObject* watched, QEvent* event) {
    if (!source_) {
        // The source went away during the drag.
        Reset();
        return false;
    }
    if (!watched->isWidgetType()) return false; // the same events reach the widgets
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!started_) {
            const QPoint moved = pos - start_;
            // Example with threshold 4: a move of (3, -2) passes through, while one of (5, 1)
            // starts the drag.
            if (std::abs(moved.x()) < threshold_ && std::abs(moved.y()) < threshold_) return false;
            last_ = pos;
            Start();
            return true;
        }
        MoveTo(pos);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A release before the threshold cancels the drag and lets the click reach the widget.
        if (!started_) {
            Reset();
            return false;
        }
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        MoveTo(pos);
        // MoveTo's handlers may have destroyed the source.
        if (source_) Finish(target_, pos, accepted_);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Clicks are eaten only while a drag runs.
        return started_;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (!started_) {
                Reset();
                return false;
            }
            Finish(target_, last_, false);
            return true;
        }
        // Escape cancels; while a drag runs, every other key is eaten too.
        return started_;
    default:
        return false;
    }
}

} // namespace nuv
