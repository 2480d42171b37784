/*
 * Reacts to the user in the print dialog. It reloads the printer's papers and keeps the paper
 * combo and the size edits consistent with each other and with the orientation. It also runs the
 * printer, file and font choosers and steps the line interval. The updating_ flag stops
 * programmatic changes to the combo or size edits from starting the opposite update, and filling_
 * mutes the handlers while FillControls runs.
 */
#include "library/print/NuvDialPrint.h"
#include "library/print/NuvPrintConsts.h"
#include "platform/print/Printer.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalService.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Spin.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nuv {

namespace {

// Tenths of a millimetre to whole millimetres, halves to the even neighbour.
int ToMillimetres(int tenths) {
    return int(std::nearbyint(tenths / 10.0));
}

// A size field whose text is no number counts as empty.
bool HasValue(const TSpinEdit* spin) {
    bool ok = false;
    spin->Text().trimmed().toInt(&ok);
    return ok;
}

} // namespace

void TDialPrint::FormActivate(QObject*) {
    RefreshPrinter();
}

void TDialPrint::RefreshPrinter() {
    TPrinter* printer = Printer();
    LabelPrinter->SetCaption(printer->PrinterName());
    // The flag keeps ComboBoxPapersChange from reacting while the items are cleared and rebuilt.
    updating_ = true;
    TStrings* items = ComboBoxPapers->Items();
    items->Clear();
    paperWidths_.clear();
    paperLengths_.clear();
    for (const TPaperSize& paper : printer->Papers()) {
        // Names are cut to 64 characters. The two size lists stay parallel to the combo items, so
        // the last, custom entry has no size.
        items->Add(paper.Name.left(64));
        paperWidths_.append(paper.Width);
        paperLengths_.append(paper.Length);
    }
    items->Add(SCustomPaper);
    updating_ = false;
    SelectPaperFromSize();
}

void TDialPrint::SelectPaperFromSize() {
    const int custom = ComboBoxPapers->Items()->Count() - 1;
    int chosen = custom;
    if (HasValue(SpinEditPageWidth) && HasValue(SpinEditPageHeight)) {
        // The edits hold millimetres and the papers tenths, so the edits are scaled by 10. For
        // example, a width of 210 becomes 2100 and matches a paper width from 2090 to 2110.
        const int width = SpinEditPageWidth->Value() * 10;
        const int height = SpinEditPageHeight->Value() * 10;
        const bool portrait = RadioGroupOrient->ItemIndex() == 0;
        for (int i = 0; i < paperWidths_.size(); ++i) {
            // In landscape the paper's length is compared with the width edit.
            const int across = portrait ? paperWidths_[i] : paperLengths_[i];
            const int down = portrait ? paperLengths_[i] : paperWidths_[i];
            // Within a millimetre, a whole one included.
            if (std::abs(height - down) <= 10 && std::abs(width - across) <= 10) {
                chosen = i;
                break;
            }
        }
    }
    // The previous flag is restored rather than cleared, so a caller that is still updating keeps
    // its guard. Setting the flag keeps ComboBoxPapersChange from writing sizes back.
    const bool wasUpdating = updating_;
    updating_ = true;
    ComboBoxPapers->SetItemIndex(chosen);
    updating_ = wasUpdating;
}

void TDialPrint::ComboBoxPapersChange(QObject*) {
    const int index = ComboBoxPapers->ItemIndex();
    // The custom entry, any missing selection and combo changes made by code leave the size edits
    // alone.
    if (updating_ || index < 0 || index >= paperWidths_.size()) return;
    const int across = ToMillimetres(paperWidths_[index]);
    const int down = ToMillimetres(paperLengths_[index]);
    const bool portrait = RadioGroupOrient->ItemIndex() == 0;
    updating_ = true;
    SpinEditPageWidth->SetValue(portrait ? across : down);
    SpinEditPageHeight->SetValue(portrait ? down : across);
    updating_ = false;
}

void TDialPrint::PageSizeChange(QObject*) {
    if (!updating_) SelectPaperFromSize();
}

void TDialPrint::RadioGroupOrientClick(QObject*) {
    const int index = RadioGroupOrient->ItemIndex();
    // Filling, or clicking the orientation already shown, does nothing. Otherwise the size texts
    // are swapped under updating_. The paper selection still matches afterwards, because
    // SelectPaperFromSize swaps by orientation as well.
    if (filling_ || index == orientIndex_) return;
    orientIndex_ = index;
    updating_ = true;
    const QString width = SpinEditPageWidth->Text();
    SpinEditPageWidth->SetText(SpinEditPageHeight->Text());
    SpinEditPageHeight->SetText(width);
    updating_ = false;
}

void TDialPrint::BitBtnPrinterClick(QObject*) {
    TPrinter* printer = Printer();
    // The setup dialog opens on the current printer. The chosen printer is looked up by name in
    // the printer list, and an unknown name keeps the current index.
    QPrinter setup(QPrinterInfo::printerInfo(printer->PrinterName()));
    if (Modal().PrinterSetup(&setup)) {
        const int index = int(printer->Printers().indexOf(setup.printerName()));
        if (index >= 0) printer->SetPrinterIndex(index);
        RefreshPrinter();
    }
    // The caption is set again even when setup is cancelled.
    LabelPrinter->SetCaption(printer->PrinterName());
}

void TDialPrint::SpeedButton1Click(QObject*) {
    TFileDialogOptions options;
    options.DefaultExt = "txt";
    options.Filter = SPrintFileFilter;
    options.FileName = EditFilename->Text();
    if (Modal().SaveFile(options)) EditFilename->SetText(options.FileName);
}

void TDialPrint::EditFilenameChange(QObject*) {
    if (filling_) return;
    // An empty name selects mode 1 (graphics) and any name selects mode 2 (file).
    RadioGroupMode->SetItemIndex(EditFilename->Text().isEmpty() ? 1 : 2);
}

void TDialPrint::EditPagesChange(QObject*) {
    if (filling_) return;
    if (EditPages->Text().isEmpty())
        RadioButtonAll->SetChecked(true);
    else
        RadioButtonPages->SetChecked(true);
}

void TDialPrint::FontButtonClick(QObject* Sender) {
    TFont* font = nullptr;
    TLabel* label = nullptr;
    if (Sender == BitBtnNumFont) {
        font = numberFont_.get();
        label = LabelNumFont;
    } else if (Sender == BitBtnTitleFont) {
        font = titleFont_.get();
        label = LabelTitleFont;
    } else if (Sender == BitBtnTextFont) {
        font = textFont_.get();
        label = LabelTextFont;
    }
    if (!font) return;
    // Only the dialog's copy of the font changes. ReadControls copies it into the settings on OK.
    if (Modal().ChooseFont(font)) label->SetCaption(FontDescription(font));
}

void TDialPrint::StepInterval(double step) {
    QString text = EditInterval->Text().trimmed();
    // A comma is accepted as the decimal separator. For example, "1,5" with a step of 0.5 gives 2,
    // and 100 plus 0.5 is clamped back to 100.
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        EditInterval->SetText("1");
        return;
    }
    EditInterval->SetText(QString::number(std::clamp(value + step, 0.5, 100.0)));
}

} // namespace nuv
