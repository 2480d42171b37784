#pragma once

#include "library/dialogs/DiDual.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace nuv::test {

// Entries with objects: each text carries an object named like it, so a
// check can tell that an object travelled with its text.
class NamedObjects {
public:
    void Fill(TStrings* strings, const QStringList& texts) {
        for (const QString& text : texts) {
            objects_.push_back(std::make_unique<QObject>());
            objects_.back()->setObjectName(text);
            strings->AddObject(text, objects_.back().get());
        }
    }

private:
    std::vector<std::unique_ptr<QObject>> objects_;
};

// The texts whose object is missing or belongs to another text.
inline QStringList EntriesWithWrongObject(const TStrings* strings) {
    QStringList wrong;
    for (int i = 0; i < strings->Count(); ++i)
        if (!strings->Objects(i) || strings->Objects(i)->objectName() != strings->Strings(i))
            wrong << strings->Strings(i);
    return wrong;
}

// The texts of the entries, joined by blanks.
inline QString Joined(const TStrings* strings) {
    return strings->ToStringList().join(' ');
}
inline QString Joined(const TListBox* list) {
    return Joined(list->Items());
}

inline QList<int> SelectedRows(const TListBox* list) {
    QList<int> rows;
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i)) rows << i;
    return rows;
}

// A dual list dialog over the given entries (with objects), shown and
// active, driven by real mouse and key events. Errors raised in its
// handlers are collected instead of shown.
struct DualListDialog {
    NamedObjects objects;
    QStringList errors;
    TNuvDualListDlg* dialog = new TNuvDualListDlg;
    TListBox* src = dialog->SrcList;
    TListBox* dst = dialog->DstList;

    // shown false: left for ShowModal to show.
    DualListDialog(const QStringList& source, const QStringList& target, bool shown = true) {
        Application()->SetOnException(
            [this](QObject*, const std::exception& error) { errors << error.what(); });
        objects.Fill(src->Items(), source);
        objects.Fill(dst->Items(), target);
        if (!shown) return;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
    }
    ~DualListDialog() {
        Application()->SetOnException({});
        dialog->Free();
    }
    DualListDialog(const DualListDialog&) = delete;
    DualListDialog& operator=(const DualListDialog&) = delete;

    TListBox* other(TListBox* list) const { return list == src ? dst : src; }
    static QWidget* viewport(TListBox* list) { return list->ListWidget()->viewport(); }
    // The middle of entry row, in its list's viewport.
    static QPoint entryPoint(TListBox* list, int row) {
        return viewport(list)->mapFrom(list, list->ItemRect(row).center());
    }
    // A point of the list's empty area just below its entries.
    static QPoint justBelowEntries(TListBox* list) {
        const int count = list->Items()->Count();
        const int top =
            count ? viewport(list)->mapFrom(list, list->ItemRect(count - 1).bottomLeft()).y() : 0;
        return QPoint(20, top + 8);
    }
    // Near the bottom of the list's viewport, below the entries of a short list.
    static QPoint nearBottom(TListBox* list) { return QPoint(30, viewport(list)->height() - 6); }

    static void click(TListBox* list, int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(viewport(list), Qt::LeftButton, keys, entryPoint(list, row));
        QCoreApplication::processEvents();
    }
    // Selects exactly rows: a click on the first, Ctrl+clicks on the others.
    static void select(TListBox* list, const QList<int>& rows) {
        for (int i = 0; i < rows.size(); ++i)
            click(list, rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    // The presses and releases of a hand's double click.
    static void doubleClick(TListBox* list, int row) {
        const QPoint at = entryPoint(list, row);
        QTest::mouseClick(viewport(list), Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport(list), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    static void press(TSpeedButton* button) {
        QTest::mouseClick(button->InnerWidget(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void key(TListBox* list, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(list->ListWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Dragging by hand: a press at a point of a list, moves in steps to
    // points of either list, and the release.
    void pressAt(TListBox* list, QPoint at) {
        QTest::mousePress(viewport(list), Qt::LeftButton, {}, at);
        dragFrom_ = list;
        dragAt_ = at;
    }
    void moveTo(TListBox* list, QPoint at) {
        const QPoint end = viewport(dragFrom_)->mapFromGlobal(viewport(list)->mapToGlobal(at));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(viewport(dragFrom_), dragAt_ + (end - dragAt_) * step / 8);
        QTest::mouseMove(viewport(list), at);
        dragAt_ = end;
    }
    void releaseAt(TListBox* list, QPoint at) {
        QTest::mouseRelease(viewport(list), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The cursor a drag shows now.
    static int dragCursorShown() {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor ? int(cursor->shape()) : -1;
    }

    // The captions of the enabled arrow buttons, in their order.
    QString enabledArrows() const {
        QStringList on;
        for (TSpeedButton* b :
             {dialog->IncludeBtn, dialog->IncAllBtn, dialog->ExcludeBtn, dialog->ExAllBtn})
            if (b->Enabled()) on << b->Caption();
        return on.join(' ');
    }

private:
    TListBox* dragFrom_ = nullptr;
    QPoint dragAt_;
};

} // namespace nuv::test
