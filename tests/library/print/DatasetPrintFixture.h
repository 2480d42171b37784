#pragma once

#include "PrintFixture.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>

namespace nuv::test {

// The library's people table (Id, Name, Sex, Lang, Photo; ordered by Id,
// caption "People") behind a TNuvDbGrid on a shown form, on each engine
// driver. Id is a technical field (Tag 8) and Photo is hidden. The grid's
// columns are Id (right-aligned), Name, Sex and Lang, each exactly as many
// characters wide as asked for. The shared print settings write file mode,
// without pages, into a temporary file; the dialog is answered in code.
class DatasetPrint : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        people = new TNuvTable(&form);
        people->SetDatabaseName(AliasName);
        people->SetTableName("People");
        people->SetIndexFieldNames("Id");
        people->SetCaption("People");
        AddFieldsFromDefs(*people);
        people->FieldByName("Id")->SetTag(8);
        people->FieldByName("Photo")->SetVisible(false);
        const int widths[] = {5, 10, 3, 4};
        const char* labels[] = {"Id", "Name", "Sex", "Lang", "Photo"};
        for (int i = 0; i < 5; ++i) {
            people->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
            if (i < 4) people->Fields()->Fields(i)->SetDisplayWidth(widths[i]);
        }
        people->Open();
        source.SetDataSet(people);
        grid = new TNuvDbGrid(&form, &form);
        grid->SetBounds(0, 0, 460, 200);
        AddColumn("Id", "No.", 4, taRightJustify);
        AddColumn("Name", "Name of the person", 8, taLeftJustify);
        AddColumn("Sex", "Sex", 5, taCenter);
        AddColumn("Lang", "Lang", 4, taLeftJustify);
        grid->SetDataSource(&source);
        form.resize(480, 240);
        form.Show();
        QCoreApplication::processEvents();

        settings = GetNuvPrintSet();
        settings->PrintMode = pmFile;
        settings->FileName = file;
        settings->WithoutPages = true;
    }
    void TearDown() override {
        delete people;
        people = nullptr;
        LibraryEngineFixture::TearDown();
    }

    // A column characters wide in the grid's font: a "0" fits that many
    // times with room to spare, less the one the printing adds.
    void AddColumn(const QString& field, const QString& title, int characters,
                   TAlignment alignment) {
        TCanvas measure;
        measure.Font()->Assign(grid->Font());
        TColumn* column = grid->Columns()->Add();
        column->SetFieldName(field);
        column->Title()->SetCaption(title);
        column->SetWidth(measure.TextWidth("0") * (characters - 1) + 1);
        column->SetAlignment(alignment);
    }
    void GoTo(int id) { ASSERT_TRUE(people->Locate("Id", id)); }
    int CurrentId() { return people->FieldByName("Id")->AsInteger(); }
    // The dialog is confirmed as it was filled.
    void ExpectDialog(int result = mrOk) { modal->ExpectModal(result); }
    QByteArray Printed() const { return ReadFile(file); }

    TempDir dir;
    const QString file = dir.filePath("table.txt");
    ScopedModalAnswerer modal;
    TForm form;
    TDataSource source;
    TNuvTable* people = nullptr;
    TNuvDbGrid* grid = nullptr;
    TNuvPrintSet* settings = nullptr;
};

} // namespace nuv::test
