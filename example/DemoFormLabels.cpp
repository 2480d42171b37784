/*
 * Builds one explanatory label on a demonstration tab, so each tab's fill code only gives the
 * caption, the place and the weight.
 */
#include "example/DemoFormLabels.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace nuv::example {

TLabel* AddTabLabel(TComponentCore* owner, QWidget* tab, const QString& caption, QRect bounds,
                    bool bold) {
    auto* label = new TLabel(owner, tab);
    label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    // A 16-pixel label stays on one line, while a 28-pixel label such as {8, 138, 250, 28} wraps.
    label->SetWordWrap(bounds.height() > 16);
    label->SetCaption(caption);
    if (bold) label->Font()->SetStyle(TFont::fsBold);
    return label;
}

} // namespace nuv::example
