#pragma once

#include <QString>

namespace nuv {

class TBitmap;

// The system clipboard, for text and pictures.
class TClipboard {
public:
    QString AsText() const;
    void SetAsText(const QString& text);
    bool HasText() const;
    bool HasBitmap() const;
    // Copies the picture on the clipboard into bitmap; false (bitmap
    // unchanged) when there is none.
    bool GetBitmap(TBitmap& bitmap) const;
    void SetBitmap(const TBitmap& bitmap);
    void Clear();
};

// The application's clipboard.
TClipboard& Clipboard();

} // namespace nuv
