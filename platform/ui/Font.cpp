/*
 * Keeps a font as a name, a signed height, a style and a colour, and converts between points and
 * pixels through the font's own resolution. Every setter copies the current fields into a State,
 * changes one part and hands it to ChangeTo, which stores it and raises OnChange only when
 * something differs. A positive (cell) height becomes a character height through CharHeightOfCell,
 * which measures the family at 100 pixels; Size and ToQFont both rely on it.
 */
#include "platform/ui/Font.h"

#include "platform/core/Exceptions.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace nuv {

namespace {

int MulDivRounded(int value, int numerator, int denominator) {
    // std::lround rounds halves away from zero, so negative heights scale the same way as positive
    // ones.
    return int(std::lround(double(value) * numerator / denominator));
}

// The character height whose cell (ascent plus descent) is cellHeight
// pixels in this family, measured on a large reference size.
int CharHeightOfCell(const QString& family, int cellHeight) {
    constexpr int reference = 100;
    QFont font(family);
    font.setPixelSize(reference);
    const int referenceCell = QFontMetrics(font).height();
    // A family that measures no height falls back to the cell height itself. Otherwise, for
    // example, a 100-pixel font with a 120-pixel cell turns cell height 13 into character height
    // 11.
    if (referenceCell <= 0) return cellHeight;
    return std::max(1, MulDivRounded(cellHeight, reference, referenceCell));
}

} // namespace

int TFont::ScreenPixelsPerInch() {
    // Only a QGuiApplication has screens; a bare core application, or none at all, gives 96.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const int dpi = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 0;
    return dpi > 0 ? dpi : 96;
}

TFont::TFont(QObject* parent) : TPersistent(parent), pixelsPerInch_(ScreenPixelsPerInch()) {
    name_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                ? QGuiApplication::font().family()
                : QStringLiteral("Sans Serif");
    // Eight points: at 96 dpi this is -lround(8 * 96 / 72) = -11.
    height_ = -MulDivRounded(8, pixelsPerInch_, 72);
}

void TFont::SetName(const QString& name) {
    State state = CurrentState();
    state.name = name;
    ChangeTo(state);
}

int TFont::Size() const {
    const int charHeight = height_ < 0 ? -height_ : CharHeightOfCell(name_, height_);
    // Example: a height of -11 at 96 dpi gives lround(11 * 72 / 96) = 8 points.
    return MulDivRounded(charHeight, 72, pixelsPerInch_);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDivRounded(points, pixelsPerInch_, 72));
}

void TFont::SetHeight(int height) {
    // A height of 0 has no meaning in either sign convention, so it is rejected along with very
    // large heights.
    if (height == 0 || std::abs(height) > 10000)
        throw EConvertError("Invalid font height %d", height);
    State state = CurrentState();
    state.height = height;
    ChangeTo(state);
}

void TFont::SetStyle(TFontStyles style) {
    State state = CurrentState();
    state.style = style;
    ChangeTo(state);
}

void TFont::SetColor(TColor color) {
    State state = CurrentState();
    state.color = color;
    ChangeTo(state);
}

void TFont::SetPixelsPerInch(int dpi) {
    if (dpi <= 0) throw EConvertError("Invalid resolution %d", dpi);
    // Only the conversion changes: Height stays as it is, so Size reads differently afterwards,
    // and no OnChange fires.
    pixelsPerInch_ = dpi;
}

void TFont::Assign(TPersistentCore* source) {
    if (auto* font = dynamic_cast<TFont*>(source)) {
        // A screen font given to a printer keeps its point size.
        State state = font->CurrentState();
        if (font->pixelsPerInch_ != pixelsPerInch_)
            state.height = MulDivRounded(state.height, pixelsPerInch_, font->pixelsPerInch_);
        if (state.height == 0) state.height = font->height_ < 0 ? -1 : 1;
        ChangeTo(state);
        return;
    }
    TPersistent::Assign(source);
}

void TFont::ChangeTo(const State& state) {
    if (state == CurrentState()) return;
    name_ = state.name;
    height_ = state.height;
    style_ = state.style;
    color_ = state.color;
    if (onChange_) onChange_(this);
}

QFont TFont::ToQFont() const {
    QFont font(name_);
    font.setPixelSize(height_ < 0 ? -height_ : CharHeightOfCell(name_, height_));
    font.setBold(style_.testFlag(fsBold));
    font.setItalic(style_.testFlag(fsItalic));
    font.setUnderline(style_.testFlag(fsUnderline));
    font.setStrikeOut(style_.testFlag(fsStrikeOut));
    return font;
}

void TFont::FromQFont(const QFont& font) {
    State state = CurrentState();
    state.name = font.family();
    // pixelSize is -1 for a font set in points; in that case 9 points at 96 dpi give -12.
    if (font.pixelSize() > 0)
        state.height = -font.pixelSize();
    else
        state.height = -std::max(1, int(std::lround(font.pointSizeF() * pixelsPerInch_ / 72)));
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    state.style = style;
    ChangeTo(state);
}

} // namespace nuv
