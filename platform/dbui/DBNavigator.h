#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Panels.h"

#include <QFlags>
#include <array>
#include <functional>

namespace nuv {

class TStrings;
class TStringList;

namespace DBNavigatorButtons {
Q_NAMESPACE
// Each button is the bit of its ordinal, so a set of buttons is a QFlags.
enum TNavigateBtn {
    nbFirst = 0x001,
    nbPrior = 0x002,
    nbNext = 0x004,
    nbLast = 0x008,
    nbInsert = 0x010,
    nbDelete = 0x020,
    nbEdit = 0x040,
    nbPost = 0x080,
    nbCancel = 0x100,
    nbRefresh = 0x200,
};
Q_DECLARE_FLAGS(TButtonSet, TNavigateBtn)
Q_FLAG_NS(TButtonSet)
} // namespace DBNavigatorButtons
using namespace DBNavigatorButtons;
Q_DECLARE_OPERATORS_FOR_FLAGS(TButtonSet)

inline constexpr int NavigateButtonCount = 10;
inline constexpr TButtonSet AllNavigateButtons = TButtonSet(0x3FF);
// 0 for nbFirst ... 9 for nbRefresh.
int NavigateButtonOrdinal(TNavigateBtn button);

using TNavClickEvent = std::function<void(QObject* Sender, TNavigateBtn Button)>;

// One button of the navigator: a speed button with a drawn glyph.
class TNavButton : public TSpeedButton {
    Q_OBJECT
public:
    TNavButton(TNavigateBtn button, QWidget* parent);
    TNavigateBtn Button() const { return button_; }

private:
    TNavigateBtn button_;
};

// A row of buttons that move through and edit the dataset of a data
// source. Buttons are enabled by the dataset's state: with an open dataset
// first and prior are off at the beginning, next and last at the end,
// insert needs a modifiable dataset, delete a modifiable non-empty one,
// edit a modifiable browsing one, post and cancel an editing one, refresh
// a browsing one; everything is off without an open dataset.
//
// Each button shows its hint as a tooltip: the classic text ("First
// record", ...) or the line of Hints at the button's ordinal when that line
// is not empty.
//
// A click runs BtnClick: BeforeAction (which may abort with EAbort), the
// dataset operation (delete asks first with ConfirmDelete), then OnClick.
// Errors of a click are reported through the application object.
class TDBNavigator : public TCustomPanel {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(nuv::DBNavigatorButtons::TButtonSet VisibleButtons READ VisibleButtons WRITE
                   SetVisibleButtons)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(nuv::TStrings* Hints READ Hints WRITE SetHints)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
    Q_PROPERTY(nuv::TNavClickEvent OnClick READ OnClick WRITE SetOnClick)
    Q_PROPERTY(nuv::TNavClickEvent BeforeAction READ BeforeAction WRITE SetBeforeAction)

public:
    Q_INVOKABLE explicit TDBNavigator(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBNavigator() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    TButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TButtonSet buttons);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    // Shows each button's hint as its tooltip (on by default).
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);
    // Hints replacing the classic ones, a line per button in ordinal order;
    // an empty line keeps the classic hint. Setting copies the lines.
    TStrings* Hints() const;
    void SetHints(TStrings* hints);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool on) { confirmDelete_ = on; }

    TNavButton* Buttons(TNavigateBtn button) const;
    // The classic hint text of a button.
    static QString ButtonHint(TNavigateBtn button);
    // The delete question for a dataset: its published "Caption", when it
    // has one, on a line above "Delete record?".
    static QString DeleteQuestion(const TDataSet* dataSet);

    // Does what the button does; errors (and EAbort from BeforeAction) are
    // raised to the caller.
    void BtnClick(TNavigateBtn button);

    TNavClickEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNavClickEvent& h) { onClick_ = h; }
    TNavClickEvent BeforeAction() const { return beforeAction_; }
    void SetBeforeAction(const TNavClickEvent& h) { beforeAction_ = h; }

protected:
    void BoundsChanged() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    class NavDataLink : public TDataLink {
    public:
        explicit NavDataLink(TDBNavigator* navigator) : navigator_(navigator) {}

    protected:
        void ActiveChanged() override { navigator_->UpdateButtons(); }
        void DataSetChanged() override { navigator_->UpdateButtons(); }
        void EditingChanged() override { navigator_->UpdateButtons(); }

    private:
        TDBNavigator* navigator_;
    };

    void UpdateButtons();
    void UpdateHints();
    void LayoutButtons();
    void ButtonClicked(TNavigateBtn button);

    NavDataLink link_{this};
    std::array<TNavButton*, NavigateButtonCount> buttons_{};
    TButtonSet visibleButtons_ = AllNavigateButtons;
    bool flat_ = false;
    TStringList* hints_;
    bool showHint_ = true;
    bool confirmDelete_ = true;
    TNavClickEvent onClick_, beforeAction_;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TNavClickEvent)
