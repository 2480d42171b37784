#pragma once

#include <QMetaType>
#include <QObject>
#include <functional>

namespace nuv {

class TField;
class TFont;

// Lets the application choose the font of one cell or lookup record:
// Sender is the control painting, Field the field shown (positioned on the
// record being painted), Font the font about to be used, changed in place.
using TSetFontEvent = std::function<void(QObject* Sender, TField* Field, TFont* Font)>;

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TSetFontEvent)
