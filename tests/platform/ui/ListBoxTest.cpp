#include "platform/ui/ListBox.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// A shown, active window with list boxes side by side; the first has the
// focus.
struct ListWindow {
    QWidget window;
    QList<TListBox*> lists;
    QStringList log;

    explicit ListWindow(int count = 1, const QString& lines = "A\nB\nC\nD\nE") {
        auto* layout = new QHBoxLayout(&window);
        for (int i = 0; i < count; ++i) {
            auto* list = new TListBox;
            list->SetName(QString("List%1").arg(i + 1));
            list->Items()->SetText(lines);
            list->SetOnClick([this, list](QObject*) { log << list->Name() + " click"; });
            layout->addWidget(list);
            lists << list;
        }
        window.resize(300, 140);
        window.show();
        QApplication::setActiveWindow(&window);
        lists[0]->setFocus();
        QCoreApplication::processEvents();
    }
    TListBox* list(int i = 0) { return lists[i]; }
    QWidget* viewport(int i = 0) { return lists[i]->ListWidget()->viewport(); }
    // Where item row of list i lies, in the coordinates of its viewport.
    QPoint itemPoint(int i, int row) {
        return viewport(i)->mapFrom(lists[i], lists[i]->ItemRect(row).center());
    }
};

QList<int> selectedRows(TListBox* list) {
    QList<int> rows;
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i)) rows << i;
    return rows;
}

} // namespace

TEST(ListBox, MultipleSelectionByCodeAndByClicks) {
    ListWindow w;
    TListBox* list = w.list();
    list->SetMultiSelect(true);
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(selectedRows(list), (QList<int>{1, 3}));
    EXPECT_TRUE(w.log.isEmpty()); // code clicks nothing

    QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::ControlModifier, w.itemPoint(0, 4));
    EXPECT_EQ(selectedRows(list), (QList<int>{1, 3, 4}));
    EXPECT_EQ(list->ItemIndex(), 4); // the focused item
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, w.itemPoint(0, 0));
    EXPECT_EQ(selectedRows(list), (QList<int>{0}));
    EXPECT_EQ(w.log, (QStringList{"List1 click", "List1 click"}));

    // Without extended selection every click toggles.
    list->SetExtendedSelect(false);
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, w.itemPoint(0, 2));
    EXPECT_EQ(selectedRows(list), (QList<int>{0, 2}));

    // Back to single selection: one item at most.
    list->SetMultiSelect(false);
    EXPECT_EQ(list->SelCount(), 1);
    list->SetSelected(3, true);
    EXPECT_EQ(selectedRows(list), (QList<int>{3}));
    EXPECT_EQ(list->ItemIndex(), 3);
    list->SetSelected(3, false);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_THROW(list->Selected(5), EListError);
    EXPECT_THROW(list->SetItemIndex(-2), EListError);
}

TEST(ListBox, ObjectsAndSelectionFollowTheirLines) {
    ListWindow w(1, "");
    TListBox* list = w.list();
    QObject pear, apple, fig;
    list->SetMultiSelect(true);
    list->Items()->AddObject("pear", &pear);
    list->Items()->AddObject("Apple", &apple);
    list->Items()->AddObject("fig", &fig);
    list->SetSelected(0, true); // pear

    list->SetSorted(true);
    EXPECT_EQ(list->Items()->ToStringList(), (QStringList{"Apple", "fig", "pear"}));
    EXPECT_EQ(list->Items()->Objects(0), &apple);
    EXPECT_EQ(list->Items()->Objects(2), &pear);
    EXPECT_EQ(selectedRows(list), (QList<int>{2}));

    EXPECT_EQ(list->Items()->AddObject("banana", &fig), 1);
    EXPECT_EQ(selectedRows(list), (QList<int>{3}));
    list->Items()->Delete(0);
    EXPECT_EQ(list->Items()->Objects(0), &fig);
    EXPECT_EQ(list->Items()->Objects(2), &pear);
    EXPECT_EQ(selectedRows(list), (QList<int>{2}));
    EXPECT_THROW(list->Items()->Move(0, 1), EListError);

    // The widget's own changes are Items' changes.
    delete list->ListWidget()->takeItem(1);
    EXPECT_EQ(list->Items()->ToStringList(), (QStringList{"banana", "pear"}));
    EXPECT_EQ(list->Items()->Objects(1), &pear);
    list->Clear();
    EXPECT_EQ(list->ListWidget()->count(), 0);
    EXPECT_EQ(list->SelCount(), 0);
}

TEST(ListBox, ItemAtPosAndItemRectAgree) {
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString("Line %1").arg(i);
    ListWindow w(1, lines.join('\n'));
    TListBox* list = w.list();
    for (int top : {0, 10}) {
        list->SetTopIndex(top);
        EXPECT_EQ(list->TopIndex(), top);
        EXPECT_EQ(list->ItemAtPos(list->ItemRect(top).topLeft(), true), top);
        for (int i = top; i < top + 3; ++i) {
            const QRect rect = list->ItemRect(i);
            EXPECT_EQ(rect.height(), list->ItemHeight());
            EXPECT_EQ(list->ItemAtPos(rect.center(), true), i);
            EXPECT_EQ(list->ItemAtPos(rect.bottomLeft(), true), i);
        }
    }
    EXPECT_EQ(list->ItemAtPos(QPoint(-5, 5), false), -1);

    // Below the last item: nothing, or the place after the last one.
    list->Items()->SetText("A\nB");
    const QPoint below = list->ItemRect(1).bottomLeft() + QPoint(0, 10);
    EXPECT_EQ(list->ItemAtPos(below, true), -1);
    EXPECT_EQ(list->ItemAtPos(below, false), 2);
    EXPECT_THROW(list->ItemRect(2), EListError);
}

TEST(ListBox, KeysMoveItemIndexUnlessTheControlTakesThem) {
    ListWindow w;
    TListBox* list = w.list();
    list->SetItemIndex(0);
    QTest::keyClick(list->ListWidget(), Qt::Key_Down);
    QTest::keyClick(list->ListWidget(), Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 2);
    QTest::keyClick(list->ListWidget(), Qt::Key_End);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(w.log, (QStringList{"List1 click", "List1 click", "List1 click"}));

    list->SetOnKeyDown([](QObject*, quint16& key, TShiftState shift) {
        if (key == VK_UP && shift == TShiftState(ssCtrl)) key = 0;
    });
    QTest::keyClick(list->ListWidget(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(list->ItemIndex(), 4);
}

TEST(ListBox, OwnerDrawnItemsAreDrawnOnTheCanvas) {
    ListWindow w;
    TListBox* list = w.list();
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(18);
    list->SetItemIndex(1);
    QStringList drawn;
    list->SetOnDrawItem([&](QObject*, int index, QRect rect, TOwnerDrawState state) {
        drawn << QString("%1 %2%3")
                     .arg(index)
                     .arg(rect.height())
                     .arg(state.testFlag(odSelected) ? " selected" : "");
        list->Canvas()->TextRect(rect, rect.left() + 1, rect.top(), list->Items()->Strings(index));
    });
    TCanvasRecorder recorder;
    list->Canvas()->SetRecorder(&recorder);
    w.viewport()->grab();
    EXPECT_EQ(drawn, (QStringList{"0 18", "1 18 selected", "2 18", "3 18", "4 18"}));
    EXPECT_EQ(list->ItemRect(2).height(), 18);
    const TCanvasRecord* b = recorder.FindText("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->brushColor, clHighlight);
    // The item's rectangle on the canvas is its ItemRect, seen from the viewport.
    EXPECT_EQ(b->rect, list->ItemRect(1).translated(-w.viewport()->mapTo(list, QPoint())));
}

namespace {

// Two lists that hand their selected items to each other by dragging, with
// the dual-list rules: a list with nothing selected drags nothing, and
// several items are not dropped on their own list.
struct DualLists : ListWindow {
    QStringList ended;

    DualLists() : ListWindow(2) {
        list(1)->Items()->SetText("X\nY");
        for (TListBox* l : lists) {
            l->SetMultiSelect(true);
            l->SetDragMode(dmAutomatic);
            l->SetOnDragOver([](QObject* sender, QObject* source, int, int, TDragState,
                                bool& accept) {
                auto* from = qobject_cast<TListBox*>(source);
                accept = from && from->SelCount() > 0 && (from->SelCount() == 1 || sender != from);
            });
            l->SetOnDragDrop([](QObject* sender, QObject* source, int, int) {
                auto* from = static_cast<TListBox*>(source);
                auto* to = static_cast<TListBox*>(sender);
                for (int i = from->Items()->Count() - 1; i >= 0; --i)
                    if (from->Selected(i)) {
                        to->Items()->AddObject(from->Items()->Strings(i),
                                               from->Items()->Objects(i));
                        from->Items()->Delete(i);
                    }
            });
            l->SetOnEndDrag([this, l](QObject*, QObject* target, int, int) {
                auto* to = qobject_cast<TListBox*>(target);
                ended << l->Name() + " to " + (to ? to->Name() : "nothing");
            });
        }
    }
    // Presses on item row of list from, moves in steps and releases over
    // list to at point, as a hand would. A press right after a click on the
    // same spot is the second of a double click: Qt follows it with a
    // double-click event.
    void drag(int from, int row, int to, QPoint at, bool secondOfDoubleClick = false) {
        const QPoint start = itemPoint(from, row);
        QTest::mousePress(viewport(from), Qt::LeftButton, {}, start);
        if (secondOfDoubleClick) QTest::mouseDClick(viewport(from), Qt::LeftButton, {}, start);
        const QPoint end = viewport(from)->mapFromGlobal(viewport(to)->mapToGlobal(at));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(viewport(from), start + (end - start) * step / 8);
        QTest::mouseMove(viewport(to), at);
        QTest::mouseRelease(viewport(to), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(ListBox, DraggingMovesTheSelectedItemsToAnotherListThatAccepts) {
    DualLists w;
    QObject b;
    w.list(0)->Items()->SetObjects(1, &b);
    w.list(0)->SetSelected(1, true);
    w.list(0)->SetSelected(3, true);

    // Pressing on a selected item keeps the selection, so both travel.
    w.drag(0, 3, 1, QPoint(20, 60));
    EXPECT_EQ(w.list(0)->Items()->ToStringList(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(w.list(1)->Items()->ToStringList(), (QStringList{"X", "Y", "D", "B"}));
    EXPECT_EQ(w.list(1)->Items()->Objects(3), &b);
    EXPECT_EQ(w.ended, (QStringList{"List1 to List2"}));

    // Pressing on an unselected item selects just that one and drags it.
    w.drag(1, 0, 0, QPoint(20, 70));
    EXPECT_EQ(w.list(1)->Items()->ToStringList(), (QStringList{"Y", "D", "B"}));
    EXPECT_EQ(w.list(0)->Items()->ToStringList(), (QStringList{"A", "C", "E", "X"}));
}

TEST(ListBox, ARefusedDropChangesNothing) {
    DualLists w;
    w.list(0)->SetSelected(0, true);
    w.list(0)->SetSelected(2, true);

    // Two items onto their own list: refused.
    w.drag(0, 2, 0, w.itemPoint(0, 4));
    EXPECT_EQ(w.list(0)->Items()->ToStringList(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(selectedRows(w.list(0)), (QList<int>{0, 2}));
    EXPECT_EQ(w.ended, (QStringList{"List1 to nothing"}));
    EXPECT_FALSE(w.list(0)->Dragging());
    EXPECT_EQ(w.list(1)->Items()->Count(), 2);

    // A click on a selected item that never became a drag keeps the selection.
    QTest::mouseClick(w.viewport(0), Qt::LeftButton, {}, w.itemPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedRows(w.list(0)), (QList<int>{0, 2}));
    EXPECT_FALSE(w.list(0)->Dragging());
}

TEST(ListBox, DraggingRightAfterAClickKeepsTheSelectionWithOrWithoutExtendedSelect) {
    for (bool extended : {true, false}) {
        SCOPED_TRACE(extended ? "extended" : "toggling");
        DualLists w;
        w.list(0)->SetExtendedSelect(extended);
        // Ctrl+clicks add to an extended selection; plain clicks toggle.
        const Qt::KeyboardModifiers adding = extended ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mouseClick(w.viewport(0), Qt::LeftButton, adding, w.itemPoint(0, 1));
        QTest::mouseClick(w.viewport(0), Qt::LeftButton, adding, w.itemPoint(0, 3));
        // A click on a selected item keeps it; pressing it again at once
        // drags both.
        QTest::mouseClick(w.viewport(0), Qt::LeftButton, {}, w.itemPoint(0, 1));
        ASSERT_EQ(selectedRows(w.list(0)), (QList<int>{1, 3}));

        w.drag(0, 1, 1, QPoint(20, 60), true);
        EXPECT_EQ(w.list(0)->Items()->ToStringList(), (QStringList{"A", "C", "E"}));
        EXPECT_EQ(w.list(1)->Items()->ToStringList(), (QStringList{"X", "Y", "D", "B"}));
    }
}
