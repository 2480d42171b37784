#pragma once

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/ui/Colors.h"

#include <QFlags>
#include <QFont>
#include <QString>

namespace nuv {

// A font as the controls describe it. Height is the source of truth: a
// negative value is the character height in pixels, a positive one the cell
// height (character plus internal leading). Size is in points and converts
// through PixelsPerInch, the screen's logical DPI (96 when there is no
// screen); a printer canvas sets its own.
//
// OnChange fires once for every call that really changes something: setting
// a property to its current value, or assigning an equal font, is silent.
class TFont : public TPersistent {
    Q_OBJECT
public:
    enum TFontStyle {
        fsBold = 0x01,
        fsItalic = 0x02,
        fsUnderline = 0x04,
        fsStrikeOut = 0x08,
    };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

private:
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TFont(QObject* parent = nullptr);

    QString Name() const { return name_; }
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int height);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int dpi);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

    // Copies another font's name, height, style and colour; from a font of
    // another resolution the height is scaled, so the point size stays.
    void Assign(TPersistentCore* source) override;

    // The QFont to paint with; its pixel size is the character height.
    QFont ToQFont() const;
    // Name, height and style from font (the colour stays).
    void FromQFont(const QFont& font);

    // The logical DPI of the primary screen, 96 without one.
    static int ScreenPixelsPerInch();

private:
    struct State {
        QString name;
        int height;
        TFontStyles style;
        TColor color;
        bool operator==(const State&) const = default;
    };
    State CurrentState() const { return {name_, height_, style_, color_}; }
    void ChangeTo(const State& state);

    QString name_;
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    int pixelsPerInch_ = 96;
    TNotifyEvent onChange_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

using TFontStyle = TFont::TFontStyle;
using TFontStyles = TFont::TFontStyles;
inline constexpr TFontStyle fsBold = TFont::fsBold;
inline constexpr TFontStyle fsItalic = TFont::fsItalic;
inline constexpr TFontStyle fsUnderline = TFont::fsUnderline;
inline constexpr TFontStyle fsStrikeOut = TFont::fsStrikeOut;

} // namespace nuv
