#include "example/DemoForm.h"

#include "example/DataModule1.h"
#include "library/data/NuvTable.h"
#include "library/list/NuvDBCombo.h"
#include "library/popup/NuvPopup.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"

namespace nuv::example {

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponentCore* owner) : TForm(owner) {
    SetName("Form2");
    Form2 = this;
    SetCaption("Nuv Data Controls Demo");
    SetClientWidth(599);
    SetClientHeight(424);
    SetPosition(poScreenCenter);
    Font()->SetName("DejaVu Sans");
    Font()->SetSize(8);

    DataSource1 = new TDataSource(this);
    DataSource1->SetName("DataSource1");
    DataSource1->SetDataSet(DM1 ? DM1->TbPeople : nullptr);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(33);
    Panel1->SetBevelOuter(bvNone);
    DBNavigator1 = new TDBNavigator(this, Panel1);
    DBNavigator1->SetName("DBNavigator1");
    DBNavigator1->SetBounds(4, 4, 240, 25);
    DBNavigator1->SetDataSource(DataSource1);

    PageControl1 = new TPageControl(this, this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    PageControl1->Font()->SetStyle(TFont::fsBold);
    TabGrid = AddTab("TabGrid", "Grid");
    TabLookups = AddTab("TabLookups", "Lookups");
    TabListField = AddTab("TabListField", "List Field");
    TabCallEditForms = AddTab("TabCallEditForms", "Call Edit Forms");
    TabPopup = AddTab("TabPopup", "Popup");
    TabDesign = AddTab("TabDesign", "Design");
    TabOther = AddTab("TabOther", "Other");
    FillGridTab();
    FillLookupsTab();
    FillListFieldTab();
    FillCallEditFormsTab();
    FillPopupTab();
    FillOtherTab();
    PageControl1->SetActivePageIndex(0);
    SetOnActivate([this](QObject* sender) { FormActivate(sender); });
}

void TForm2::FormActivate(QObject*) {
    SetUpGridColumns();
    if (DM1) DM1->UpdatePeopleCount();
}

TTabSheet* TForm2::AddTab(const QString& name, const QString& caption) {
    auto* sheet = new TTabSheet(this, nullptr);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(PageControl1);
    // The captions are bold; what the sheets hold is not.
    sheet->Font()->SetStyle({});
    return sheet;
}

void TForm2::FillListFieldTab() {
    NuvDBCombo1 = new TNuvDBCombo(this, TabListField);
    NuvDBCombo1->SetName("NuvDBCombo1");
    NuvDBCombo1->SetBounds(8, 8, 145, 21);
    NuvDBCombo1->SetStyle(TCustomComboBox::csDropDownList);
    NuvDBCombo1->SetItemHeight(13);
    NuvDBCombo1->SetDataSource(DataSource1);
    NuvDBCombo1->SetDataField("Sex");
    const char* lines[] = {
        "This combo obtains values from the TNuvListField. It shows text, saves smallint.",
        "Choose from list or press \"0\", \"1\", \"2\""};
    for (int i = 0; i < 2; ++i) {
        auto* label = new TLabel(this, TabListField);
        label->SetBounds(8, 38 + 16 * i, 580, 16);
        label->SetCaption(lines[i]);
    }
}

void TForm2::FillPopupTab() {
    DBMemo1 = new TDBMemo(this, TabPopup);
    DBMemo1->SetName("DBMemo1");
    DBMemo1->SetBounds(8, 40, 280, 150);
    DBMemo1->SetDataSource(DataSource1);
    DBMemo1->SetDataField("Info");
    DBImage1 = new TDBImage(this, TabPopup);
    DBImage1->SetName("DBImage1");
    DBImage1->SetBounds(300, 40, 150, 150);
    DBImage1->SetDataSource(DataSource1);
    DBImage1->SetDataField("Image");
    DBImage1->SetQuickDraw(false);
    // The shared menus, the image's without file operations.
    DBMemo1->SetPopupMenu(DBMemoPopupMenu());
    DBImagePopupMenu()->SetFileOperations(false);
    DBImage1->SetPopupMenu(DBImagePopupMenu());
    auto* label = new TLabel(this, TabPopup);
    label->SetBounds(8, 8, 560, 28);
    label->SetWordWrap(true);
    label->SetCaption("Every data-aware control carries a popup menu with the record operations of "
                      "its dataset; memo and image controls add clipboard and file items.");
}

void TForm2::FillOtherTab() {
    const struct {
        const char* caption;
        int top;
        bool bold;
    } lines[] = {
        {"RefreshDataOnForm", 8, true},
        {"Procedure for refreshing all datasets on the form", 26, false},
        {"TNuvApp", 52, true},
        {"Opens datasets at start-up, refreshes them when their form becomes active.", 70, false},
        {"TNuvPrinter", 96, true},
        {"Prints texts and tables in text mode, graphics mode or to a file.", 114, false}};
    for (const auto& line : lines) {
        auto* label = new TLabel(this, TabOther);
        label->SetBounds(8, line.top, 570, 18);
        label->SetCaption(line.caption);
        if (line.bold) label->Font()->SetStyle(TFont::fsBold);
    }
}

} // namespace nuv::example
