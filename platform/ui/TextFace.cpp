/*
 * Caches one TTextFace for each font name, height and style, and measures and draws text with it.
 * Layout tries the fast path: each character must pass SimpleCharacter and have a glyph in the raw
 * font, and glyphs and advances are looked up lazily into per-character tables. Width and LayOut
 * use that path when it succeeds and QFontMetrics when it does not. Draw then renders the glyph
 * run LayOut made, or falls back to QPainter::drawText.
 */
#include "platform/ui/TextFace.h"

#include "platform/ui/Font.h"

#include <QPainter>
#include <map>
#include <tuple>

namespace nuv {

namespace {

// Latin, Greek and Cyrillic: scripts drawn one glyph per character.
constexpr char16_t kSimpleEnd = 0x0530;

bool SimpleCharacter(char16_t c) {
    // The excluded ranges are characters that draw nothing or combine with a neighbour, so one
    // glyph and one advance per character would not hold for them.
    if (c < 0x20 || c >= kSimpleEnd) return false;
    if (c >= 0x7F && c < 0xA0) return false;     // controls
    if (c == 0xAD) return false;                 // soft hyphen: not drawn
    if (c >= 0x0300 && c < 0x0370) return false; // combining marks
    if (c >= 0x0483 && c < 0x048A) return false; // Cyrillic combining marks
    return true;
}

} // namespace

TTextFace::TKey TTextFace::KeyOf(const TFont& font) {
    return {font.Name(), font.Height(), int(font.Style())};
}

std::shared_ptr<const TTextFace> TTextFace::For(const TFont& font) {
    // A handful of fonts paint a whole program; the cache is emptied
    // rather than aged when something makes many.
    static std::map<TKey, std::shared_ptr<const TTextFace>> cache;
    const TKey key = KeyOf(font);
    const auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Clearing drops only the cache's references; faces already handed out live on through their
    // shared_ptrs.
    if (cache.size() >= 64) cache.clear();
    // The constructor is private, so the face is built with new here rather than with make_shared.
    std::shared_ptr<const TTextFace> face(new TTextFace(font));
    cache.emplace(key, face);
    return face;
}

TTextFace::TTextFace(const TFont& font)
    : key_(KeyOf(font)), font_(font.ToQFont()), metrics_(font_), raw_(QRawFont::fromFont(font_)),
      ascent_(metrics_.ascent()), height_(metrics_.height()), glyphs_(kSimpleEnd, 0),
      advances_(kSimpleEnd, -1) {
    // A synthesised bold or italic, or a raw font of another size, would
    // draw other glyphs than drawText does.
    rawUsable_ = raw_.isValid() && qFuzzyCompare(raw_.pixelSize(), qreal(font_.pixelSize())) &&
                 (!font_.bold() || raw_.weight() >= QFont::DemiBold) &&
                 (!font_.italic() || raw_.style() != QFont::StyleNormal);
}

bool TTextFace::Matches(const TFont& font) const {
    return KeyOf(font) == key_;
}

bool TTextFace::Glyph(char16_t c, quint32& glyph, qreal& advance) const {
    // A negative advance means not looked up yet; a missing glyph is stored with advance 0, so the
    // lookup happens once per character.
    if (advances_[c] < 0) {
        const QString one(QChar{c});
        const QList<quint32> indexes = raw_.glyphIndexesForString(one);
        // A character that maps to no glyph, or to more than one, counts as missing (index 0).
        glyphs_[c] = indexes.size() == 1 ? indexes.front() : 0;
        advances_[c] = glyphs_[c] ? raw_.advancesForGlyphIndexes(indexes).front().x() : 0;
    }
    glyph = glyphs_[c];
    advance = advances_[c];
    return glyph != 0;
}

bool TTextFace::Layout(const QString& text, qreal* width, QList<quint32>* glyphs,
                       QList<QPointF>* positions) const {
    if (!rawUsable_) return false;
    qreal x = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        quint32 glyph = 0;
        qreal advance = 0;
        // One unusable character sends the whole text to the fallback; the partly filled lists are
        // discarded by the caller.
        if (!SimpleCharacter(c) || !Glyph(c, glyph, advance)) return false;
        if (glyphs) glyphs->push_back(glyph);
        // Pen positions sit on baseline y 0; Draw adds the ascent when it places the run.
        if (positions) positions->emplace_back(x, 0);
        x += advance;
    }
    *width = x;
    return true;
}

int TTextFace::Width(const QString& text) const {
    qreal width = 0;
    // Only the sum is rounded: three advances of 3.4 give 10.2, which rounds to 10.
    if (Layout(text, &width)) return qRound(width);
    return metrics_.horizontalAdvance(text);
}

TTextFace::TLaidOutText TTextFace::LayOut(const QString& text) const {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal width = 0;
    if (!Layout(text, &width, &glyphs, &positions))
        return {metrics_.horizontalAdvance(text), std::nullopt};
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // A glyph run does not take underline or strike-out from a QFont, so they are copied from
    // font_.
    run.setUnderline(font_.underline());
    run.setStrikeOut(font_.strikeOut());
    return {qRound(width), std::move(run)};
}

void TTextFace::Draw(QPainter& painter, int x, int y, const QString& text,
                     const TLaidOutText& laidOut) const {
    if (text.isEmpty()) return;
    if (laidOut.run) {
        // Adding ascent_ turns the top edge y into the baseline the run is positioned on.
        painter.drawGlyphRun(QPointF(x, y + ascent_), *laidOut.run);
        return;
    }
    // The painter's font is restored so the caller's later drawing is unaffected.
    const QFont previous = painter.font();
    painter.setFont(font_);
    painter.drawText(x, y + ascent_, text);
    painter.setFont(previous);
}

} // namespace nuv
