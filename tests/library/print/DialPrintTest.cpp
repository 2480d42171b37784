/*
 * Drives the print-setup dialog in code through a modal answerer. Each test queues the dialog with
 * a fill function that works its controls, then calls Execute on the shared dialog with a
 * TNuvPrintSet. It checks what the dialog showed, what it wrote back and which further dialogs it
 * opened. The fixture sets a PDF output file so the dialog offers the standard papers. On
 * destruction it clears that file name and finalises the dialog, so each test starts with a new
 * one.
 */
#include "library/print/DiPrint.h"
#include "library/print/NuvPrintSet.h"
#include "platform/print/Printer.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Spin.h"
#include "tests/support/CupsDaemon.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QPrinter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The dialog on the papers a file offers (the standard ones), answered in
// code: each test's fill acts on the dialog as the user would, then the
// dialog closes with OK or Cancel.
class DialPrintTest : public ::testing::Test {
protected:
    DialPrintTest() { Printer()->SetOutputFileName("unused.pdf"); }
    ~DialPrintTest() override {
        // Clearing the output name returns the platform printer to real printing for the tests
        // that follow.
        Printer()->SetOutputFileName({});
        FinalizeDiPrint();
    }

    // then expects the dialogs the fill opens.
    bool Run(int result, const std::function<void(TDialPrint*)>& fill,
             const std::function<void()>& then = {}) {
        // The answerer runs fill when the dialog shows modally. fill is captured by reference,
        // which holds because Execute finishes before Run returns.
        modal->ExpectModal(result, [&](TForm* form) { fill(static_cast<TDialPrint*>(form)); });
        // then queues its dialogs after the setup dialog, so the answerer expects them in the
        // order the fill opens them.
        if (then) then();
        // Execute returns true only on OK. The tests below get false from every Cancel.
        const bool ok = GetDialPrint()->Execute(&settings);
        // AllAnswered fails the test if a queued dialog was never opened.
        EXPECT_TRUE(modal->AllAnswered());
        return ok;
    }

    // The combo's entry for the standard paper of that width.
    static int PaperIndex(int widthTenths) {
        // The combo's entries line up with StandardPapers by index. The result is -1 when no
        // standard paper has that width.
        const QList<TPaperSize> papers = StandardPapers();
        for (int i = 0; i < papers.size(); ++i)
            if (papers[i].Width == widthTenths) return i;
        return -1;
    }
    // Chooses an entry of the paper combo with the keyboard.
    static void ChoosePaper(TDialPrint* d, int index) {
        // The test selects the entry before the target and presses Down, so the change goes
        // through the combo's keyboard handling as a user's choice would.
        d->ComboBoxPapers->SetItemIndex(index - 1);
        QTest::keyClick(d->ComboBoxPapers->ComboWidget(), Qt::Key_Down);
        ASSERT_EQ(d->ComboBoxPapers->ItemIndex(), index);
    }
    static QString Size(TDialPrint* d) {
        // This gives the size text as shown, width first, e.g. "210x297". An empty field leaves
        // its side blank, as in "279x".
        return d->SpinEditPageWidth->Text() + "x" + d->SpinEditPageHeight->Text();
    }

    ScopedModalAnswerer modal;
    TNuvPrintSet settings;
};

// Widths are in tenths of a millimetre: 2100 is A4's 210.0 mm and 2159 is Letter's 215.9 mm, which
// the dialog shows as 216.
const int A4 = 2100;
const int Letter = 2159;

} // namespace

TEST_F(DialPrintTest, DefaultSettingsAreShownAsTheyAre) {
    // Cancel keeps Execute false. Every value checked here is a default of a fresh TNuvPrintSet.
    EXPECT_FALSE(Run(mrCancel, [](TDialPrint* d) {
        EXPECT_EQ(d->Caption(), "Print setup");
        EXPECT_EQ(d->ClientWidth(), 328);
        EXPECT_EQ(d->ClientHeight(), 228);
        EXPECT_EQ(d->RadioGroupMode->Items()->Strings(d->RadioGroupMode->ItemIndex()),
                  "Graphics mode");
        EXPECT_TRUE(d->RadioButtonAll->Checked());
        EXPECT_FALSE(d->RadioButtonPages->Checked());
        EXPECT_EQ(d->SpinEditCopies->Value(), 1);
        EXPECT_EQ(d->ComboBoxPapers->ItemIndex(), PaperIndex(A4));
        EXPECT_EQ(d->ComboBoxPapers->Text(), "A4");
        EXPECT_EQ(Size(d), "210x297");
        EXPECT_EQ(d->RadioGroupOrient->ItemIndex(), 0);
        EXPECT_EQ(d->SpinEditTop->Value(), 20);
        EXPECT_EQ(d->SpinEditLeft->Value(), 20);
        EXPECT_EQ(d->SpinEditRight->Value(), 15);
        EXPECT_EQ(d->SpinEditBottom->Value(), 20);
        EXPECT_FALSE(d->CheckBoxWOPages->Checked());
        EXPECT_TRUE(d->CheckBoxNumbering->Checked());
        EXPECT_EQ(d->ComboBoxV->Text(), "Top");
        EXPECT_EQ(d->ComboBoxH->Text(), "Center");
        EXPECT_FALSE(d->CheckBoxNumFirstPage->Checked());
        EXPECT_EQ(d->SpinEditNumPage->Value(), 1);
        EXPECT_EQ(d->EditNumFormat->Text(), "- # -");
        EXPECT_EQ(d->RadioGroupText->Items()->Strings(d->RadioGroupText->ItemIndex()), "Normal");
        EXPECT_TRUE(d->CheckBoxWordwrap->Checked());
        EXPECT_EQ(d->EditInterval->Text(), "1");
        EXPECT_EQ(d->LabelNumFont->Caption(), "Arial, 10");
        EXPECT_EQ(d->LabelTitleFont->Caption(), "Arial, 14, Bold, Italic");
        EXPECT_EQ(d->LabelTextFont->Caption(), "Courier New, 12");
        // The printer label mirrors the platform printer's current name.
        EXPECT_EQ(d->LabelPrinter->Caption(), Printer()->PrinterName());
    }));
}

// Every control is written back on OK; Cancel after the same changes leaves
// every setting as it was.
TEST_F(DialPrintTest, OkWritesTheControlsBackAndCancelKeepsTheSettings) {
    // Cancel runs first with the same edits, so the OK round starts from settings the Cancel round
    // should not have touched. fresh gives the defaults to compare against.
    for (int result : {mrCancel, mrOk}) {
        SCOPED_TRACE(result == mrOk ? "OK" : "Cancel");
        TNuvPrintSet fresh;
        settings.PrintMode = pmGraphics;
        settings.Title = "Old";
        const bool ok = Run(
            result,
            [](TDialPrint* d) {
                d->RadioGroupMode->SetItemIndex(0);
                d->SpinEditCopies->SetValue(3);
                // A page list on its own checks "Numbers", which is why PrintRange comes back as
                // 1.
                d->EditPages->SetText("1, 3-4");
                d->MemoTitle->SetText("People\r\nof the world");
                // Landscape swaps A4's sides, so the page is stored as 297 by 210.
                d->RadioGroupOrient->SetItemIndex(1);
                d->SpinEditTop->SetValue(5);
                d->SpinEditLeft->SetValue(6);
                d->SpinEditRight->SetValue(7);
                d->SpinEditBottom->SetValue(8);
                d->CheckBoxWOPages->SetChecked(true);
                d->CheckBoxNumbering->SetChecked(false);
                d->ComboBoxV->SetItemIndex(1);
                d->ComboBoxH->SetItemIndex(2);
                d->CheckBoxNumFirstPage->SetChecked(true);
                d->SpinEditNumPage->SetValue(9);
                d->EditNumFormat->SetText("Page #");
                // The button opens a font dialog, which the answerer answers with "Times". The
                // caption keeps the old size and style and changes only the name.
                QTest::mouseClick(d->BitBtnTitleFont->InnerWidget(), Qt::LeftButton);
                EXPECT_EQ(d->LabelTitleFont->Caption(), "Times, 14, Bold, Italic");
                d->RadioGroupText->SetItemIndex(3);
                d->CheckBoxWordwrap->SetChecked(false);
                // A decimal interval is kept as the double 2.5.
                d->EditInterval->SetText("2.5");
            },
            [this] { modal->ExpectFont("Times"); });
        EXPECT_EQ(ok, result == mrOk);
        if (result == mrOk) {
            EXPECT_EQ(settings.PrintMode, pmText);
            EXPECT_EQ(settings.Copies, 3);
            EXPECT_EQ(settings.PrintRange, 1);
            EXPECT_EQ(settings.Pages, "1, 3-4");
            EXPECT_EQ(settings.Title, "People\r\nof the world");
            EXPECT_FALSE(settings.Portrait);
            EXPECT_EQ(settings.PageWidth, 297);
            EXPECT_EQ(settings.PageHeight, 210);
            EXPECT_EQ(settings.MarginTop, 5);
            EXPECT_EQ(settings.MarginLeft, 6);
            EXPECT_EQ(settings.MarginRight, 7);
            EXPECT_EQ(settings.MarginBottom, 8);
            EXPECT_TRUE(settings.WithoutPages);
            EXPECT_FALSE(settings.Numbering);
            EXPECT_FALSE(settings.NumberAtTop);
            EXPECT_EQ(settings.NumberAlignment, 1);
            EXPECT_TRUE(settings.NumberOnFirstPage);
            EXPECT_EQ(settings.FirstPageNumber, 9);
            EXPECT_EQ(settings.NumberFormat, "Page #");
            EXPECT_EQ(settings.TitleFont->Name(), "Times");
            EXPECT_EQ(settings.TextMode, 3);
            EXPECT_FALSE(settings.WordWrap);
            EXPECT_EQ(settings.Interval, 2.5);
        } else {
            EXPECT_EQ(settings.PrintMode, pmGraphics);
            EXPECT_EQ(settings.Title, "Old");
            EXPECT_EQ(settings.Copies, fresh.Copies);
            EXPECT_EQ(settings.Portrait, fresh.Portrait);
            EXPECT_EQ(settings.PageWidth, fresh.PageWidth);
            EXPECT_EQ(settings.Interval, fresh.Interval);
            // Cancel also leaves the font object's name unchanged.
            EXPECT_EQ(settings.TitleFont->Name(), "Arial");
            EXPECT_EQ(settings.NumberFormat, fresh.NumberFormat);
        }
        // The reset stops a font wrongly written by the Cancel round from carrying into the OK
        // round.
        settings.TitleFont->SetName("Arial");
    }
}

// Typing a file name chooses file mode and clearing it graphics mode (not
// text mode); a page list checks "Numbers", an empty one "All"; the save
// dialog's file lands in the name.
TEST_F(DialPrintTest, FileNameAndPageListChooseModeAndRange) {
    settings.PrintMode = pmText;
    Run(
        mrCancel,
        [](TDialPrint* d) {
            auto mode = [d] { return d->RadioGroupMode->ItemIndex(); };
            EXPECT_EQ(mode(), 0);
            d->EditFilename->SetText("out.txt");
            EXPECT_EQ(mode(), 2);
            d->EditFilename->SetText("");
            EXPECT_EQ(mode(), 1);
            // SpeedButton1 opens a save dialog, answered with a name without an extension. The
            // edit receives it with ".txt" added, and the mode switches to file.
            QTest::mouseClick(d->SpeedButton1->InnerWidget(), Qt::LeftButton);
            EXPECT_EQ(d->EditFilename->Text(), "/somewhere/report.txt");
            EXPECT_EQ(mode(), 2);

            d->EditPages->SetText("2");
            EXPECT_TRUE(d->RadioButtonPages->Checked());
            d->EditPages->SetText("");
            EXPECT_TRUE(d->RadioButtonAll->Checked());
        },
        [this] { modal->ExpectSaveFile("/somewhere/report"); });
    // Entry 0 is the setup dialog itself, so the save dialog comes second.
    const ModalAnswerer::Asked& save = modal->AskedDialogs().at(1);
    EXPECT_EQ(save.kind, "save");
    // Filters are pipe-separated pairs of a description and a pattern.
    EXPECT_EQ(save.text, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
}

TEST_F(DialPrintTest, PaperFollowsSizeAndOrientation) {
    Run(mrCancel, [](TDialPrint* d) {
        // The last combo entry is the custom size.
        const int custom = d->ComboBoxPapers->Items()->Count() - 1;
        struct Step {
            const char* name;
            std::function<void()> act;
            QString size;
            int paper;
        };
        // Steps run in order on one dialog, each from the state the previous step left. A width 1
        // mm off A4 still matches A4, while 5 mm off falls to custom.
        const Step steps[] = {
            {"landscape turns the size", [d] { d->RadioGroupOrient->SetItemIndex(1); }, "297x210",
             PaperIndex(A4)},
            {"portrait again", [d] { d->RadioGroupOrient->SetItemIndex(0); }, "210x297",
             PaperIndex(A4)},
            {"within a millimetre", [d] { d->SpinEditPageWidth->SetValue(211); }, "211x297",
             PaperIndex(A4)},
            {"further off", [d] { d->SpinEditPageWidth->SetValue(215); }, "215x297", custom},
            {"letter chosen", [d] { ChoosePaper(d, PaperIndex(Letter)); }, "216x279",
             PaperIndex(Letter)},
            {"own size chosen", [d, custom] { ChoosePaper(d, custom); }, "216x279", custom},
            {"landscape letter",
             [d] {
                 // Orientation is set before choosing Letter, so the paper arrives already turned
                 // as 279x216.
                 d->RadioGroupOrient->SetItemIndex(1);
                 ChoosePaper(d, PaperIndex(Letter));
             },
             "279x216", PaperIndex(Letter)},
            {"an empty size field", [d] { d->SpinEditPageHeight->SetText(""); }, "279x", custom},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            EXPECT_EQ(Size(d), step.size);
            EXPECT_EQ(d->ComboBoxPapers->ItemIndex(), step.paper);
        }
    });
}

TEST_F(DialPrintTest, IntervalStepsStayWithinHalfAndHundred) {
    struct Case {
        QString text;
        // A button value of 0 calls StepInterval(0), which only clamps the typed value.
        int button; // +1 up, -1 down, 0 leaving the edit
        QString shown;
    };
    // The range is 0.5 to 100 in steps of 0.5: 1 goes up to 1.5 and down to 0.5. Leaving the edit
    // clamps 0.2 to 0.5 and 250 to 100. "abc" stepped up shows 1, and a decimal comma is shown as
    // a point.
    const Case cases[] = {
        {"0.5", -1, "0.5"}, {"100", +1, "100"}, {"1", +1, "1.5"}, {"1", -1, "0.5"},
        {"0.2", 0, "0.5"},  {"250", 0, "100"},  {"abc", +1, "1"}, {"2,5", 0, "2.5"},
    };
    Run(mrCancel, [&](TDialPrint* d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            d->EditInterval->SetText(c.text);
            if (c.button == 0)
                d->StepInterval(0);
            else
                (c.button > 0 ? d->SpinButton1->OnUpClick()
                              : d->SpinButton1->OnDownClick())(d->SpinButton1);
            EXPECT_EQ(d->EditInterval->Text(), c.shown);
        }
    });
    // Text that is no number never reaches the settings.
    settings.Interval = 3;
    EXPECT_TRUE(Run(mrOk, [](TDialPrint* d) { d->EditInterval->SetText("x"); }));
    // On OK an interval that is no number is stored as 1.0, not the earlier 3.
    EXPECT_EQ(settings.Interval, 1.0);
}

TEST(DialPrintShared, OneDialogUntilFinalised) {
    TDialPrint* dialog = GetDialPrint();
    EXPECT_EQ(GetDialPrint(), dialog);
    FinalizeDiPrint();
    // After finalising, the next call makes a new dialog, and the second FinalizeDiPrint frees it.
    EXPECT_NE(GetDialPrint(), nullptr);
    FinalizeDiPrint();
}

// The printer button's choice becomes the platform printer's and its papers
// fill the combo.
class DialPrintPrinterTest : public CupsTest {};

TEST_F(DialPrintPrinterTest, ThePrinterChosenInSetupIsShownWithItsPapers) {
    Cups().AddQueue("SetupFirst");
    Cups().AddQueue("SetupSecond");
    // The output file name is cleared so the platform printer is the CUPS queue, whose own papers
    // fill the combo.
    Printer()->SetOutputFileName({});
    Printer()->Refresh();
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf("SetupFirst")));
    ScopedModalAnswerer modal;
    modal->ExpectModal(mrCancel, [](TForm* form) {
        auto* d = static_cast<TDialPrint*>(form);
        EXPECT_EQ(d->LabelPrinter->Caption(), "SetupFirst");
        QTest::mouseClick(d->BitBtnPrinter->InnerWidget(), Qt::LeftButton);
        EXPECT_EQ(d->LabelPrinter->Caption(), "SetupSecond");
        QStringList papers;
        for (int i = 0; i < d->ComboBoxPapers->Items()->Count(); ++i)
            papers << d->ComboBoxPapers->Items()->Strings(i);
        // The combo lists the chosen queue's papers and adds the custom entry last.
        EXPECT_EQ(papers, (QStringList{"A4", "US Letter", "Custom size"}));
        // The first paper of the new printer is selected.
        EXPECT_EQ(d->ComboBoxPapers->ItemIndex(), 0);
    });
    modal->ExpectPrinterSetup(true,
                              [](QPrinter* printer) { printer->setPrinterName("SetupSecond"); });
    TNuvPrintSet settings;
    EXPECT_FALSE(GetDialPrint()->Execute(&settings));
    // The choice stays with the platform printer even though the setup dialog was cancelled.
    EXPECT_EQ(Printer()->PrinterName(), "SetupSecond");
    // This fixture does not finalise the dialog, so the test frees it itself.
    FinalizeDiPrint();
}
