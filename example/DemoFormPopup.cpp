// The demonstration form's "Popup" tab: data-aware controls with the shared
// popup menus of their kinds.
#include "example/DemoForm.h"
#include "example/DemoFormLabels.h"
#include "library/popup/NuvPopup.h"
#include "library/record/NuvDBEdit.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

// Of the controls made here, only NuvDBEdit1 is given a menu in this code; the memo and the image
// get none here.
void TForm2::FillPopupTab() {
    // At a height of 58 this label wraps over several lines, since AddTabLabel wraps anything
    // taller than 16.
    AddTabLabel(this, TabPopup,
                "Popup menus attach themselves to data-aware controls. Every menu moves through "
                "the records, inserts, deletes, edits, posts, cancels, refreshes and clones "
                "them; memo and image controls put their clipboard items in front, the image "
                "also loading from and saving to files (switched off here).",
                {8, 6, 575, 58});

    // The edit, memo and image all bind to DataSource1, on Name, Info and Image, so all three
    // follow the same current record.
    NuvDBEdit1 = new TNuvDBEdit(this, TabPopup);
    NuvDBEdit1->SetName("NuvDBEdit1");
    NuvDBEdit1->SetBounds(8, 72, 200, 21);
    NuvDBEdit1->SetDataSource(DataSource1);
    NuvDBEdit1->SetDataField("Name");
    // Built in code, not loaded: the shared menu a loaded edit takes.
    NuvDBEdit1->SetPopupMenu(DBFieldControlsPopupMenu());
    AddTabLabel(this, TabPopup, "Auto attach, ", {216, 70, 300, 16});
    AddTabLabel(this, TabPopup, "one popup on all edit controls", {216, 86, 300, 16});

    DBMemo1 = new TDBMemo(this, TabPopup);
    DBMemo1->SetName("DBMemo1");
    DBMemo1->SetBounds(8, 112, 300, 150);
    DBMemo1->SetDataSource(DataSource1);
    DBMemo1->SetDataField("Info");
    // The image sits 12 pixels right of the memo (8 + 300 = 308, then 320) and shares its top of
    // 112 and its height of 150.
    DBImage1 = new TDBImage(this, TabPopup);
    DBImage1->SetName("DBImage1");
    DBImage1->SetBounds(320, 112, 150, 150);
    DBImage1->SetDataSource(DataSource1);
    DBImage1->SetDataField("Image");
    DBImage1->SetQuickDraw(false);

    AddTabLabel(this, TabPopup, "NuvDBCombo have a similar popup menu.", {8, 276, 400, 16});
}

} // namespace nuv::example
