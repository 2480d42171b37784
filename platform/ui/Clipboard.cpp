/*
 * Forwards each clipboard operation to the application's system clipboard, which is fetched anew
 * on every call. Pictures are converted between TBitmap and QImage on the way. One shared
 * TClipboard object serves the whole application.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/Bitmap.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace nuv {

namespace {
QClipboard* system() {
    return QGuiApplication::clipboard();
}
} // namespace

QString TClipboard::AsText() const {
    return system()->text();
}

void TClipboard::SetAsText(const QString& text) {
    system()->setText(text);
}

bool TClipboard::HasText() const {
    const QMimeData* data = system()->mimeData();
    return data && data->hasText();
}

bool TClipboard::HasBitmap() const {
    const QMimeData* data = system()->mimeData();
    return data && data->hasImage();
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const {
    QImage image = system()->image();
    // A null image means the clipboard holds no picture, so bitmap is left exactly as it was.
    if (image.isNull()) return false;
    bitmap.FromImage(image);
    return true;
}

void TClipboard::SetBitmap(const TBitmap& bitmap) {
    system()->setImage(bitmap.ToImage());
}

void TClipboard::Clear() {
    system()->clear();
}

TClipboard& Clipboard() {
    // A function-local static, made on first use and then shared by every caller.
    static TClipboard clipboard;
    return clipboard;
}

} // namespace nuv
