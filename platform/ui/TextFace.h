#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QPainter;

namespace nuv {

class TFont;

// What measuring and drawing text in one font needs, made once per font
// and shared: the QFont, its metrics, and for texts in the simple scripts
// (Latin, Greek, Cyrillic) each character's glyph and advance. Such texts,
// nearly every cell of a data grid, are measured and drawn glyph by glyph,
// without the shaping QPainter::drawText does for every call, as a text
// out of the system's own does: no kerning, no ligatures. Other texts, and
// fonts whose glyphs the raw font cannot give as the painter would, go
// through QPainter::drawText.
class TTextFace {
public:
    // The face of font's name, height and style.
    static std::shared_ptr<const TTextFace> For(const TFont& font);

    // Whether font has the name, height and style the face was made for.
    bool Matches(const TFont& font) const;
    const QFont& Font() const { return font_; }
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }
    int Width(const QString& text) const;

    // A text measured for drawing: its width, and its glyph run unless it
    // needs shaping.
    struct TLaidOutText {
        int width = 0;
        std::optional<QGlyphRun> run;
    };
    TLaidOutText LayOut(const QString& text) const;
    // Draws text, laid out by LayOut, with its top-left at (x, y) in the
    // painter's pen colour.
    void Draw(QPainter& painter, int x, int y, const QString& text,
              const TLaidOutText& laidOut) const;

private:
    using TKey = std::tuple<QString, int, int>; // name, height, style
    static TKey KeyOf(const TFont& font);

    explicit TTextFace(const TFont& font);
    // The width of text, and its glyphs and their pen positions when asked
    // for, when every character is one the face draws itself; false
    // otherwise.
    bool Layout(const QString& text, qreal* width, QList<quint32>* glyphs = nullptr,
                QList<QPointF>* positions = nullptr) const;
    bool Glyph(char16_t c, quint32& glyph, qreal& advance) const;

    TKey key_;
    QFont font_;
    QFontMetrics metrics_;
    QRawFont raw_;
    bool rawUsable_ = false;
    int ascent_ = 0;
    int height_ = 0;
    // Per character below kSimpleEnd: glyph index (0 unknown or missing)
    // and advance (negative until looked up).
    mutable std::vector<quint32> glyphs_;
    mutable std::vector<qreal> advances_;
};

} // namespace nuv
