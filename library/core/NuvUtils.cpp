/*
 * Implements the helpers through the platform's published-property access and Qt's meta-object
 * system. Text is measured on a throwaway bitmap canvas, and Enter becomes Tab through posted key
 * events. The property setters check the property's type and writability first and return false
 * instead of writing when they do not match.
 */
#include "library/core/NuvUtils.h"

#include "platform/core/PropertyAccess.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaProperty>

namespace nuv {

QString GetStrPropByName(const QObject* object, const QString& name) {
    return GetStrProp(object, name);
}

bool SetStrPropByName(QObject* object, const QString& name, const QString& value) {
    QMetaProperty p = FindPublishedProp(object, name);
    // Only a property declared exactly as QString qualifies; a QByteArray or QVariant property of
    // the same name is refused.
    if (!p.isValid() || !p.isWritable() || p.metaType().id() != QMetaType::QString) return false;
    SetPropValue(object, name, value);
    return true;
}

bool CopyObjectPropByName(const QObject* source, QObject* dest, const QString& name) {
    QMetaProperty from = FindPublishedProp(source, name);
    QMetaProperty to = FindPublishedProp(dest, name);
    auto isObject = [](const QMetaProperty& p) {
        return p.isValid() && p.metaType().flags().testFlag(QMetaType::PointerToQObject);
    };
    if (!isObject(from) || !isObject(to) || !to.isWritable()) return false;
    QObject* value = GetObjectProp(source, name);
    // When the destination's declared class is known, a value of an unrelated class is refused; a
    // null value passes, so the property can be cleared.
    const QMetaObject* wanted = to.metaType().metaObject();
    if (value && wanted && !value->metaObject()->inherits(wanted)) return false;
    SetObjectProp(dest, name, value);
    return true;
}

QString AlignText(const QString& text, int width, TAlignment alignment) {
    if (width <= 0) return QString();
    if (text.size() >= width) return text.left(width);
    qsizetype pad = width - text.size();
    switch (alignment) {
    case taRightJustify:
        return QString(pad, u' ') + text;
    case taCenter:
        // The odd blank goes after the text: width 7 for "abcd" gives pad 3, one blank in front
        // and two behind.
        return QString(pad / 2, u' ') + text + QString(pad - pad / 2, u' ');
    case taLeftJustify:
        break;
    }
    // Left justification, and any value outside the three enumerators, pads behind the text.
    return text + QString(pad, u' ');
}

void EnterToTab(QObject* control, quint16 key) {
    if (key != VK_RETURN) return;
    // Library controls get the platform's key-down and other widgets get a posted Qt key press
    // without modifiers, so either way the Tab arrives after the current event.
    if (auto* c = qobject_cast<TControl*>(control))
        PostKeyDown(c, VK_TAB);
    else if (auto* w = qobject_cast<QWidget*>(control))
        QCoreApplication::postEvent(w,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void GetTextExtent(TFont* font, const QString& text, int& width, int& height) {
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
    if (font) canvas->SetFont(font);
    // An empty text still gets a one-character size, so callers can size a field before it holds
    // anything.
    if (text.isEmpty()) {
        width = canvas->TextWidth(QStringLiteral("0"));
        height = canvas->TextHeight(QStringLiteral("W"));
    } else {
        width = canvas->TextWidth(text);
        height = canvas->TextHeight(text);
    }
}

} // namespace nuv
