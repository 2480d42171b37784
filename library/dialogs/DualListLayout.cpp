#include "library/dialogs/NuvDualListDlg.h"
#include "platform/core/DeferredCall.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

namespace nuv {

TNuvDualListDlg::TNuvDualListDlg(TComponentCore* owner) : TForm(owner) {
    SetCaption("DualDialog");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(378);
    SetClientHeight(250);
    CreateControls();
    SetOnActivate([this](QObject* sender) { FormActivate(sender); });
}

void TNuvDualListDlg::CreateControls() {
    // The controls that take the focus are made first, in their tab order
    // (lists, OK, Cancel), so the window's focus chain is that order from
    // the start, wrapping from Cancel back to the source list.
    SrcList = MakeList("SrcList", QRect(8, 24, 161, 185));
    DstList = MakeList("DstList", QRect(208, 24, 161, 185));
    // A double click acts once the list has taken it, as a press on what is
    // under the mouse: acting first would let that press fall on the entry
    // that moved into the place, or on none after the last.
    SrcList->SetOnDblClick(
        [this](QObject* sender) { PostCall(this, [this, sender] { IncludeBtnClick(sender); }); });
    DstList->SetOnDblClick(
        [this](QObject* sender) { PostCall(this, [this, sender] { ExcludeBtnClick(sender); }); });

    auto makeButton = [this](const QString& name, TBitBtnKind kind, int left) {
        auto* button = new TBitBtn(this, this);
        button->SetName(name);
        button->SetKind(kind);
        button->SetBounds(left, 216, 75, 25);
        return button;
    };
    OkBtn = makeButton("OkBtn", bkOK, 104);
    CancelBtn = makeButton("CancelBtn", bkCancel, 192);

    auto makeLabel = [this](const QString& name, const QString& caption, QRect bounds) {
        auto* label = new TLabel(this, this);
        label->SetName(name);
        label->SetAutoSize(false);
        label->SetCaption(caption);
        label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        return label;
    };
    SrcLabel = makeLabel("SrcLabel", "Source list", QRect(12, 8, 156, 16));
    DstLabel = makeLabel("DstLabel", "Target list", QRect(210, 8, 157, 16));

    IncludeBtn = MakeArrowButton("IncludeBtn", ">", 32, &TNuvDualListDlg::IncludeBtnClick);
    IncAllBtn = MakeArrowButton("IncAllBtn", ">>", 64, &TNuvDualListDlg::IncAllBtnClick);
    ExcludeBtn = MakeArrowButton("ExcludeBtn", "<", 96, &TNuvDualListDlg::ExcludeBtnClick);
    ExAllBtn = MakeArrowButton("ExAllBtn", "<<", 128, &TNuvDualListDlg::ExcAllBtnClick);
    // The target list starts empty in the usual case.
    ExcludeBtn->SetEnabled(false);
    ExAllBtn->SetEnabled(false);
}

TListBox* TNuvDualListDlg::MakeList(const QString& name, QRect bounds) {
    auto* list = new TListBox(this, this);
    list->SetName(name);
    list->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    list->SetMultiSelect(true);
    list->SetDragMode(dmAutomatic);
    list->SetOnDragOver(
        [this](QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept) {
            ListDragOver(sender, source, x, y, state, accept);
        });
    list->SetOnDragDrop([this](QObject* sender, QObject* source, int x, int y) {
        ListDragDrop(sender, source, x, y);
    });
    list->SetOnKeyDown([this](QObject* sender, quint16& key, TShiftState shift) {
        ListKeyDown(sender, key, shift);
    });
    return list;
}

TSpeedButton* TNuvDualListDlg::MakeArrowButton(const QString& name, const QString& caption, int top,
                                               void (TNuvDualListDlg::*click)(QObject*)) {
    auto* button = new TSpeedButton(this, this);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(176, top, 24, 24);
    // Framed like the dialog's other buttons, not a toolbar's.
    button->SetFlat(false);
    button->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
    return button;
}

TListBox* TNuvDualListDlg::OwnList(QObject* object) const {
    if (object == SrcList) return SrcList;
    if (object == DstList) return DstList;
    return nullptr;
}

} // namespace nuv
