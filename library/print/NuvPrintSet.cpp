/*
 * Builds the default settings, whose three fonts are created here and deleted with the object, and
 * ties the title to the dataset it came from.
 */
#include "library/print/NuvPrintSet.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Font.h"

namespace nuv {

namespace {

TFont* MakeFont(const QString& name, int size, TFont::TFontStyles style = {}) {
    auto* font = new TFont;
    font->SetName(name);
    font->SetSize(size);
    font->SetStyle(style);
    return font;
}

} // namespace

TNuvPrintSet::TNuvPrintSet()
    : NumberFont(MakeFont("Arial", 10)),
      TitleFont(MakeFont("Arial", 14, TFont::fsBold | TFont::fsItalic)),
      TextFont(MakeFont("Courier New", 12)) {}

TNuvPrintSet::~TNuvPrintSet() {
    delete NumberFont;
    delete TitleFont;
    delete TextFont;
}

void TNuvPrintSet::AssignTitle(const QString& title, TDataSet* dataSet) {
    // TitleDataSet reads null once its dataset is freed, so any later dataset counts as another
    // one.
    if (!dataSet || (dataSet != TitleDataSet.data() && !title.isEmpty())) Title = title;
    TitleDataSet = dataSet;
}

} // namespace nuv
