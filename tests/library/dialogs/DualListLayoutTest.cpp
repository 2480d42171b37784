/*
 * Checks the dual list dialog's fixed layout and keyboard order. The layout test covers each
 * control's bounds and caption against a table, whether the label texts fit the dialog's font, the
 * lists' multi-select and drag modes, and the modal results and icons of OK and Cancel. The order
 * test covers the Tab cycle over the lists and the two bit buttons. Each test builds a shown,
 * active DualListDialog from the fixture and reads the dialog's properties directly.
 */
#include "DualListFixture.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>

using namespace nuv;
using namespace nuv::test;

TEST(DualListLayout, ControlsSitWhereTheFormPutsThemWithTheirCaptions) {
    DualListDialog d({"A"}, {});
    TNuvDualListDlg* dlg = d.dialog;
    EXPECT_EQ(dlg->Caption(), "DualDialog");
    EXPECT_EQ(QSize(dlg->ClientWidth(), dlg->ClientHeight()), QSize(378, 250));
    // A dialog border: the size is fixed.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    // The frame's centre must lie within 2 pixels (Manhattan distance) of the available screen
    // area's centre, so the dialog opens centred, allowing for rounding.
    const QRect screen = dlg->screen()->availableGeometry();
    EXPECT_LE((dlg->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    struct Expected {
        TControl* control;
        QRect bounds;
        QString caption;
    };
    // Bounds are given as left, top, width and height, in the order QRect takes them.
    const Expected table[] = {
        {dlg->SrcLabel, {12, 8, 156, 16}, "Source list"},
        {dlg->DstLabel, {210, 8, 157, 16}, "Target list"},
        {dlg->SrcList, {8, 24, 161, 185}, ""},
        {dlg->DstList, {208, 24, 161, 185}, ""},
        {dlg->IncludeBtn, {176, 32, 24, 24}, ">"},
        {dlg->IncAllBtn, {176, 64, 24, 24}, ">>"},
        {dlg->ExcludeBtn, {176, 96, 24, 24}, "<"},
        {dlg->ExAllBtn, {176, 128, 24, 24}, "<<"},
        {dlg->OkBtn, {104, 216, 75, 25}, "OK"},
        {dlg->CancelBtn, {192, 216, 75, 25}, "Cancel"},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.control->Name().toStdString());
        EXPECT_EQ(e.control->BoundsRect(), e.bounds);
        EXPECT_TRUE(e.control->isVisible());
        // An empty caption marks the two lists, whose caption is not compared. Reading it through
        // the Caption property lets one check cover labels and buttons alike.
        if (!e.caption.isEmpty()) {
            EXPECT_EQ(e.control->property("Caption").toString(), e.caption);
        }
    }
    // The captions fit their labels in the dialog's font.
    for (TLabel* label : {dlg->SrcLabel, dlg->DstLabel}) {
        // The label's font, converted to a QFont, must give a line height and a caption advance
        // within the label's size.
        const QFontMetrics metrics(label->Font()->ToQFont());
        EXPECT_LE(metrics.height(), label->Height());
        EXPECT_LE(metrics.horizontalAdvance(label->Caption()), label->Width());
    }
    for (TListBox* list : {d.src, d.dst}) {
        // The move and key tests depend on these: Ctrl+clicks select several rows, and automatic
        // drag mode lets a press start a drag.
        EXPECT_TRUE(list->MultiSelect());
        EXPECT_EQ(list->DragMode(), dmAutomatic);
    }
    EXPECT_EQ(dlg->OkBtn->ModalResult(), mrOk);
    EXPECT_EQ(dlg->CancelBtn->ModalResult(), mrCancel);
    for (TBitBtn* button : {dlg->OkBtn, dlg->CancelBtn})
        EXPECT_FALSE(qobject_cast<QPushButton*>(button->InnerWidget())->icon().isNull());
}

TEST(DualListLayout, TabVisitsTheListsThenOkAndCancel) {
    DualListDialog d({"A", "B"}, {"X"});
    d.src->SetFocus();
    QStringList visited;
    // Four Tabs from SrcList should reach DstList, OkBtn, CancelBtn and then SrcList again. This
    // shows that the arrow buttons are skipped and that the cycle wraps.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The name is read from the control that ControlOf gives for the focused Qt widget.
        visited << ControlOf(QApplication::focusWidget())->Name();
    }
    EXPECT_EQ(visited, (QStringList{"DstList", "OkBtn", "CancelBtn", "SrcList"}));
    TNuvDualListDlg* dlg = d.dialog;
    EXPECT_EQ((QList<int>{dlg->SrcList->TabOrder(), dlg->DstList->TabOrder(),
                          dlg->OkBtn->TabOrder(), dlg->CancelBtn->TabOrder()}),
              (QList<int>{0, 1, 2, 3}));
    // The arrow buttons never take the focus.
    for (TSpeedButton* b : {dlg->IncludeBtn, dlg->IncAllBtn, dlg->ExcludeBtn, dlg->ExAllBtn})
        EXPECT_FALSE(b->CanFocus());
}
