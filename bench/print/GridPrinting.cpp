/*
 * Sets up the library side of the print benchmark. It opens the print database's people table,
 * shows it in a four-column grid on an offscreen form, and installs a modal service that confirms
 * each dialog, so PrintGridTable runs with no user. ToFile and ToPdf set the shared print settings
 * before each print and then check the output. The destructor restores the modal service that was
 * replaced.
 */
#include "bench/print/GridPrinting.h"

#include "bench/print/PrintDatabase.h"
#include "bench/support/ColumnFields.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvGrid.h"
#include "library/print/NuvPrint.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/print/Printer.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalService.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace nuv;

namespace bench {

namespace {

// Confirms every modal form as it was filled.
class ConfirmingModal : public TModalService {
public:
    int ExecModal(TForm* form) override {
        // Sets the result to mrOk and returns it, as if OK were pressed on the dialog unchanged.
        form->SetModalResult(mrOk);
        return mrOk;
    }
};

} // namespace

GridPrinting::GridPrinting()
    : form_(std::make_unique<TForm>()), people_(std::make_unique<TNuvTable>()),
      source_(std::make_unique<TDataSource>()) {
    // Called for its side effect: it creates the file and alias before the table names
    // kDatabaseName.
    PrintDatabase::Get();
    people_->SetDatabaseName(PrintDatabase::kDatabaseName);
    people_->SetTableName("people");
    people_->SetCaption("People");
    AddColumnFields(*people_);
    people_->Open();
    source_->SetDataSet(people_.get());
    grid_ = new TNuvDbGrid(nullptr, form_.get());
    grid_->SetBounds(0, 0, 800, 600);
    const struct {
        const char* field;
        int width;
    } columns[] = {{"id", 60}, {"name", 220}, {"born", 90}, {"city", 180}};
    for (const auto& c : columns) {
        TColumn* column = grid_->Columns()->Add();
        column->SetFieldName(c.field);
        column->SetWidth(c.width);
    }
    grid_->SetDataSource(source_.get());
    form_->resize(820, 620);
    form_->Show();
    // SetModalService returns the service it replaces, which the destructor puts back.
    previousModal_ = SetModalService(std::make_unique<ConfirmingModal>());
}

GridPrinting::~GridPrinting() {
    SetModalService(std::move(previousModal_));
}

long long GridPrinting::ToFile(const QString& fileName) {
    TNuvPrintSet* settings = GetNuvPrintSet();
    settings->PrintMode = pmFile;
    settings->FileName = fileName;
    settings->WithoutPages = true;
    PrintGridTable(grid_);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no file printed");
    // Every line but the records is subtracted: the title, the column titles and the rule. For
    // example, 1,000 records leave 1,003 newlines and return 1,000.
    return file.readAll().count('\n') - 3;
}

long long GridPrinting::ToPdf(const QString& fileName) {
    TNuvPrintSet* settings = GetNuvPrintSet();
    settings->PrintMode = pmGraphics;
    settings->WithoutPages = false;
    Printer()->SetOutputFileName(fileName);
    // The old file is removed first, so a print that writes nothing leaves size 0 and throws
    // below, not a file from an earlier run.
    QFile::remove(fileName);
    PrintGridTable(grid_);
    // The output name is cleared so that later printing does not write into this file.
    Printer()->SetOutputFileName({});
    if (QFileInfo(fileName).size() == 0) throw std::runtime_error("no PDF printed");
    // The PDF is not parsed; the count is the table's records.
    return people_->RecordCount();
}

} // namespace bench
