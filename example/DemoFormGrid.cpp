/*
 * Builds and drives the demonstration form's Grid tab. It makes a grid over the people table with
 * a total row and two-line titles, and a read-only memo listing what the grid shows. Columns are
 * adjusted on each activation: the passport gets a pick list and the name gets an ellipsis button,
 * which opens the person's notes. Paint callbacks give the passport cell the font of the person's
 * language by locating that language in the data module's languages query.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/NotesForm.h"
#include "library/data/NuvQuery.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvGrid.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/ui/Font.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

void TForm2::FillGridTab() {
    NuvDbGrid = new TNuvDbGrid(this, TabGrid);
    NuvDbGrid->SetName("NuvDbGrid");
    NuvDbGrid->SetAlign(alTop);
    // The grid takes the top 193 pixels; the memo below it fills the rest of the tab.
    NuvDbGrid->SetHeight(193);
    NuvDbGrid->SetBorderStyle(0);
    NuvDbGrid->SetColor(clInfoBk);
    NuvDbGrid->Font()->SetColor(clBlack);
    NuvDbGrid->Font()->SetSize(8);
    // The titles start as a copy of the grid's font and then differ only in colour.
    NuvDbGrid->TitleFont()->Assign(NuvDbGrid->Font());
    NuvDbGrid->TitleFont()->SetColor(clNavy);
    NuvDbGrid->SetOnSetColor([this](QObject* sender, TField* field, TColor& color) {
        NuvDbGridSetColor(sender, field, color);
    });
    NuvDbGrid->SetOnSetFont([this](QObject* sender, TField* field, TFont* font) {
        NuvDbGridSetFont(sender, field, font);
    });
    // A blue bold copy of the grid's font. It lives only for the SetTotalFont call and is freed
    // right after it.
    auto* totalFont = new TFont;
    totalFont->Assign(NuvDbGrid->Font());
    totalFont->SetColor(clBlue);
    totalFont->SetStyle(TFont::fsBold);
    NuvDbGrid->SetTotalFont(totalFont);
    delete totalFont;
    NuvDbGrid->SetTotal(true);
    NuvDbGrid->SetTitleRows(2);
    NuvDbGrid->SetDataSource(DataSource1);
    NuvDbGrid->SetOnEditButtonClick([this](QObject* sender) { NuvDbGridEditButtonClick(sender); });
    // Made in code, the grid is never loaded: it takes the shared menu here.
    NuvDbGrid->SetPopupMenu(DBGridPopupMenu());

    Memo1 = new TMemo(this, TabGrid);
    Memo1->SetName("Memo1");
    Memo1->SetAlign(alClient);
    Memo1->SetReadOnly(true);
    Memo1->SetColor(clSilver);
    Memo1->SetTabStop(false);
    // The middle dot U+00B7 serves as the bullet of each top-level line.
    const QString dot = QString(QChar(0x00B7));
    // The lines are joined with newlines into one text.
    Memo1->Lines()->SetText(QStringList{
        dot + "Powerful lookup fields" + QString(7, ' ') + "Ctrl+Z- changing search column" +
            QString(2, ' ') + "Ctrl+Enter- DropDown, F2 or Space - edit window ",
        dot + "List fields" + QString(27, ' ') +
            "Field Sex - Showing text, saving smallint; choose from list or press \"0\", "
            "\"1\", \"2\"",
        dot + "Multiline headers" + QString(15, ' ') + "Change when columns are resized",
        dot + "Total row",
        dot + "Font and color for any cell" + QString(3, ' ') +
            "Field \"Passport\" depends on the field \"Language\"",
        dot + "Popup menu",
        "  - Changing fields visibility and order",
        "  - Printing in text and graphics mode, setup",
        "  - Cloning records",
        "  - Generation of record edit window",
    }
                                .join('\n'));
}

void TForm2::SetUpGridColumns() {
    TDBGridColumns* columns = NuvDbGrid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TColumn* column = columns->Items(i);
        // Field names match case-insensitively. The pick list is set only while empty, so repeated
        // activations do not reset it.
        if (column->FieldName().compare("Pasport", Qt::CaseInsensitive) == 0 &&
            column->PickList()->Count() == 0) {
            TStringList remarks;
            // Three lines, so three choices in the passport's pick list.
            remarks.SetText("not issued\napplied for\nexpired");
            column->SetPickList(&remarks);
        } else if (column->FieldName().compare("Name", Qt::CaseInsensitive) == 0 &&
                   column->ButtonStyle() != cbsEllipsis) {
            column->SetButtonStyle(cbsEllipsis);
        }
    }
}

void TForm2::NuvDbGridEditButtonClick(QObject*) {
    TField* field = NuvDbGrid->SelectedField();
    // Buttons on columns other than Name do nothing. The notes form is given the people dataset
    // behind DataSource1.
    if (field && field->FieldName().compare("Name", Qt::CaseInsensitive) == 0)
        TNotesForm::EditNotes(DataSource1->DataSet());
}

// The language row of the person on the painted record, found in QLang.
static bool LocatePersonLanguage(TField* passport) {
    // False when the data module is missing or QLang is closed. On success QLang's current row
    // becomes the person's language, and SetFont then reads that row.
    return DM1 && DM1->QLang->Active() &&
           DM1->QLang->Locate("id", passport->DataSet()->FieldByName("Lang")->Value());
}

void TForm2::NuvDbGridSetColor(QObject*, TField* field, TColor& color) {
    // Only the passport cell is coloured; the colour of every other cell is left as it came in.
    if (field != field->DataSet()->FindField("Pasport")) return;
    // Both conditions must hold: the language must be found in QLang and the person's Lang must be
    // 6.
    if (LocatePersonLanguage(field) && field->DataSet()->FieldByName("Lang")->AsInteger() == 6)
        color = TColor(0x00C0FFFF);
}

void TForm2::NuvDbGridSetFont(QObject*, TField* field, TFont* font) {
    TDataSet* people = DataSource1->DataSet();
    // Passes over any field other than the people's passport, and does nothing while the source
    // has no dataset.
    if (!people || field != people->FindField("Pasport")) return;
    if (!LocatePersonLanguage(field)) return;
    // The font name comes from the located language row, so it changes as the painted record
    // changes.
    font->SetName(DM1->QLang->FieldByName("Font")->AsString());
    if (people->FieldByName("Lang")->AsInteger() == 2) font->SetColor(TColor(0x000000FF));
}

} // namespace nuv::example
