#pragma once

#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace nuv {

enum class TCanvasOperation {
    TextOut,
    TextRect,
    FillRect,
    FrameRect,
    Rectangle,
    LineTo,
    FocusRect,
    FrameControl,
    Draw,
    StretchDraw,
    Edge,
};

// One drawing operation as the canvas saw it, with the font and colours in
// force. For text, rect is where the text's extent lies (TextRect: the clip
// rectangle); for LineTo, points are the start and the end.
struct TCanvasRecord {
    TCanvasOperation operation;
    QRect rect;
    QList<QPoint> points;
    QString text;
    QString fontName;
    int fontSize = 0;
    TFontStyles fontStyle;
    TColor fontColor = clNone;
    TColor brushColor = clNone;
    bool brushClear = false;
    TColor penColor = clNone;
    int frameState = 0; // FrameControl: the TFrameControlState bits; Edge: the TEdge bits
    int edgeSides = 0;  // Edge: the TEdgeSides bits
};

// What was drawn where, in order, for tests of controls that paint.
class TCanvasRecorder {
public:
    void Add(const TCanvasRecord& record) { records_.append(record); }
    void Clear() { records_.clear(); }
    const QList<TCanvasRecord>& Records() const { return records_; }

    QList<TCanvasRecord> OfKind(TCanvasOperation operation) const;
    // TextOut and TextRect records.
    QList<TCanvasRecord> Texts() const;
    // The first text record showing text, or nullptr.
    const TCanvasRecord* FindText(const QString& text) const;

private:
    QList<TCanvasRecord> records_;
};

} // namespace nuv
