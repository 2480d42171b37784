/*
 * Keeps a one-record form in step with its data source. The data link, the property setters,
 * resizes and the label font's change event all lead to Relayout. Relayout clears the generated
 * controls when there is no open dataset or the box is switched out. Otherwise it runs BuildLayout
 * under a re-entry guard and then settles the focus. The lists fields_, editors_ and labels_ share
 * one index per entry, and Notification trims them when a control is freed from outside.
 * AssignGrid and ToggleGridMode swap the box with a grid, writing pending edits first.
 */
#include "library/record/NuvRecordScrollBox.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QApplication>

namespace nuv {

void TRecordScrollBoxDataLink::ActiveChanged() {
    // rebuild is true because a newly opened dataset can bring a different set of fields.
    box_->Relayout(true);
}

TNuvRecordScrollBox::TNuvRecordScrollBox(TComponentCore* owner, QWidget* parent)
    : TScrollBox(owner, parent), link_(this), labelFont_(new TFont(this)) {
    // A label font change only places the entries again, so the editors are kept.
    labelFont_->SetOnChange([this](QObject*) { Relayout(false); });
    HorzScrollBar()->SetVisible(false);
}

TNuvRecordScrollBox::~TNuvRecordScrollBox() {
    NotifyDestroying();
    // Detaching the link can fire ActiveChanged; Relayout returns at once once BeforeDestruction
    // has set destroying_.
    link_.SetDataSource(nullptr);
}

void TNuvRecordScrollBox::BeforeDestruction() {
    // While everything is whole: the editors the box owns go before the
    // removal notifications, after which they would no longer tell it.
    destroying_ = true;
    ClearControls();
    TScrollBox::BeforeDestruction();
}

void TNuvRecordScrollBox::SetDataSource(TDataSource* source) {
    // Returning early on the same source keeps the free notification from being registered twice.
    if (source == DataSource()) return;
    if (DataSource()) DataSource()->RemoveFreeNotification(this);
    if (source) source->FreeNotification(this);
    // The link relays the form out when the dataset's activity changes; a
    // change between two open datasets tells it nothing.
    const bool wasActive = link_.Active();
    link_.SetDataSource(source);
    // Examples: closed to open changes Active, so the link relays the form out. Open to open and
    // closed to closed leave it unchanged, so the form is relaid out here; with no open dataset
    // that only clears the controls.
    if (wasActive == link_.Active()) Relayout(true);
}

void TNuvRecordScrollBox::SetFieldList(const QString& names) {
    // An unchanged list skips the full rebuild.
    if (names == fieldList_) return;
    fieldList_ = names;
    Relayout(true);
}

void TNuvRecordScrollBox::SetOptions(TNuvRecordScrollBoxOptions options) {
    if (options == options_) return;
    options_ = options;
    Relayout(true);
}

void TNuvRecordScrollBox::SetHorzInSpacing(int pixels) {
    // These setters have no equality check, so each call places the entries again without
    // rebuilding them.
    horzInSpacing_ = pixels;
    Relayout(false);
}

void TNuvRecordScrollBox::SetHorzOutSpacing(int pixels) {
    horzOutSpacing_ = pixels;
    Relayout(false);
}

void TNuvRecordScrollBox::SetVertSpacing(int pixels) {
    vertSpacing_ = pixels;
    Relayout(false);
}

void TNuvRecordScrollBox::SetLabelAlignment(TAlignment alignment) {
    labelAlignment_ = alignment;
    Relayout(false);
}

void TNuvRecordScrollBox::SetLabelMaxWidth(int pixels) {
    labelMaxWidth_ = pixels;
    Relayout(false);
}

void TNuvRecordScrollBox::SetLabelFont(TFont* font) {
    // Assign raises the font's change event, which relays the form out.
    if (font) labelFont_->Assign(font);
}

void TNuvRecordScrollBox::Relayout(bool rebuild) {
    // BuildLayout can raise resizes and notifications that call back here; layingOut_ stops a
    // nested layout.
    if (layingOut_ || destroying_) return;
    TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // layoutActive_ is false after AssignGrid until ToggleGridMode brings the box in.
    if (!layoutActive_ || !dataSet || !dataSet->Active()) {
        ClearControls();
        return;
    }
    // The editor pointer is taken before building; afterwards, editors_.contains tells whether
    // that editor survived a rebuild.
    const int focused = EntryOfWidget(QApplication::focusWidget());
    TControl* focusedEditor = focused >= 0 ? editors_.at(focused) : nullptr;
    const bool hadFocus = HoldsFocus();
    layingOut_ = true;
    try {
        BuildLayout(rebuild);
    } catch (...) {
        layingOut_ = false;
        ClearControls();
        throw;
    }
    layingOut_ = false;
    // When the focus was outside the box, the focus is never moved.
    if (!hadFocus) return;
    // Resizing the window must not take the focus from the editor being typed
    // in; a layout asked for starts again at the first editor.
    if (resizing_ && focusedEditor && editors_.contains(focusedEditor) && focusedEditor->Focused())
        return;
    FocusFirstEditor();
}

void TNuvRecordScrollBox::ClearControls() {
    // Freeing the controls raises removal notifications, which must not re-enter the clearing.
    if (clearing_) return;
    clearing_ = true;
    // The lists are emptied before anything is freed, so no index refers to a control that is
    // being freed.
    const QList<TControl*> editors = std::exchange(editors_, {});
    const QList<TLabel*> labels = std::exchange(labels_, {});
    fields_.clear();
    for (TLabel* label : labels)
        if (label) label->Free();
    for (TControl* editor : editors)
        editor->Free();
    // The lookup list sources are freed after the plain lookup combos that use them.
    for (TDataSource* source : std::exchange(plainSources_, {}))
        source->Free();
    clearing_ = false;
}

TControl* TNuvRecordScrollBox::EditorOf(const TField* field) const {
    const int i = fields_.indexOf(const_cast<TField*>(field));
    // value() gives nullptr when editors_ has become shorter. Example: three fields but two
    // editors after an outside free; index 2 yields nullptr.
    return i >= 0 ? editors_.value(i) : nullptr;
}

int TNuvRecordScrollBox::EntryOfWidget(const QWidget* widget) const {
    if (!widget) return -1;
    for (int i = 0; i < editors_.size(); ++i)
        if (editors_[i] == widget || editors_[i]->isAncestorOf(widget)) return i;
    return -1;
}

bool TNuvRecordScrollBox::HoldsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    // Counts any focused widget inside the client parent, not only the generated editors.
    return focus && const_cast<TNuvRecordScrollBox*>(this)->ClientParent()->isAncestorOf(focus);
}

void TNuvRecordScrollBox::FocusFirstEditor() {
    for (TControl* editor : editors_)
        if (editor->TabStop() && editor->CanFocus()) {
            editor->SetFocus();
            return;
        }
}

void TNuvRecordScrollBox::AssignGrid(TDBGrid* grid) {
    if (grid && grid == grid_ && grid->DataSource() == DataSource()) return;
    // The old grid's notification is removed only when a different grid replaces it.
    if (grid_ && grid_ != grid) grid_->RemoveFreeNotification(this);
    grid_ = grid;
    if (!grid) {
        SetDataSource(nullptr);
        return;
    }
    grid->FreeNotification(this);
    // Switched out until ToggleGridMode puts the box in the grid's place.
    layoutActive_ = false;
    SetBounds(grid->Left(), grid->Top(), grid->Width(), grid->Height());
    SetAlign(grid->Align());
    Font()->Assign(grid->Font());
    controlsColor_ = grid->Color();
    readOnly_ = grid->ReadOnly();
    SetOptions(options_ | rsOnlyVisible);
    SetDataSource(grid->DataSource());
}

bool TNuvRecordScrollBox::WritePendingEdits() {
    TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // Outside edit or insert state there is nothing to write, which counts as success.
    if (!dataSet || (dataSet->State() != dsEdit && dataSet->State() != dsInsert)) return true;
    return RunGuarded(this, [dataSet] { dataSet->UpdateRecord(); });
}

void TNuvRecordScrollBox::ToggleGridMode() {
    if (layoutActive_) {
        // If the record refuses the pending values, the box stays shown.
        if (!WritePendingEdits()) return;
        // The focus is read before hiding, because hiding the box moves it.
        const bool hadFocus = HoldsFocus();
        SetVisible(false);
        if (grid_) {
            grid_->SetVisible(true);
            if (hadFocus && grid_->CanFocus()) grid_->SetFocus();
        }
        layoutActive_ = false;
        return;
    }
    // Switching to the box needs a grid whose data source has a dataset.
    if (!grid_ || !grid_->DataSource() || !grid_->DataSource()->DataSet()) return;
    const QWidget* focus = QApplication::focusWidget();
    const TControl* focusControl = focus ? ControlOf(const_cast<QWidget*>(focus)) : nullptr;
    // The grid's in-place editors are owned by the grid but may sit on its parent.
    const bool gridHadFocus =
        focus && (grid_->isAncestorOf(focus) || focus == grid_ ||
                  (focusControl && focusControl->Owner() == static_cast<TComponentCore*>(grid_)));
    if (!WritePendingEdits()) return;
    grid_->SetVisible(false);
    // Placed beside the grid on its parent, with the bounds AssignGrid copied, the box takes the
    // grid's place.
    SetParent(grid_->Parent());
    // Must precede Relayout, which otherwise only clears the form.
    layoutActive_ = true;
    SetVisible(true);
    Relayout(true);
    // Relayout only refocuses when the box already held the focus, so focus coming from the grid
    // is moved here.
    if (gridHadFocus) FocusFirstEditor();
}

void TNuvRecordScrollBox::Notification(TComponentCore* component, TOperation operation) {
    TScrollBox::Notification(component, operation);
    if (operation != opRemove) return;
    if (grid_ && component == static_cast<TComponentCore*>(grid_)) {
        // grid_ is cleared first so AssignGrid does not call RemoveFreeNotification on the grid
        // being freed; AssignGrid(nullptr) then clears DataSource.
        grid_ = nullptr;
        AssignGrid(nullptr);
    }
    if (DataSource() && component == static_cast<TComponentCore*>(DataSource()))
        SetDataSource(nullptr);
    // ClearControls has already emptied the lists.
    if (clearing_) return;
    // A generated control freed from outside leaves its list; the lists are
    // then out of step and the next layout rebuilds.
    for (int i = 0; i < editors_.size(); ++i)
        if (component == static_cast<TComponentCore*>(editors_[i])) editors_.removeAt(i--);
    for (int i = 0; i < labels_.size(); ++i)
        if (labels_[i] && component == static_cast<TComponentCore*>(labels_[i]))
            labels_.removeAt(i--);
}

void TNuvRecordScrollBox::resizeEvent(QResizeEvent* event) {
    TScrollBox::resizeEvent(event);
    // resizing_ blocks a resize caused by the layout itself, such as a scroll bar appearing, and
    // tells Relayout to keep a surviving focused editor.
    if (!options_.testFlag(rsResize) || resizing_ || destroying_) return;
    resizing_ = true;
    // A failing layout is caught here instead of escaping the event handler.
    RunGuarded(this, [this] { Relayout(false); });
    resizing_ = false;
}

void TNuvRecordScrollBox::GetChildren(const TGetChildProc& proc, TComponentCore* root) {
    TScrollBox::GetChildren(
        [&](TComponentCore* child) {
            // Generated editors and labels are withheld from the callback, so streaming the form
            // skips them; every other child passes through.
            for (TControl* editor : editors_)
                if (child == static_cast<TComponentCore*>(editor)) return;
            for (TLabel* label : labels_)
                if (label && child == static_cast<TComponentCore*>(label)) return;
            proc(child);
        },
        root);
}

} // namespace nuv
