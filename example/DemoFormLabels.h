#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace nuv {
class TComponentCore;
class TLabel;
} // namespace nuv

namespace nuv::example {

// An explanatory label on a tab of the demonstration form. A label higher
// than one line wraps its text at the given width.
TLabel* AddTabLabel(TComponentCore* owner, QWidget* tab, const QString& caption, QRect bounds,
                    bool bold = false);

} // namespace nuv::example
