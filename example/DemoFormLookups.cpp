// The demonstration form's "Lookups" tab: lookup combos on the people's
// lookup fields, which take every setting from their fields, and three on
// the languages query in list-source mode with settings of their own.
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/DemoFormLabels.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "library/popup/NuvPopup.h"
#include "library/record/NuvDBEdit.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

namespace {

// Every label of the Lookups tab goes through here, owned by the form and placed on TabLookups;
// the bold ones head the sections.
TLabel* AddLabel(TForm2* form, const QString& caption, QRect bounds, bool bold = false) {
    return AddTabLabel(form, form->TabLookups, caption, bounds, bold);
}

} // namespace

// Each combo of this tab is made here, so each gets its name, its bounds and the shared lookup
// menu in the same order; a null parent places it on TabLookups.
TNuvDBLookupCombo* TForm2::AddLookupCombo(const QString& name, QRect bounds, QWidget* parent) {
    auto* combo = new TNuvDBLookupCombo(this, parent ? parent : TabLookups);
    combo->SetName(name);
    combo->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    // Built in code, not loaded: the shared menu a loaded combo takes.
    combo->SetPopupMenu(DBLookupPopupMenu());
    return combo;
}

// Binds the combo to the languages query, keyed on Id and listing Id and Name, with index 1
// picking the second of these. Its edit request goes to NuvDBLookupCombo9EditData, so every combo
// set up here opens the same languages editor.
void TForm2::SetLanguageListSource(TNuvDBLookupCombo* combo, TNuvLookFieldOptions options) {
    combo->SetKeyField("Id");
    combo->SetListField("Id;Name");
    combo->SetListFieldIndex(1);
    // Without a data module the combo gets a null list source, and it still receives its options
    // and handler.
    combo->SetListSource(DM1 ? DM1->DSQLang : nullptr);
    combo->SetOptions(options);
    combo->SetOnEditData([this](QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn) {
        NuvDBLookupCombo9EditData(sender, typeShow, fieldReturn);
    });
}

// The tab has two kinds of combo: ones bound to lookup fields of DataSource1 (2, 4, 1, 3), and
// ones on the languages query (5, 6, 9), which get their list settings from SetLanguageListSource.
void TForm2::FillLookupsTab() {
    AddLabel(this, "It's NuvDBLookupCombo", {8, 6, 300, 16}, true);
    AddLabel(this,
             "Advanced search - shows numbers, BackSpace,  Ctrl+Z- changes search column;   "
             "Ctrl+Enter- DropDown;",
             {8, 24, 580, 16});
    AddLabel(this,
             "F2, Space or character  - calls edit window;  Alt+F1 or  Alt+LButton - calls the "
             "LookupDataSet edit form",
             {8, 40, 580, 16});

    // Everything but the search column comes from the lookup field.
    NuvDBLookupCombo2 = AddLookupCombo("NuvDBLookupCombo2", {8, 64, 250, 21});
    NuvDBLookupCombo2->SetDataSource(DataSource1);
    NuvDBLookupCombo2->SetDataField("LangName");
    // Overrides only the search column; the list, the key and the source still come from
    // LangName's lookup definition.
    NuvDBLookupCombo2->SetListFieldIndex(1);

    // Forwards to SetLanguageListSource unchanged, only shortening the three calls below.
    const auto onLanguages = [this](TNuvDBLookupCombo* combo, TNuvLookFieldOptions options) {
        SetLanguageListSource(combo, options);
    };
    // Options shared by the three language combos; each adds its own flags, so combo 5, for
    // example, gets keyEdit | foAutoDropDown.
    const TNuvLookFieldOptions keyEdit =
        TNuvLookFieldOptions(foEditWindow) | foKeyFieldEdit | foUpDownInClose;

    AddLabel(this, "auto DropDown", {300, 66, 118, 16});
    NuvDBLookupCombo5 = AddLookupCombo("NuvDBLookupCombo5", {430, 64, 152, 21});
    NuvDBLookupCombo5->SetDataSource(DataSource1);
    // Combos 5 and 6 write the language key into the people's Lang field, while combo 2 shows the
    // LangName lookup field of the same record.
    NuvDBLookupCombo5->SetDataField("Lang");
    onLanguages(NuvDBLookupCombo5, keyEdit | foAutoDropDown);
    NuvDBLookupCombo5->SetHeadLine(false);

    AddLabel(this, "auto Code/Name", {300, 94, 118, 16});
    NuvDBLookupCombo6 = AddLookupCombo("NuvDBLookupCombo6", {430, 92, 152, 21});
    NuvDBLookupCombo6->SetDataSource(DataSource1);
    NuvDBLookupCombo6->SetDataField("Lang");
    onLanguages(NuvDBLookupCombo6, keyEdit | foAutoCodeName | foAutoDropDown);
    NuvDBLookupCombo6->SetHeadColor(TColor(0x00C0DCC0));
    // Room in the head for the whole drop-down count, the list growing to
    // the left so that it stays under the form.
    NuvDBLookupCombo6->SetDropDownWidth(230);
    NuvDBLookupCombo6->SetDropDownAlign(TDBLookupComboBox::daRight);
    // Each opening of this list raises DropCount and rewrites the head text.
    NuvDBLookupCombo6->SetOnDropDown(
        [this](QObject* sender) { NuvDBLookupCombo6DropDown(sender); });
    AddLabel(this, "press number", {430, 114, 85, 14});
    AddLabel(this, "press letter", {515, 114, 67, 14});

    AddLabel(this, " Key may be absent", {300, 134, 118, 14});
    AddLabel(this, "in the LookupDataSet", {300, 148, 118, 14});
    // Unlike combos 5 and 6, combo 9 is bound to no data source or field, so its choice is stored
    // in no record.
    NuvDBLookupCombo9 = AddLookupCombo("NuvDBLookupCombo9", {430, 136, 152, 21});
    onLanguages(NuvDBLookupCombo9, keyEdit | foAutoDropDownWidth | foValueNotInLookup);
    NuvDBLookupCombo9->SetHeadColor(clInfoBk);

    AddLabel(this, "Multilevel lookup", {8, 96, 250, 16}, true);
    NuvDBLookupCombo4 = AddLookupCombo("NuvDBLookupCombo4", {8, 114, 250, 21});
    NuvDBLookupCombo4->SetDataSource(DataSource1);
    // CountryName1 is a lookup field, and the combo takes its two-level list from that field's
    // definition.
    NuvDBLookupCombo4->SetDataField("CountryName1");
    AddLabel(this, "This is a LookupCombo with two levels. The first level is not saved anywhere",
             {8, 138, 250, 28});

    AddLabel(this, "Tree", {8, 172, 250, 16}, true);
    NuvDBLookupCombo1 = AddLookupCombo("NuvDBLookupCombo1", {8, 190, 250, 21});
    NuvDBLookupCombo1->SetDataSource(DataSource1);
    NuvDBLookupCombo1->SetDataField("ProfName");
    AddLabel(this, "This is lookupCombo - tree.", {8, 214, 290, 14});
    AddLabel(this, "Ctrl+Enter or Ctrl+LButton - immediate selection", {8, 228, 290, 14});

    AddLabel(this, "Filters", {8, 248, 250, 16}, true);
    // The continent the country list is limited to.
    NuvDBEdit2 = new TNuvDBEdit(this, TabLookups);
    NuvDBEdit2->SetName("NuvDBEdit2");
    NuvDBEdit2->SetBounds(8, 266, 40, 21);
    NuvDBEdit2->SetDataSource(DataSource1);
    NuvDBEdit2->SetDataField("Continent");
    // The edit shares the menu of the data-aware edits on the Popup tab.
    NuvDBEdit2->SetPopupMenu(DBFieldControlsPopupMenu());
    // It sits 4 pixels right of the continent edit (8 + 40 + 4 = 52), on the same row at y 266.
    NuvDBLookupCombo3 = AddLookupCombo("NuvDBLookupCombo3", {52, 266, 206, 21});
    NuvDBLookupCombo3->SetDataSource(DataSource1);
    NuvDBLookupCombo3->SetDataField("CountryName2");
    AddLabel(this,
             "This is a LookupCombo with filter. Lookup list is limited by value of continent.",
             {300, 250, 285, 28});
    AddLabel(this, "You can set any filters on lookup list.", {300, 280, 285, 16});

    AddLabel(this, "Save lookup info", {8, 300, 200, 16}, true);
    NuvDBText1 = new TNuvDBText(this, TabLookups);
    NuvDBText1->SetName("NuvDBText1");
    NuvDBText1->SetBounds(8, 318, 160, 17);
    NuvDBText1->SetDataSource(DataSource1);
    // Bound to the same LangName lookup field as combo 2, but it shows the lookup row's Font
    // column rather than the name.
    NuvDBText1->SetDataField("LangName");
    NuvDBText1->SetLookField("Font");
    AddLabel(this, "This information is received from LookupDataset", {176, 318, 400, 16});
}

// Sender and typeShow are ignored, and without a data module the request does nothing. Otherwise
// fieldReturn goes on to the data module's languages editor, which can fill it in.
void TForm2::NuvDBLookupCombo9EditData(QObject*, TTypeShow, TFieldReturn* fieldReturn) {
    if (DM1) DM1->EditLanguages(fieldReturn);
}

void TForm2::NuvDBLookupCombo6DropDown(QObject* sender) {
    // The count is kept on the form and never reset, and it is raised before the text is built, so
    // the first opening reads 1.
    ++DropCount;
    // If the sender is not a lookup combo, the count still grows but no head text is set.
    if (auto* combo = qobject_cast<TNuvCustomDBLookupCombo*>(sender))
        combo->SetHeadText("You open this list " + QString::number(DropCount) + " time");
}

} // namespace nuv::example
