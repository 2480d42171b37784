#pragma once

#include "platform/core/Alignment.h"

#include <QObject>
#include <QString>

// Small helpers: published properties by name, fixed-width text, Enter as
// Tab, text extents.
namespace nuv {

class TFont;

// The published string property called name; empty when the object has
// none of that name and type.
QString GetStrPropByName(const QObject* object, const QString& name);
// Sets the published string property; false, changing nothing, when the
// object has no writable string property of that name. An error of the
// property's setter propagates.
bool SetStrPropByName(QObject* object, const QString& name, const QString& value);
// When both publish an object property called name and dest's accepts
// source's value, dest's is set to it and true is returned; otherwise false
// and nothing changes.
bool CopyObjectPropByName(const QObject* source, QObject* dest, const QString& name);

// text in a field of width characters: cut to width when longer, else padded
// with blanks (left: text first; right: text last; centre: (width - length)
// div 2 blanks in front). A width of 0 or less gives the empty text.
QString AlignText(const QString& text, int width, TAlignment alignment);

// An Enter (key 13) posts a Tab key-down to control, so the focus moves on
// once the current key has been handled. The key itself is left alone.
void EnterToTab(QObject* control, quint16 key);

// The size of text in font; for an empty text the width of "0" and the
// height of "W".
void GetTextExtent(TFont* font, const QString& text, int& width, int& height);

} // namespace nuv
