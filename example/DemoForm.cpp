/*
 * Builds the demonstration window in code: a navigator panel over the people table, then a page
 * control with seven tabs. Each tab is filled by its own Fill function. Each Fill function places
 * controls on a tab sheet made by AddTab, so the sheets must exist first. FormCreate depends on
 * controls the Fill functions made. The data module must be built before this form so that
 * DataSource1 gets the people table. Each activation refreshes the grid's columns and the people
 * count.
 */
#include "example/DemoForm.h"

#include "example/DataModule1.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/popup/NuvPopup.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/ui/Font.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"

namespace nuv::example {

// Set by the constructor; the data module checks it before writing the people count.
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
    // When the data module does not exist yet, the source is left without a dataset and every
    // bound control has nothing to show.
    DataSource1->SetDataSet(DM1 ? DM1->TbPeople : nullptr);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(33);
    Panel1->SetBevelOuter(bvNone);
    // The navigator lives on the top panel; the page control takes the rest of the client area.
    DBNavigator1 = new TDBNavigator(this, Panel1);
    DBNavigator1->SetName("DBNavigator1");
    DBNavigator1->SetBounds(4, 4, 240, 25);
    DBNavigator1->SetDataSource(DataSource1);

    PageControl1 = new TPageControl(this, this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    // Set before the tabs are added, so AddTab can undo it on each sheet.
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
    FillDesignTab();
    FillOtherTab();
    // The Grid tab shows first.
    PageControl1->SetActivePageIndex(0);
    SetOnCreate([this](QObject* sender) { FormCreate(sender); });
    SetOnActivate([this](QObject* sender) { FormActivate(sender); });
}

void TForm2::FormCreate(QObject*) {
    NuvDBLookupCombo9->SetKeyValue(99);
    // The memo and the image share menus. The file-operations setting goes on the shared image
    // menu before it is handed to DBImage1.
    DBMemo1->SetPopupMenu(DBMemoPopupMenu());
    DBImagePopupMenu()->SetFileOperations(false);
    DBImage1->SetPopupMenu(DBImagePopupMenu());
}

void TForm2::FormActivate(QObject*) {
    // Runs on every activation. SetUpGridColumns only changes columns that are not set up yet.
    SetUpGridColumns();
    // The count is refreshed here as well as after posts, because the form may not have existed
    // when those happened.
    if (DM1) DM1->UpdatePeopleCount();
}

TTabSheet* TForm2::AddTab(const QString& name, const QString& caption) {
    // Created without a parent widget; SetPageControl below places it in PageControl1.
    auto* sheet = new TTabSheet(this, nullptr);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(PageControl1);
    // The captions are bold; what the sheets hold is not.
    sheet->Font()->SetStyle({});
    return sheet;
}

} // namespace nuv::example
