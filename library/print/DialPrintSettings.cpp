/*
 * Moves settings between a TNuvPrintSet and the print dialog. Execute fills the controls,
 * refreshes the printer, shows the form modally and writes the controls back only on OK. The three
 * fonts are edited as copies owned by the dialog for one Execute call; OK assigns them back and
 * every exit frees them. Small helpers map alignment values to combo indices and turn a font into
 * a caption.
 */
#include "library/print/NuvDialPrint.h"
#include "library/print/NuvPrintSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Spin.h"

#include <QRegularExpression>

namespace nuv {

namespace {

// NumberAlignment (0 left, 1 right, 2 centre) against the combo's order
// "Left", "Center", "Right".
int AlignmentItem(int alignment) {
    // For example, alignment 1 (right) maps to item 2, and any value other than 0 or 1 maps to
    // item 1 (centre).
    return alignment == 0 ? 0 : alignment == 1 ? 2 : 1;
}

int AlignmentOfItem(int item) {
    // Item 0 gives 0 and item 2 gives 1; any other index, including -1 for no selection, gives 2
    // (centre).
    return item == 0 ? 0 : item == 2 ? 1 : 2;
}

std::unique_ptr<TFont> CopyOf(TFont* font) {
    auto copy = std::make_unique<TFont>();
    copy->Assign(font);
    return copy;
}

} // namespace

QString FontDescription(const TFont* font) {
    // Names the styles in a fixed order: bold, italic, underline, strikeout.
    QString text = font->Name() + ", " + QString::number(font->Size());
    const TFont::TFontStyles style = font->Style();
    if (style & TFont::fsBold) text += ", Bold";
    if (style & TFont::fsItalic) text += ", Italic";
    if (style & TFont::fsUnderline) text += ", Underline";
    if (style & TFont::fsStrikeOut) text += ", StrikeOut";
    return text;
}

bool TDialPrint::Execute(TNuvPrintSet* Settings) {
    // The guard frees the three font copies on every return from Execute, cancelled or confirmed,
    // after ReadControls has used them.
    struct FontsFreed {
        TDialPrint* dialog;
        ~FontsFreed() {
            dialog->numberFont_.reset();
            dialog->titleFont_.reset();
            dialog->textFont_.reset();
        }
    } fontsFreed{this};
    FillControls(Settings);
    // The printer is refreshed after filling, so the paper is selected from the settings' width,
    // height and orientation.
    RefreshPrinter();
    // The modal result is reset so that a result left from an earlier showing does not close the
    // form at once.
    SetModalResult(mrNone);
    if (ShowModal() != mrOk) return false;
    ReadControls(Settings);
    return true;
}

void TDialPrint::FillControls(TNuvPrintSet* s) {
    // Both flags mute the change and click handlers, so that filling does not switch the mode, the
    // range buttons, the paper or the orientation.
    filling_ = true;
    updating_ = true;
    // A print mode past pmFile falls back to item 1.
    RadioGroupMode->SetItemIndex(s->PrintMode <= pmFile ? int(s->PrintMode) : 1);
    SpinEditCopies->SetValue(s->Copies);
    if (s->PrintRange == 1)
        RadioButtonPages->SetChecked(true);
    else
        RadioButtonAll->SetChecked(true);
    EditPages->SetText(s->Pages);
    MemoTitle->SetText(s->Title);
    EditFilename->SetText(s->FileName);
    RadioGroupOrient->SetItemIndex(s->Portrait ? 0 : 1);
    // The stored index matches the filled orientation, so a later click is compared with it and
    // the sizes are not swapped during filling.
    orientIndex_ = RadioGroupOrient->ItemIndex();
    SpinEditPageWidth->SetValue(s->PageWidth);
    SpinEditPageHeight->SetValue(s->PageHeight);
    SpinEditTop->SetValue(s->MarginTop);
    SpinEditLeft->SetValue(s->MarginLeft);
    SpinEditRight->SetValue(s->MarginRight);
    SpinEditBottom->SetValue(s->MarginBottom);
    CheckBoxWOPages->SetChecked(s->WithoutPages);
    CheckBoxNumbering->SetChecked(s->Numbering);
    ComboBoxV->SetItemIndex(s->NumberAtTop ? 0 : 1);
    ComboBoxH->SetItemIndex(AlignmentItem(s->NumberAlignment));
    CheckBoxNumFirstPage->SetChecked(s->NumberOnFirstPage);
    SpinEditNumPage->SetValue(s->FirstPageNumber);
    EditNumFormat->SetText(s->NumberFormat);
    // A text mode past 4 falls back to item 1.
    RadioGroupText->SetItemIndex(s->TextMode <= 4 ? s->TextMode : 1);
    CheckBoxWordwrap->SetChecked(s->WordWrap);
    EditInterval->SetText(QString::number(s->Interval));
    numberFont_ = CopyOf(s->NumberFont);
    titleFont_ = CopyOf(s->TitleFont);
    textFont_ = CopyOf(s->TextFont);
    ShowFontDescriptions();
    updating_ = false;
    filling_ = false;
}

void TDialPrint::ShowFontDescriptions() {
    LabelNumFont->SetCaption(FontDescription(numberFont_.get()));
    LabelTitleFont->SetCaption(FontDescription(titleFont_.get()));
    LabelTextFont->SetCaption(FontDescription(textFont_.get()));
}

void TDialPrint::ReadControls(TNuvPrintSet* s) {
    // No selection (-1) is stored as mode 0.
    s->PrintMode = TNuvPrintMode(std::max(0, RadioGroupMode->ItemIndex()));
    s->Copies = qint16(SpinEditCopies->Value());
    s->PrintRange = RadioButtonAll->Checked() ? 0 : 1;
    s->Pages = EditPages->Text();
    // The engine breaks lines at CR LF, as a memo's text has them.
    s->Title = MemoTitle->Text().split(QRegularExpression("\r\n|[\r\n\u2029]")).join("\r\n");
    s->FileName = EditFilename->Text();
    s->PageWidth = qint16(SpinEditPageWidth->Value());
    s->PageHeight = qint16(SpinEditPageHeight->Value());
    s->Portrait = RadioGroupOrient->ItemIndex() == 0;
    s->MarginTop = qint16(SpinEditTop->Value());
    s->MarginLeft = qint16(SpinEditLeft->Value());
    s->MarginRight = qint16(SpinEditRight->Value());
    s->MarginBottom = qint16(SpinEditBottom->Value());
    s->WithoutPages = CheckBoxWOPages->Checked();
    s->Numbering = CheckBoxNumbering->Checked();
    s->NumberOnFirstPage = CheckBoxNumFirstPage->Checked();
    // Any index but 1, including no selection, counts as the top.
    s->NumberAtTop = ComboBoxV->ItemIndex() != 1;
    s->NumberAlignment = quint8(AlignmentOfItem(ComboBoxH->ItemIndex()));
    s->FirstPageNumber = SpinEditNumPage->Value();
    s->NumberFormat = EditNumFormat->Text();
    s->NumberFont->Assign(numberFont_.get());
    s->TitleFont->Assign(titleFont_.get());
    s->TextFont->Assign(textFont_.get());
    s->TextMode = quint8(std::max(0, RadioGroupText->ItemIndex()));
    s->WordWrap = CheckBoxWordwrap->Checked();
    StepInterval(0);
    bool ok = false;
    const double interval = EditInterval->Text().toDouble(&ok);
    s->Interval = ok ? interval : 1.0;
}

} // namespace nuv
