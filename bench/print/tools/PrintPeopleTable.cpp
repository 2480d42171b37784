// Prints the people table of the example's demonstration grid to a PDF file
// in graphics mode, as a user would set it up for a table that wide: A4 in
// landscape, narrow side margins and a small text font, so each record
// (and the rule under the titles) keeps to one line. Used
// for the screenshot in docs/screenshots.
//   nuv_print_people_table <output.pdf>
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "example/seed/ExampleDatabase.h"
#include "library/Initialization.h"
#include "library/core/NuvApp.h"
#include "library/grid/NuvGrid.h"
#include "library/print/NuvPrint.h"
#include "platform/engine/Session.h"
#include "platform/print/Printer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ModalService.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace nuv;

namespace {

class ConfirmingModal : public TModalService {
public:
    int ExecModal(TForm* form) override {
        form->SetModalResult(mrOk);
        return mrOk;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.pdf>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TQtApplication app(argc, argv);
    QTemporaryDir temp;
    TSession::SetConfigFolder(temp.filePath("config"));
    InitializeNuvLibrary();
    example::InitializeExampleUnit();
    const QString folder = temp.filePath("Data/Paradox");
    example::CreateExampleDatabase(folder);
    Session()->SetConfigMode(cmSession);
    Session()->AddStandardAlias("NuvExample", folder, "PARADOX");
    Application()->CreateForm(example::Form1);
    Application()->CreateForm(example::DM1);
    Application()->CreateForm(example::Form2);
    InitNuvApp(true);
    example::Form2->Show();
    QCoreApplication::processEvents();

    SetModalService(std::make_unique<ConfirmingModal>());
    TNuvPrintSet* settings = GetNuvPrintSet();
    settings->PrintMode = pmGraphics;
    settings->Portrait = false;
    settings->PageWidth = 297;
    settings->PageHeight = 210;
    settings->MarginLeft = 10;
    settings->MarginRight = 10;
    settings->TextFont->SetSize(5);
    Printer()->SetOutputFileName(QString::fromLocal8Bit(argv[1]));
    PrintGridTable(example::Form2->NuvDbGrid);
    Printer()->SetOutputFileName({});
    SetModalService(nullptr);

    FreeApplication();
    FinalizeNuvLibrary();
    Session()->DropConnections();
    return 0;
}
