#include "library/print/NuvPrintConsts.h"
#include "library/print/NuvPrinter.h"
#include "platform/print/Printer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace nuv {

namespace {

// What word wrap leaves over, or null when it is only blanks: padding of a
// line (a table's last column) would print as an empty line.
QString WorthALine(const QString& remainder) {
    return remainder.trimmed().isEmpty() ? QString() : remainder;
}

} // namespace

void TNuvPrinter::Print(const QString& text) {
    if (!inDoc_) throw EPrinterError(SPrintWithoutBeginDoc);
    // Worked through piece by piece rather than by recursion, so a long
    // text of many lines needs no deep stack.
    QString rest = text;
    for (;;) {
        const qsizetype formFeed = rest.indexOf('\f');
        if (formFeed < 0) break;
        PrintBlock(rest.left(formFeed));
        NewPage();
        rest = rest.mid(formFeed + 1);
        if (rest.isEmpty()) return;
    }
    PrintBlock(rest);
}

void TNuvPrinter::PrintBlock(const QString& text) {
    QString rest = text;
    for (;;) {
        const qsizetype lineEnd = rest.indexOf("\r\n");
        if (lineEnd < 0) break;
        PrintLfCrBlock(rest.left(lineEnd));
        rest = rest.mid(lineEnd + 2);
    }
    PrintLfCrBlock(rest);
}

void TNuvPrinter::PrintLfCrBlock(const QString& text) {
    QString rest = text;
    for (;;) {
        const qsizetype lineEnd = rest.indexOf("\n\r");
        if (lineEnd < 0) break;
        PrintLine(rest.left(lineEnd));
        rest = rest.mid(lineEnd + 2);
    }
    PrintLine(rest);
}

void TNuvPrinter::PrintLine(QString line) {
    for (;;) {
        QString remainder;
        switch (mode_) {
        case pmText:
            remainder = PrintTextLine(line);
            break;
        case pmGraphics:
            remainder = PrintGraphicsLine(line);
            break;
        case pmFile:
            PrintFileLine(line);
            break;
        }
        if (remainder.isNull()) return;
        line = remainder;
    }
}

bool TNuvPrinter::Wrapping() const {
    return !settings_ || settings_->WordWrap;
}

QString TNuvPrinter::PrintTextLine(const QString& line) {
    TNuvPrintGeometry& g = geometry_;
    if (g.CurY >= g.BottomLimit) NewPage();
    // Wrapped the same on every page, printed or not, so a page printed
    // alone looks as it does in the whole document.
    QString shown = line;
    QString remainder;
    const int width = g.RightLimit - g.LeftMargin + 1;
    if (Wrapping() && width > 0 && line.size() > width) {
        qsizetype space = -1;
        for (qsizetype i = std::min<qsizetype>(width, line.size() - 1); i >= 1; --i)
            if (line[i] == ' ') {
                space = i;
                break;
            }
        if (space >= 0) {
            shown = line.left(space);
            remainder = line.mid(space + 1);
        } else {
            shown = line.left(width);
            remainder = line.mid(width);
        }
    }
    if (pageInRange_) {
        QString output = QString(std::max(0, g.LeftMargin - 1), ' ') + shown;
        output.truncate(std::max(0, g.RightLimit));
        WriteRaw(output + "\r\n");
    }
    ++g.CurY;
    return WorthALine(remainder);
}

QString TNuvPrinter::PrintGraphicsLine(const QString& line) {
    TNuvPrintGeometry& g = geometry_;
    TCanvas* canvas = Printer()->Canvas();
    if (g.BottomLimit < g.CurY + std::abs(canvas->Font()->Height())) NewPage();
    QString shown = line;
    QString remainder;
    const int available = g.RightLimit - g.CurX + 1;
    if (Wrapping() && line.size() > 1 && canvas->TextWidth(line) > available) {
        // Before the rightmost space whose text in front fits.
        qsizetype leftmostTried = -1;
        bool broken = false;
        for (qsizetype i = line.size() - 1; i >= 1 && !broken; --i) {
            if (line[i] != ' ') continue;
            leftmostTried = i;
            if (canvas->TextWidth(line.left(i)) <= available) {
                shown = line.left(i);
                remainder = line.mid(i + 1);
                broken = true;
            }
        }
        if (!broken) {
            // Even the first word is too wide: cut it where it fits, keeping
            // at least one character.
            qsizetype length = leftmostTried >= 0 ? leftmostTried : line.size();
            while (length > 1 && canvas->TextWidth(line.left(length)) > available)
                --length;
            length = std::max<qsizetype>(1, length);
            shown = line.left(length);
            remainder = line.mid(length);
        }
    }
    if (pageInRange_)
        canvas->TextRect(QRect(QPoint(g.CurX, g.CurY), QPoint(g.RightLimit, g.BottomLimit)), g.CurX,
                         g.CurY, shown);
    g.CurY += GraphicsLineAdvance();
    return WorthALine(remainder);
}

int TNuvPrinter::GraphicsLineAdvance() const {
    TCanvas* canvas = Printer()->Canvas();
    const int height = canvas->TextHeight("W") + QFontMetrics(canvas->Font()->ToQFont()).leading();
    if (!settings_) return height;
    return std::max(1, int(height * settings_->Interval));
}

void TNuvPrinter::PrintFileLine(const QString& line) {
    TNuvPrintGeometry& g = geometry_;
    if (g.CurY >= g.BottomLimit) NewPage();
    if (pageInRange_) WriteRaw(line + "\r\n");
    ++g.CurY;
}

} // namespace nuv
