// The demonstration form's "Design" and "Other" tabs: text only, about
// what the library offers beyond the controls on the other tabs.
#include "example/DemoForm.h"
#include "example/DemoFormLabels.h"
#include "platform/ui/PageControl.h"

namespace nuv::example {

namespace {

// One label of a description tab: its text, its top in pixels within the tab, and whether it is a
// bold heading.
struct DescriptionLine {
    const char* caption;
    int top;
    bool bold;
};

// N comes from the array passed in, so the loop covers every line. Each label is 575 by 16 pixels,
// 8 pixels from the left.
template <std::size_t N>
void AddDescription(TForm2* form, TTabSheet* tab, const DescriptionLine (&lines)[N]) {
    for (const DescriptionLine& line : lines)
        AddTabLabel(form, tab, line.caption, {8, line.top, 575, 16}, line.bold);
}

} // namespace

void TForm2::FillDesignTab() {
    // Tops follow a pattern: an item sits 16 below the line before it, a first item 18 below its
    // heading, and a new heading 26 below the last item. For example: 8, then 26, 42, 58, then 84.
    // The closing note is set 34 down.
    const DescriptionLine lines[] = {
        {"Popup menu of datasets contains:", 8, true},
        {"  - Fields editor with lookup fields (TNuvLookField) and list fields (TNuvListField)", 26,
         false},
        {"  - Filling SortingList and UniqueFields from the indexes of the table", 42, false},
        {"  - Caption and Actions of the dataset", 58, false},
        {"Lookup fields and NuvDBLookupCombo", 84, true},
        {"  - Editor of lookup levels (LookupLevelsData)", 102, false},
        {"NuvDBGrid", 128, true},
        {"  - Editor of lookups for plain key fields (LookupsData) and of columns", 146, false},
        {"These belong to the form designer and have no counterpart while the program runs.", 180,
         false}};
    AddDescription(this, TabDesign, lines);
}

void TForm2::FillOtherTab() {
    const DescriptionLine lines[] = {
        {"RefreshDataOnForm", 8, true},
        {"Procedure for refreshing all datasets on the form", 26, false},
        {"TNuvApp", 52, true},
        {"Opens datasets at start-up, refreshes them when their form becomes active.", 70, false},
        {"TNuvPrinter", 96, true},
        {"Prints texts and tables in text mode, graphics mode or to a file.", 114, false}};
    AddDescription(this, TabOther, lines);
}

} // namespace nuv::example
