#pragma once

#include "library/core/EditData.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Form.h"

namespace nuv {
class TDataSource;
class TField;
class TFont;
class TMemo;
class TNuvDbGrid;
class TDBImage;
class TDBMemo;
class TDBNavigator;
class TNuvDBCombo;
class TNuvDBEdit;
class TNuvDBLookupCombo;
class TNuvDBText;
class TPageControl;
class TPanel;
class TTabSheet;
} // namespace nuv

namespace nuv::example {

// The demonstration window: a navigator over the people table and one tab
// per feature of the library.
class TForm2 : public TForm {
    Q_OBJECT
public:
    explicit TForm2(TComponentCore* owner);

    TDataSource* DataSource1;
    TPanel* Panel1;
    TDBNavigator* DBNavigator1;
    TPageControl* PageControl1;
    TTabSheet* TabGrid;
    TTabSheet* TabLookups;
    TTabSheet* TabListField;
    TTabSheet* TabCallEditForms;
    TTabSheet* TabPopup;
    TTabSheet* TabDesign;
    TTabSheet* TabOther;
    TNuvDbGrid* NuvDbGrid;
    TNuvDbGrid* NuvDbGrid3;
    TNuvDbGrid* NuvDbGrid4;
    TMemo* Memo1;
    TDBMemo* DBMemo1;
    TDBImage* DBImage1;
    TNuvDBText* NuvDBText1;
    TNuvDBEdit* NuvDBEdit1;
    TNuvDBEdit* NuvDBEdit2;
    TNuvDBCombo* NuvDBCombo1;
    TNuvDBLookupCombo* NuvDBLookupCombo1;
    TNuvDBLookupCombo* NuvDBLookupCombo2;
    TNuvDBLookupCombo* NuvDBLookupCombo3;
    TNuvDBLookupCombo* NuvDBLookupCombo4;
    TNuvDBLookupCombo* NuvDBLookupCombo5;
    TNuvDBLookupCombo* NuvDBLookupCombo6;
    TNuvDBLookupCombo* NuvDBLookupCombo7;
    TNuvDBLookupCombo* NuvDBLookupCombo8;
    TNuvDBLookupCombo* NuvDBLookupCombo9;
    // Drop-downs of NuvDBLookupCombo6 so far.
    int DropCount = 0;

    // A key the languages lack in combo 9; the shared memo and image menus,
    // the image's without file operations.
    void FormCreate(QObject* sender);
    // Shows the people count in the grid's total row.
    void FormActivate(QObject* sender);
    void NuvDBLookupCombo6DropDown(QObject* sender);
    // The languages' edit form, for the combos on the languages query.
    void NuvDBLookupCombo9EditData(QObject* sender, TTypeShow typeShow, TFieldReturn* fieldReturn);
    // The passport is painted in the font of the person's language, red for
    // language 2 and on light yellow for language 6.
    void NuvDbGridSetColor(QObject* sender, TField* field, TColor& color);
    void NuvDbGridSetFont(QObject* sender, TField* field, TFont* font);
    // The name column's ellipsis button opens the person's notes.
    void NuvDbGridEditButtonClick(QObject* sender);

private:
    TTabSheet* AddTab(const QString& name, const QString& caption);
    void FillGridTab();
    // A pick list of passport remarks and the notes button on the name.
    // The grid's default columns exist once the people table is open and
    // keep what is set on them when they are made again.
    void SetUpGridColumns();
    void FillLookupsTab();
    TNuvDBLookupCombo* AddLookupCombo(const QString& name, QRect bounds, QWidget* parent = nullptr);
    void SetLanguageListSource(TNuvDBLookupCombo* combo, TNuvLookFieldOptions options);
    void FillCallEditFormsTab();
    void FillListFieldTab();
    void FillPopupTab();
    void FillDesignTab();
    void FillOtherTab();
};

extern TForm2* Form2;

} // namespace nuv::example
