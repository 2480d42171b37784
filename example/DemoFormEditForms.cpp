// The demonstration form's "Call Edit Forms" tab: a combo on the languages
// query, one on the people's country and a grid, each of which opens the
// edit form of its lookup table on Alt+F1, Alt+left button or F3.
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "library/grid/NuvDbGrid.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

void TForm2::FillCallEditFormsTab() {
    const struct {
        const char* caption;
        QRect bounds;
    } lines[] = {{"You can call edit form of any lookup dataset, send values there and back",
                  {8, 6, 580, 16}},
                 {"Press Alt+F1 or Alt+LButton in the NuvLookupCombo", {8, 26, 580, 16}},
                 {"or in the lookup field in the NuvDBGrid", {8, 42, 580, 16}}};
    for (const auto& line : lines) {
        auto* label = new TLabel(this, TabCallEditForms);
        label->SetAutoSize(false);
        label->SetBounds(line.bounds.x(), line.bounds.y(), line.bounds.width(),
                         line.bounds.height());
        label->SetCaption(line.caption);
    }

    NuvDBLookupCombo7 = AddLookupCombo("NuvDBLookupCombo7", {8, 66, 160, 21}, TabCallEditForms);
    NuvDBLookupCombo7->SetDataSource(DataSource1);
    NuvDBLookupCombo7->SetDataField("Lang");
    SetLanguageListSource(NuvDBLookupCombo7, TNuvLookFieldOptions(foAutoDropDown) | foEditWindow |
                                                 foKeyFieldEdit | foUpDownInClose);
    NuvDBLookupCombo7->SetHeadLine(false);

    NuvDBLookupCombo8 = AddLookupCombo("NuvDBLookupCombo8", {180, 66, 250, 21}, TabCallEditForms);
    NuvDBLookupCombo8->SetDataSource(DataSource1);
    NuvDBLookupCombo8->SetDataField("CountryName1");

    NuvDbGrid3 = new TNuvDbGrid(this, TabCallEditForms);
    NuvDbGrid3->SetName("NuvDbGrid3");
    NuvDbGrid3->SetBounds(8, 96, 580, 260);
    NuvDbGrid3->SetColor(clInfoBk);
    NuvDbGrid3->Font()->SetSize(9);
    NuvDbGrid3->SetTitleRows(1);
    NuvDbGrid3->SetDataSource(DataSource1);
}

} // namespace nuv::example
