/*
 * Builds a panel holding ten TNavButtons, one per button ordinal, with buttons_[i] holding the
 * button whose bit is 1 << i. Each button's click goes through ButtonClicked, which runs BtnClick
 * and catches its exceptions. NavDataLink forwards the dataset's active, data and editing changes
 * to UpdateButtons, which sets which buttons are enabled. LayoutButtons shares the width among the
 * visible buttons after every bounds or visibility change. UpdateHints sets the tooltips whenever
 * the hint list or ShowHint changes.
 */
#include "platform/dbui/DBNavigator.h"

#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DBControlLink.h"
#include "platform/dbui/NavigatorGlyphs.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalService.h"

#include <QToolButton>
#include <bit>

namespace nuv {

namespace {

// Shown alone, or on the line below the dataset's caption.
constexpr const char* SDeleteRecordQuestion = "Delete record?";

TNavigateBtn ButtonOfOrdinal(int ordinal) {
    // Inverse of NavigateButtonOrdinal for ordinals 0 to 9, e.g. 4 gives 0x010, nbInsert.
    return TNavigateBtn(1 << ordinal);
}

} // namespace

int NavigateButtonOrdinal(TNavigateBtn button) {
    const auto bits = unsigned(button);
    // Only one bit below bit NavigateButtonCount passes, e.g. 0x020 gives ordinal 5, while 0x030
    // (two bits), 0 or 0x400 throw EConvertError.
    if (!std::has_single_bit(bits) || bits >= (1u << NavigateButtonCount))
        throw EConvertError("Invalid navigator button %d", int(button));
    return std::countr_zero(bits);
}

// Buttons

TNavButton::TNavButton(TNavigateBtn button, QWidget* parent)
    : TSpeedButton(nullptr, parent), button_(button) {
    TBitmap glyph;
    DrawNavGlyph(glyph, button);
    SetGlyph(&glyph);
    // Holding prior or next keeps moving.
    if (auto* tool = qobject_cast<QToolButton*>(InnerWidget()))
        tool->setAutoRepeat(button == nbPrior || button == nbNext);
}

// Navigator

TDBNavigator::TDBNavigator(TComponentCore* owner, QWidget* parent)
    : TCustomPanel(owner, parent), hints_(new TStringList(this)) {
    SetBevelOuter(bvNone);
    hints_->SetOnChange([this](QObject*) { UpdateHints(); });
    // Buttons are made in ordinal order so that the array index equals the bit position; each
    // click lambda captures its own button value.
    for (int i = 0; i < NavigateButtonCount; ++i) {
        const TNavigateBtn button = ButtonOfOrdinal(i);
        auto* navButton = new TNavButton(button, this);
        navButton->SetFlat(flat_);
        navButton->SetOnClick([this, button](QObject*) { ButtonClicked(button); });
        buttons_[size_t(i)] = navButton;
    }
    // With no data source bound yet, UpdateButtons disables every button.
    resize(241, 25);
    LayoutButtons();
    UpdateButtons();
    UpdateHints();
}

TDBNavigator::~TDBNavigator() {
    NotifyDestroying();
}

void TDBNavigator::SetDataSource(TDataSource* source) {
    // Enabling is refreshed at once for the new source.
    BindDataSource(this, link_, source);
    UpdateButtons();
}

TNavButton* TDBNavigator::Buttons(TNavigateBtn button) const {
    // An invalid value throws through NavigateButtonOrdinal rather than indexing out of range.
    return buttons_[size_t(NavigateButtonOrdinal(button))];
}

QString TDBNavigator::ButtonHint(TNavigateBtn button) {
    // The array order must follow the ordinals, nbFirst at 0 through nbRefresh at 9.
    static const char* const hints[NavigateButtonCount] = {
        "First record",  "Prior record", "Next record", "Last record", "Insert record",
        "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
    return hints[NavigateButtonOrdinal(button)];
}

QString TDBNavigator::DeleteQuestion(const TDataSet* dataSet) {
    const QString caption = dataSet ? GetStrProp(dataSet, "Caption") : QString();
    // QChar(10) is a line feed, so a caption "Orders" gives "Orders" on one line and "Delete
    // record?" on the next.
    return caption.isEmpty() ? QString(SDeleteRecordQuestion)
                             : caption + QChar(10) + SDeleteRecordQuestion;
}

TStrings* TDBNavigator::Hints() const {
    return hints_;
}

void TDBNavigator::SetHints(TStrings* hints) {
    hints_->Assign(hints);
}

void TDBNavigator::SetVisibleButtons(TButtonSet buttons) {
    // Bits above the ten buttons are dropped, so VisibleButtons never holds an unknown button.
    visibleButtons_ = buttons & AllNavigateButtons;
    for (int i = 0; i < NavigateButtonCount; ++i)
        buttons_[size_t(i)]->SetVisible(visibleButtons_.testFlag(ButtonOfOrdinal(i)));
    LayoutButtons();
}

void TDBNavigator::SetFlat(bool on) {
    flat_ = on;
    for (TNavButton* button : buttons_)
        button->SetFlat(on);
}

void TDBNavigator::SetShowHint(bool on) {
    showHint_ = on;
    UpdateHints();
}

void TDBNavigator::UpdateHints() {
    for (int i = 0; i < NavigateButtonCount; ++i) {
        // Lines missing from a list shorter than ten count as empty, so those buttons keep their
        // classic hint.
        const QString own = i < hints_->Count() ? hints_->Strings(i) : QString();
        const QString hint = own.isEmpty() ? ButtonHint(ButtonOfOrdinal(i)) : own;
        // With ShowHint off every hint is cleared rather than left as it was.
        buttons_[size_t(i)]->SetHint(showHint_ ? hint : QString());
    }
}

void TDBNavigator::BoundsChanged() {
    TCustomPanel::BoundsChanged();
    LayoutButtons();
}

// The visible buttons share the width; the pixels left over widen the
// first ones by one each.
void TDBNavigator::LayoutButtons() {
    QList<TNavButton*> shown;
    for (int i = 0; i < NavigateButtonCount; ++i)
        if (visibleButtons_.testFlag(ButtonOfOrdinal(i))) shown.append(buttons_[size_t(i)]);
    // With no visible buttons nothing is laid out; hidden buttons keep their old bounds in any
    // case.
    if (shown.isEmpty()) return;
    const int count = int(shown.size());
    // Example: width 241 and ten buttons give each 24 and extra 1, so the first button is 25 wide,
    // the rest 24, ending at x 241; a negative width counts as 0.
    const int width = std::max(0, Width()), each = width / count, extra = width % count;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        const int w = each + (i < extra ? 1 : 0);
        shown[i]->SetBounds(x, 0, w, Height());
        x += w;
    }
}

void TDBNavigator::UpdateButtons() {
    // A link that is not active is handled like having no dataset at all.
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    auto enable = [&](TNavigateBtn button, bool on) { Buttons(button)->SetEnabled(on); };
    if (!dataSet) {
        for (TNavButton* button : buttons_)
            button->SetEnabled(false);
        return;
    }
    const bool canModify = dataSet->CanModify();
    const bool editing = link_.Editing();
    enable(nbFirst, !dataSet->Bof());
    enable(nbPrior, !dataSet->Bof());
    enable(nbNext, !dataSet->Eof());
    enable(nbLast, !dataSet->Eof());
    enable(nbInsert, canModify);
    // An empty dataset has nothing to delete, even when it can be modified.
    enable(nbDelete, canModify && !dataSet->IsEmpty());
    enable(nbEdit, canModify && !editing);
    enable(nbPost, canModify && editing);
    enable(nbCancel, canModify && editing);
    // Refresh is off while editing, whether or not the dataset can be modified.
    enable(nbRefresh, !editing);
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    // An invalid value throws here, before BeforeAction, the dataset or OnClick is reached, even
    // without a dataset.
    NavigateButtonOrdinal(button); // checks the value
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    if (dataSet) {
        // BeforeAction runs only with an active dataset and not while designing; an EAbort from it
        // skips both the operation and OnClick.
        if (beforeAction_ && !IsDesigning()) beforeAction_(this, button);
        switch (button) {
        case nbFirst:
            dataSet->First();
            break;
        case nbPrior:
            dataSet->Prior();
            break;
        case nbNext:
            dataSet->Next();
            break;
        case nbLast:
            dataSet->Last();
            break;
        case nbInsert:
            dataSet->Insert();
            break;
        case nbDelete:
            // No caption: the box carries the application's title.
            if (!confirmDelete_ || Modal().Confirm(DeleteQuestion(dataSet), QString()))
                dataSet->Delete();
            break;
        case nbEdit:
            dataSet->Edit();
            break;
        case nbPost:
            dataSet->Post();
            break;
        case nbCancel:
            dataSet->Cancel();
            break;
        case nbRefresh:
            dataSet->Refresh();
            break;
        }
    }
    // OnClick runs after the operation, and also without an active dataset; an exception from
    // BeforeAction or the operation skips it.
    if (onClick_ && !IsDesigning()) onClick_(this, button);
}

void TDBNavigator::ButtonClicked(TNavigateBtn button) {
    try {
        BtnClick(button);
    } catch (const EAbort&) {
        // BeforeAction called the action off.
    } catch (...) {
        // Any other exception is handed to ReportError with the navigator as its source, so a
        // click never lets it escape the button.
        ReportError(this, std::current_exception());
    }
}

void TDBNavigator::Notification(TComponentCore* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    ForgetRemovedDataSource(link_, component, operation);
}

} // namespace nuv
