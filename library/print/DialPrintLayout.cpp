/*
 * Builds the print setup dialog's controls in code: a page control with four tabs, then OK and
 * Cancel buttons below it. Small helpers create each control on the form with a parent, a name and
 * bounds. Change, click and exit events go to the handlers in TDialPrint. The item order given to
 * radio groups and combos fixes the indices that the settings code maps to and from TNuvPrintSet
 * values.
 */
#include "library/print/NuvDialPrint.h"
#include "library/print/NuvPrintConsts.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Spin.h"

namespace nuv {

namespace {

// The form is passed as owner and the widget as visual parent, so a control can sit inside a tab
// or group box and still belong to the form.
template <typename T> T* Make(TForm* form, QWidget* parent, const QString& name, QRect bounds) {
    auto* control = new T(form, parent);
    control->SetName(name);
    control->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return control;
}

// Sets only the position and caption, and gives the label no name. It is never stored in a field.
TLabel* MakeLabel(TForm* form, QWidget* parent, const QString& caption, QPoint at) {
    auto* label = new TLabel(form, parent);
    label->SetCaption(caption);
    label->SetLeft(at.x());
    label->SetTop(at.y());
    return label;
}

// Clears first, so calling it again replaces the items instead of adding to them.
void SetItems(TStrings* items, const QStringList& texts) {
    items->Clear();
    for (const QString& text : texts)
        items->Add(text);
}

// A spin edit without limits.
TSpinEdit* MakeSpin(TForm* form, QWidget* parent, const QString& name, QRect bounds) {
    auto* spin = Make<TSpinEdit>(form, parent, name, bounds);
    spin->SetMinValue(0);
    spin->SetMaxValue(0);
    return spin;
}

} // namespace

// The page control has to exist before the tabs, because AddTab attaches each sheet to
// PageControl1. The client height of 228 leaves room below the 192-pixel page control for the
// buttons at y 198.
TDialPrint::TDialPrint(TComponentCore* owner) : TForm(owner) {
    SetCaption(SPrintSetup);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(328);
    SetClientHeight(228);
    PageControl1 = Make<TPageControl>(this, this, "PageControl1", QRect(0, 0, 328, 192));
    CreateCommonTab();
    CreatePageSetupTab();
    CreateNumberingTab();
    CreateTextTab();
    // Opens on the first tab, "Common", whatever tab was added last.
    PageControl1->SetActivePageIndex(0);

    BitBtnOk = Make<TBitBtn>(this, this, "BitBtnOk", QRect(160, 198, 75, 25));
    BitBtnOk->SetKind(TBitBtn::bkOK);
    BitBtnCancel = Make<TBitBtn>(this, this, "BitBtnCancel", QRect(245, 198, 75, 25));
    BitBtnCancel->SetKind(TBitBtn::bkCancel);
    // The printer name and paper list are refreshed each time the form is activated.
    SetOnActivate([this](QObject* sender) { FormActivate(sender); });
}

TDialPrint::~TDialPrint() = default;

TTabSheet* TDialPrint::AddTab(const QString& name, const QString& caption) {
    // The sheet is created without a parent widget; SetPageControl is what places it in the page
    // control.
    auto* sheet = new TTabSheet(this, nullptr);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(PageControl1);
    return sheet;
}

void TDialPrint::CreateCommonTab() {
    TabCommon = AddTab("TabCommon", STabCommon);
    RadioGroupMode = Make<TRadioGroup>(this, TabCommon, "RadioGroupMode", QRect(4, 4, 113, 73));
    RadioGroupMode->SetCaption(SPrintModeGroup);
    // Index 0 is text, 1 is graphics and 2 is file. EditFilenameChange and FillControls rely on
    // this order.
    SetItems(RadioGroupMode->Items(), {SModeText, SModeGraphics, SModeFile});

    GroupBoxRange = Make<TGroupBox>(this, TabCommon, "GroupBoxRange", QRect(122, 4, 196, 73));
    GroupBoxRange->SetCaption(SPrintRangeGroup);
    RadioButtonAll =
        Make<TRadioButton>(this, GroupBoxRange, "RadioButtonAll", QRect(8, 16, 50, 17));
    RadioButtonAll->SetCaption(SRangeAll);
    RadioButtonPages =
        Make<TRadioButton>(this, GroupBoxRange, "RadioButtonPages", QRect(8, 36, 70, 17));
    RadioButtonPages->SetCaption(SRangePages);
    EditPages = Make<TEdit>(this, GroupBoxRange, "EditPages", QRect(80, 34, 108, 21));
    // Typing a range selects the "Pages" radio button, and clearing it selects "All" (see
    // EditPagesChange).
    EditPages->SetOnChange([this](QObject* sender) { EditPagesChange(sender); });
    MakeLabel(this, GroupBoxRange, SRangeExample, QPoint(80, 56));

    EditFilename = Make<TEdit>(this, TabCommon, "EditFilename", QRect(4, 84, 165, 21));
    EditFilename->SetHint(SFileNameHint);
    // Changing the file name switches the print mode between graphics and file.
    EditFilename->SetOnChange([this](QObject* sender) { EditFilenameChange(sender); });
    SpeedButton1 = Make<TSpeedButton>(this, TabCommon, "SpeedButton1", QRect(170, 84, 23, 21));
    SpeedButton1->SetCaption(SChooseFile);
    SpeedButton1->SetOnClick([this](QObject* sender) { SpeedButton1Click(sender); });
    MakeLabel(this, TabCommon, SCopies, QPoint(204, 88));
    SpinEditCopies = Make<TSpinEdit>(this, TabCommon, "SpinEditCopies", QRect(254, 84, 64, 21));
    // Copies are kept between 1 and 99.
    SpinEditCopies->SetMinValue(1);
    SpinEditCopies->SetMaxValue(99);

    BitBtnPrinter = Make<TBitBtn>(this, TabCommon, "BitBtnPrinter", QRect(4, 110, 75, 23));
    BitBtnPrinter->SetCaption(SPrinterButton);
    BitBtnPrinter->SetHint(SPrinterHint);
    BitBtnPrinter->SetOnClick([this](QObject* sender) { BitBtnPrinterClick(sender); });
    LabelPrinter = Make<TLabel>(this, TabCommon, "LabelPrinter", QRect(86, 114, 232, 16));
    // Autosize is off so that long printer names stay in a fixed 232-pixel box.
    LabelPrinter->SetAutoSize(false);
    LabelPrinter->Font()->SetStyle(TFont::fsBold);

    MakeLabel(this, TabCommon, STitleLabel, QPoint(4, 140));
    MemoTitle = Make<TMemo>(this, TabCommon, "MemoTitle", QRect(40, 136, 278, 26));
    MemoTitle->SetScrollBars(ssVertical);
}

void TDialPrint::CreatePageSetupTab() {
    TabPageSetup = AddTab("TabPageSetup", STabPageSetup);
    GroupBoxSize = Make<TGroupBox>(this, TabPageSetup, "GroupBoxSize", QRect(4, 4, 200, 98));
    GroupBoxSize->SetCaption(SPaperSizeGroup);
    ComboBoxPapers = Make<TComboBox>(this, GroupBoxSize, "ComboBoxPapers", QRect(8, 16, 184, 21));
    // A drop-down list lets the user only pick papers, not type names. The last entry, added by
    // RefreshPrinter, stands for a size of the user's own.
    ComboBoxPapers->SetStyle(csDropDownList);
    ComboBoxPapers->SetOnChange([this](QObject* sender) { ComboBoxPapersChange(sender); });
    MakeLabel(this, GroupBoxSize, SWidth, QPoint(8, 46));
    SpinEditPageWidth = MakeSpin(this, GroupBoxSize, "SpinEditPageWidth", QRect(60, 42, 64, 21));
    MakeLabel(this, GroupBoxSize, SHeight, QPoint(8, 72));
    SpinEditPageHeight = MakeSpin(this, GroupBoxSize, "SpinEditPageHeight", QRect(60, 68, 64, 21));
    // Both size edits share one handler, which selects the paper matching the typed size.
    for (TSpinEdit* spin : {SpinEditPageWidth, SpinEditPageHeight})
        spin->SetOnChange([this](QObject* sender) { PageSizeChange(sender); });

    RadioGroupOrient =
        Make<TRadioGroup>(this, TabPageSetup, "RadioGroupOrient", QRect(210, 4, 108, 60));
    RadioGroupOrient->SetCaption(SOrientationGroup);
    // The code everywhere treats item 0 as portrait and item 1 as landscape.
    SetItems(RadioGroupOrient->Items(), {SPortrait, SLandscape});
    // This matches the default orientIndex_ of 0, so a first click on portrait changes nothing.
    RadioGroupOrient->SetItemIndex(0);
    RadioGroupOrient->SetOnClick([this](QObject* sender) { RadioGroupOrientClick(sender); });

    GroupBoxMargins =
        Make<TGroupBox>(this, TabPageSetup, "GroupBoxMargins", QRect(4, 106, 314, 48));
    GroupBoxMargins->SetCaption(SMarginsGroup);
    // Each margin is a label with a spin edit 34 pixels to its right. For example, left 82 puts
    // the label at x 82 and the spin at x 116, 40 wide.
    auto margin = [this](const QString& name, const QString& caption, int left) {
        MakeLabel(this, GroupBoxMargins, caption, QPoint(left, 22));
        return MakeSpin(this, GroupBoxMargins, name, QRect(left + 34, 18, 40, 21));
    };
    SpinEditTop = margin("SpinEditTop", SMarginTop, 4);
    SpinEditLeft = margin("SpinEditLeft", SMarginLeft, 82);
    SpinEditRight = margin("SpinEditRight", SMarginRight, 160);
    SpinEditBottom = margin("SpinEditBottom", SMarginBottom, 238);
    CheckBoxWOPages =
        Make<TCheckBox>(this, TabPageSetup, "CheckBoxWOPages", QRect(8, 158, 300, 17));
    CheckBoxWOPages->SetCaption(SWithoutPages);
}

void TDialPrint::CreateNumberingTab() {
    TabNumbering = AddTab("TabNumbering", STabNumbering);
    CheckBoxNumbering =
        Make<TCheckBox>(this, TabNumbering, "CheckBoxNumbering", QRect(8, 6, 120, 17));
    CheckBoxNumbering->SetCaption(SNumbering);
    CheckBoxNumbering->Font()->SetStyle(TFont::fsBold);
    GroupBoxPosition =
        Make<TGroupBox>(this, TabNumbering, "GroupBoxPosition", QRect(4, 28, 150, 50));
    GroupBoxPosition->SetCaption(SPositionGroup);
    ComboBoxV = Make<TComboBox>(this, GroupBoxPosition, "ComboBoxV", QRect(8, 20, 64, 21));
    ComboBoxV->SetStyle(csDropDownList);
    // Item 0 means the number goes at the top and item 1 at the bottom. The settings code maps
    // NumberAtTop this way.
    SetItems(ComboBoxV->Items(), {SAtTop, SAtBottom});
    ComboBoxH = Make<TComboBox>(this, GroupBoxPosition, "ComboBoxH", QRect(78, 20, 64, 21));
    ComboBoxH->SetStyle(csDropDownList);
    // The order Left, Center, Right differs from NumberAlignment's order; AlignmentItem and
    // AlignmentOfItem convert between them.
    SetItems(ComboBoxH->Items(), {SAlignLeft, SAlignCenter, SAlignRight});
    CheckBoxNumFirstPage =
        Make<TCheckBox>(this, TabNumbering, "CheckBoxNumFirstPage", QRect(164, 40, 154, 17));
    CheckBoxNumFirstPage->SetCaption(SNumberOnFirstPage);
    MakeLabel(this, TabNumbering, SNumberOfFirstPage, QPoint(8, 88));
    SpinEditNumPage =
        Make<TSpinEdit>(this, TabNumbering, "SpinEditNumPage", QRect(140, 84, 90, 21));
    SpinEditNumPage->SetMinValue(1);
    // The first page number runs from 1 up to the largest 32-bit int.
    SpinEditNumPage->SetMaxValue(2147483647);
    MakeLabel(this, TabNumbering, SNumberFormatLabel, QPoint(8, 114));
    EditNumFormat = Make<TEdit>(this, TabNumbering, "EditNumFormat", QRect(140, 110, 90, 21));
    // This is only the initial text; FillControls replaces it with the settings' format.
    EditNumFormat->SetText("- # -");
    LabelNumFont = Make<TLabel>(this, TabNumbering, "LabelNumFont", QRect(8, 142, 170, 16));
    LabelNumFont->SetAutoSize(false);
    BitBtnNumFont = Make<TBitBtn>(this, TabNumbering, "BitBtnNumFont", QRect(182, 138, 136, 23));
    BitBtnNumFont->SetCaption(SNumberFontButton);
    // All three font buttons share FontButtonClick, which uses the sender to pick the font copy
    // and the label.
    BitBtnNumFont->SetOnClick([this](QObject* sender) { FontButtonClick(sender); });
}

void TDialPrint::CreateTextTab() {
    TabText = AddTab("TabText", STabText);
    RadioGroupText = Make<TRadioGroup>(this, TabText, "RadioGroupText", QRect(4, 4, 120, 112));
    RadioGroupText->SetCaption(STextModeGroup);
    // The five pitch items correspond to TextMode 0 to 4.
    SetItems(RadioGroupText->Items(),
             {SPitchDefault, SPitchNormal, SPitchElite, SPitchCondensed, SPitchCondensedElite});
    GroupBoxGraphics = Make<TGroupBox>(this, TabText, "GroupBoxGraphics", QRect(130, 4, 188, 112));
    GroupBoxGraphics->SetCaption(SGraphicsGroup);
    LabelTitleFont = Make<TLabel>(this, GroupBoxGraphics, "LabelTitleFont", QRect(8, 18, 172, 16));
    LabelTitleFont->SetAutoSize(false);
    BitBtnTitleFont =
        Make<TBitBtn>(this, GroupBoxGraphics, "BitBtnTitleFont", QRect(8, 34, 90, 22));
    BitBtnTitleFont->SetCaption(STitleFontButton);
    LabelTextFont = Make<TLabel>(this, GroupBoxGraphics, "LabelTextFont", QRect(8, 62, 172, 16));
    LabelTextFont->SetAutoSize(false);
    BitBtnTextFont = Make<TBitBtn>(this, GroupBoxGraphics, "BitBtnTextFont", QRect(8, 78, 90, 22));
    BitBtnTextFont->SetCaption(STextFontButton);
    for (TBitBtn* button : {BitBtnTitleFont, BitBtnTextFont})
        button->SetOnClick([this](QObject* sender) { FontButtonClick(sender); });

    CheckBoxWordwrap = Make<TCheckBox>(this, TabText, "CheckBoxWordwrap", QRect(8, 126, 100, 17));
    CheckBoxWordwrap->SetCaption(SWordwrap);
    MakeLabel(this, TabText, SIntervalLabel, QPoint(130, 128));
    EditInterval = Make<TEdit>(this, TabText, "EditInterval", QRect(190, 124, 60, 21));
    // Leaving the field normalises its text through StepInterval with a step of 0, which clamps
    // the value or resets it to "1".
    EditInterval->SetOnExit([this](QObject*) { StepInterval(0); });
    SpinButton1 = Make<TSpinButton>(this, TabText, "SpinButton1", QRect(251, 124, 16, 21));
    // The spin button steps the interval in half units.
    SpinButton1->SetFocusControl(EditInterval);
    SpinButton1->SetOnUpClick([this](QObject*) { StepInterval(0.5); });
    SpinButton1->SetOnDownClick([this](QObject*) { StepInterval(-0.5); });
}

} // namespace nuv
