#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <memory>

namespace nuv {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TFont;
class TGroupBox;
class TLabel;
class TMemo;
class TNuvPrintSet;
class TPageControl;
class TRadioButton;
class TRadioGroup;
class TSpeedButton;
class TSpinButton;
class TSpinEdit;
class TTabSheet;

// The print setup dialog: mode, page range, copies, output file, printer,
// title, paper and orientation, margins, numbering, text-mode pitch, fonts,
// word wrap and line interval of a TNuvPrintSet, on four tabs. Execute
// fills it from the settings and writes it back only on OK.
class TDialPrint : public TForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDialPrint(TComponentCore* owner = nullptr);
    ~TDialPrint() override;

    // Shows the dialog modally on Settings; true, with Settings updated, when
    // the user confirms with OK. Cancel leaves Settings untouched.
    bool Execute(TNuvPrintSet* Settings);

    TPageControl* PageControl1;
    TTabSheet* TabCommon;
    TTabSheet* TabPageSetup;
    TTabSheet* TabNumbering;
    TTabSheet* TabText;
    TBitBtn* BitBtnOk;
    TBitBtn* BitBtnCancel;
    // "Common".
    TRadioGroup* RadioGroupMode;
    TGroupBox* GroupBoxRange;
    TRadioButton* RadioButtonAll;
    TRadioButton* RadioButtonPages;
    TEdit* EditPages;
    TEdit* EditFilename;
    TSpeedButton* SpeedButton1;
    TSpinEdit* SpinEditCopies;
    TBitBtn* BitBtnPrinter;
    TLabel* LabelPrinter;
    TMemo* MemoTitle;
    // "Page Setup".
    TGroupBox* GroupBoxSize;
    TComboBox* ComboBoxPapers;
    TRadioGroup* RadioGroupOrient;
    TSpinEdit* SpinEditPageWidth;
    TSpinEdit* SpinEditPageHeight;
    TGroupBox* GroupBoxMargins;
    TSpinEdit* SpinEditTop;
    TSpinEdit* SpinEditLeft;
    TSpinEdit* SpinEditRight;
    TSpinEdit* SpinEditBottom;
    TCheckBox* CheckBoxWOPages;
    // "Numbering".
    TCheckBox* CheckBoxNumbering;
    TGroupBox* GroupBoxPosition;
    TComboBox* ComboBoxV;
    TComboBox* ComboBoxH;
    TCheckBox* CheckBoxNumFirstPage;
    TSpinEdit* SpinEditNumPage;
    TEdit* EditNumFormat;
    TLabel* LabelNumFont;
    TBitBtn* BitBtnNumFont;
    // "Text".
    TRadioGroup* RadioGroupText;
    TGroupBox* GroupBoxGraphics;
    TLabel* LabelTitleFont;
    TBitBtn* BitBtnTitleFont;
    TLabel* LabelTextFont;
    TBitBtn* BitBtnTextFont;
    TCheckBox* CheckBoxWordwrap;
    TEdit* EditInterval;
    TSpinButton* SpinButton1;

    // The printer's name, its papers in the combo (and a last entry for a
    // size of the user's own) and the paper matching the size.
    void RefreshPrinter();
    // Selects the first paper within 1 mm (inclusive) of the size as
    // oriented, else the last entry.
    void SelectPaperFromSize();
    // Adds step to the interval, kept within 0.5 to 100; text that is no
    // number becomes "1".
    void StepInterval(double step);

    // The handlers the form binds to its controls.
    void FormActivate(QObject* Sender);
    void ComboBoxPapersChange(QObject* Sender);
    void PageSizeChange(QObject* Sender);
    void RadioGroupOrientClick(QObject* Sender);
    void BitBtnPrinterClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void EditFilenameChange(QObject* Sender);
    void EditPagesChange(QObject* Sender);
    void FontButtonClick(QObject* Sender);

private:
    void CreateCommonTab();
    void CreatePageSetupTab();
    void CreateNumberingTab();
    void CreateTextTab();
    TTabSheet* AddTab(const QString& name, const QString& caption);
    void FillControls(TNuvPrintSet* settings);
    void ReadControls(TNuvPrintSet* settings);
    void ShowFontDescriptions();

    // Copies of the settings' number, title and text fonts while shown.
    std::unique_ptr<TFont> numberFont_;
    std::unique_ptr<TFont> titleFont_;
    std::unique_ptr<TFont> textFont_;
    // Sizes of the papers in the combo, in tenths of a millimetre.
    QList<int> paperWidths_;
    QList<int> paperLengths_;
    // Set while code changes the size or paper controls, so they do not
    // react to each other; and while the controls are filled.
    bool updating_ = false;
    bool filling_ = false;
    int orientIndex_ = 0;
};

// "Arial, 14, Bold, Italic": name, size and each style the font has.
QString FontDescription(const TFont* font);

} // namespace nuv
