#include "platform/ui/Menus.h"

#include "platform/ui/Control.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

TMenuItem* AddItem(TPopupMenu& menu, const QString& caption, TShortCut shortCut, QStringList& log) {
    auto* item = new TMenuItem;
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    item->SetOnClick([&log, caption](QObject*) { log << caption; });
    menu.Items()->Add(item);
    return item;
}

// A window with a control (an edit inside) carrying a menu of three items:
// Insert (Ctrl+Ins), Delete (Ctrl+Del, hidden), Edit (F2, disabled).
struct MenuForm {
    QWidget window;
    TControl* control = new TControl;
    QLineEdit* edit = new QLineEdit;
    TPopupMenu menu;
    QStringList log;
    TMenuItem *insert, *remove, *editItem;

    MenuForm() {
        control->SetInnerWidget(edit);
        control->SetPopupMenu(&menu);
        (new QVBoxLayout(&window))->addWidget(control);
        insert = AddItem(menu, "Insert", ShortCut(VK_INSERT, ssCtrl), log);
        AddItem(menu, "-", 0, log);
        remove = AddItem(menu, "Delete", ShortCut(VK_DELETE, ssCtrl), log);
        remove->SetVisible(false);
        editItem = AddItem(menu, "Edit", ShortCut(VK_F2, {}), log);
        editItem->SetEnabled(false);
        menu.SetOnPopup([this](QObject*) { log << "popup"; });
        menu.Items()->SetOnClick([this](QObject*) { log << "root"; });
        control->SetOnKeyDown(
            [this](QObject*, quint16& key, TShiftState) { log << QString("key %1").arg(key); });
        window.show();
        edit->setFocus();
        QCoreApplication::processEvents();
    }
};

QStringList Captions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? "-" : a->text() + (a->isEnabled() ? "" : " (disabled)"));
    return captions;
}

} // namespace

TEST(Menus, ShortcutsWorkForHiddenItemsButNotForDisabledOnes) {
    MenuForm f;
    QTest::keyClick(f.edit, Qt::Key_Delete, Qt::ControlModifier);
    // Ctrl itself arrives as a key first; then the root, then the hidden item.
    EXPECT_EQ(f.log, (QStringList{"key 17", "root", "Delete"}));
    EXPECT_EQ(f.menu.PopupComponent(), f.control);

    f.log.clear();
    QTest::keyClick(f.edit, Qt::Key_F2);
    EXPECT_EQ(f.log, (QStringList{"root", "key 113"})); // disabled: the key goes on to the control

    // The root's click may enable an item before the shortcut is matched.
    f.log.clear();
    f.menu.Items()->SetOnClick([&](QObject*) { f.editItem->SetEnabled(true); });
    QTest::keyClick(f.edit, Qt::Key_F2);
    EXPECT_EQ(f.log, (QStringList{"Edit"}));
}

TEST(Menus, AContextRequestPreparesThenShowsTheVisibleItems) {
    MenuForm f;
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(f.edit, &request);
    EXPECT_EQ(f.log, (QStringList{"popup", "root"}));
    ASSERT_NE(f.menu.ShownMenu(), nullptr);
    EXPECT_EQ(Captions(f.menu.ShownMenu()), (QStringList{"Insert", "-", "Edit (disabled)"}));
    f.menu.ShownMenu()->actions().first()->trigger();
    EXPECT_EQ(f.log.last(), "Insert");
    f.menu.ShownMenu()->close();

    // The menu key asks for it too.
    f.log.clear();
    QTest::keyClick(f.edit, Qt::Key_Menu);
    EXPECT_EQ(f.log, (QStringList{"popup", "root"}));
}

TEST(Menus, AControlWithoutAMenuUsesItsParentsForItself) {
    MenuForm f;
    auto* child = new TControl;
    auto* childEdit = new QLineEdit;
    child->SetInnerWidget(childEdit);
    f.control->layout()->addWidget(child); // a child control inside the control with the menu
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(childEdit, &request);
    EXPECT_EQ(f.menu.PopupComponent(), child);
    EXPECT_EQ(f.log, (QStringList{"popup", "root"}));

    // A freed menu is forgotten.
    auto* own = new TPopupMenu;
    child->SetPopupMenu(own);
    own->Free();
    EXPECT_EQ(child->PopupMenu(), nullptr);
}
