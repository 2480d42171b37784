// The demonstration form's "List Field" tab: the people's sex, stored as a
// small integer and shown as a word, in a list combo and in a grid column.
#include "example/DemoForm.h"
#include "example/DemoFormLabels.h"
#include "library/grid/NuvDbGrid.h"
#include "library/list/NuvDBCombo.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Font.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

void TForm2::FillListFieldTab() {
    NuvDBCombo1 = new TNuvDBCombo(this, TabListField);
    NuvDBCombo1->SetName("NuvDBCombo1");
    NuvDBCombo1->SetBounds(8, 8, 145, 21);
    NuvDBCombo1->SetStyle(TCustomComboBox::csDropDownList);
    NuvDBCombo1->SetItemHeight(13);
    NuvDBCombo1->SetDataSource(DataSource1);
    NuvDBCombo1->SetDataField("Sex");
    AddTabLabel(this, TabListField,
                "This combo obtains values from the TNuvListField. It shows text, saves smallint.",
                {8, 36, 575, 16});
    AddTabLabel(this, TabListField, "Choose from list or press \"0\", \"1\", \"2\"",
                {8, 52, 575, 16});

    AddTabLabel(this, TabListField, "Column \"Sex\" obtains values from the TNuvListField",
                {8, 80, 575, 16});
    NuvDbGrid4 = new TNuvDbGrid(this, TabListField);
    NuvDbGrid4->SetName("NuvDbGrid4");
    NuvDbGrid4->SetBounds(8, 98, 575, 250);
    NuvDbGrid4->SetColor(clInfoBk);
    NuvDbGrid4->Font()->SetSize(9);
    NuvDbGrid4->SetTitleRows(1);
    NuvDbGrid4->SetDataSource(DataSource1);
}

} // namespace nuv::example
