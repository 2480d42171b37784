/*
 * Turns the millimetre settings into page geometry and manages the page sequence. PageSetup, run
 * as a document begins, converts margins and page size into device units for the current mode,
 * parses the page list and decides whether the first page prints; NewPage then counts on,
 * re-checks the range and lets PageFooter close a printed text or file page and PageHeader open
 * the next. Skipped pages are still counted but produce no output.
 */
#include "library/print/NuvPrinter.h"
#include "platform/print/Printer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <cmath>

namespace nuv {

namespace {

// The largest line pitch the one-byte argument of ESC "3" can carry.
constexpr int MaxLinePitch = 255;

// Text-mode pitch: tenths of characters per inch and the code selecting it.
struct TPitch {
    int unitsPerInch10;
    QByteArray code;
};

// TextMode values outside 0 to 4 get the default: 10 characters per inch and no code, leaving the
// printer's pitch as it is.
TPitch PitchOf(int textMode) {
    switch (textMode) {
    case 0:
        return {100, {}};
    case 1:
        return {100, QByteArray("\x1BP\x12")};
    case 2:
        return {120, QByteArray("\x1BM\x12")};
    case 3:
        return {170, QByteArray("\x1BP\x0F")};
    case 4:
        return {200, QByteArray("\x1BM\x0F")};
    default:
        return {100, {}};
    }
}

// A page number of an entry; text that is no number counts as invalid.
int EntryNumber(const QString& text, bool& ok) {
    // An empty or non-numeric text gives 0 with ok false.
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TNuvPrinter::PageSetup() {
    TPrinter* printer = Printer();
    // Device units: horizontal = mm * h / 254, vertical = mm * v / vDiv;
    // offsets are the unprintable margins in those units.
    qint64 h = 100, v = 36, vDiv = 254;
    int offsetX = 0, offsetY = 0;
    switch (mode_) {
    case pmText: {
        const TPitch pitch = settings_ ? PitchOf(settings_->TextMode) : PitchOf(1);
        h = pitch.unitsPerInch10;
        pitchCode_ = pitch.code;
        // An interval too large for the code's one byte gets the largest
        // pitch it can express instead of a wrapped-around one.
        const double interval = settings_ ? settings_->Interval : 1.0;
        // Interval 1.5 gives 54, 10 gives 360 and so 255, and 0 or a negative interval gives 1;
        // capping at INT_MAX first keeps the conversion to int defined.
        linePitch_ = std::clamp(int(std::min(36.0 * interval, double(INT_MAX))), 1, MaxLinePitch);
        v = 2160;
        vDiv = qint64(linePitch_) * 254;
        offsetX = int(qint64(printer->OffsetX()) * h / printer->ResolutionX() / 10);
        offsetY = int(qint64(printer->OffsetY()) * 216 / printer->ResolutionY() / linePitch_);
        break;
    }
    case pmGraphics:
        if (settings_) {
            // The paper the settings describe, given to the printer in
            // portrait.
            const int width = settings_->Portrait ? settings_->PageWidth : settings_->PageHeight;
            const int length = settings_->Portrait ? settings_->PageHeight : settings_->PageWidth;
            if (width > 0 && length > 0) printer->SetPaperSize(width, length);
        }
        h = qint64(printer->ResolutionX()) * 10;
        v = qint64(printer->ResolutionY()) * 10;
        offsetX = printer->OffsetX();
        offsetY = printer->OffsetY();
        break;
    // File mode keeps the defaults toX = mm * 100 / 254 and toY = mm * 36 / 254 with no offsets;
    // an A4 page with 20 mm margins gets TopMargin 2, BottomLimit 39 and PageEnd 42.
    case pmFile:
        break;
    }
    // Text mode with Normal pitch and Interval 1 gives toX(20) = 2000 / 254 = 7 characters and
    // toY(20) = 43200 / 9144 = 4 lines; graphics at 600 dpi gives toX(20) = 120000 / 254 = 472
    // pixels.
    auto toX = [&](qint64 mm) { return int(mm * h / 254); };
    auto toY = [&](qint64 mm) { return int(mm * v / vDiv); };

    TNuvPrintGeometry& g = geometry_;
    if (settings_) {
        printer->SetOrientation(settings_->Portrait ? poPortrait : poLandscape);
        printer->SetCopies(std::max<int>(1, settings_->Copies));
        g.LeftMargin = toX(settings_->MarginLeft) - offsetX;
        g.TopMargin = toY(settings_->MarginTop) - offsetY;
        g.RightLimit = toX(settings_->PageWidth - settings_->MarginRight) - offsetX;
        g.BottomLimit = toY(settings_->PageHeight - settings_->MarginBottom) - offsetY;
        g.PageEnd = toY(settings_->PageHeight) - offsetY;
        pageNumber_ = settings_->FirstPageNumber;
    } else {
        printer->SetCopies(1);
        g.LeftMargin = toX(10) - offsetX;
        g.TopMargin = toY(10) - offsetY;
        if (mode_ == pmGraphics) {
            g.RightLimit = printer->PageWidth() - toX(10) - offsetX;
            g.BottomLimit = printer->PageHeight() - toY(10) - offsetY;
            g.PageEnd = printer->PageHeight() - offsetY;
        } else {
            g.RightLimit = toX(printer->PhysicalWidthMm() - 10) - offsetX;
            g.PageEnd = toY(printer->PhysicalHeightMm()) - offsetY;
            g.BottomLimit = g.PageEnd - toY(10);
        }
        pageNumber_ = 1;
    }
    g.CurX = g.LeftMargin;
    g.CurY = g.TopMargin;
    ParsePageList();
    pageInRange_ = CurrentPageInRange();
    // In graphics mode this tells NewPage whether the page BeginDoc opened is still unused, so
    // skipped leading pages give no blank sheets.
    outputStarted_ = pageInRange_;
}

void TNuvPrinter::ParsePageList() {
    pageList_.clear();
    // Without a page list every page qualifies and MorePages stays true.
    if (!settings_ || settings_->PrintRange != 1) {
        lastPage_ = INT_MAX;
        return;
    }
    lastPage_ = 0;
    const QString& pages = settings_->Pages;
    qsizetype i = 0;
    // "1, 3, 5-12" gives entries 1, 3 and 5-12 and last page 12; an entry ending in no positive
    // number, such as 5- or 0, is dropped, and an empty result leaves lastPage_ 0.
    while (i < pages.size()) {
        auto inToken = [&](qsizetype at) { return pages[at].isDigit() || pages[at] == '-'; };
        if (!inToken(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < pages.size() && inToken(end))
            ++end;
        const QString token = pages.mid(i, end - i);
        i = end;
        const qsizetype dash = token.indexOf('-');
        bool ok = false;
        const int value = EntryNumber(dash < 0 ? token : token.mid(dash + 1), ok);
        if (value > 0) {
            pageList_.append(token);
            lastPage_ = std::max(lastPage_, value);
        }
    }
}

bool TNuvPrinter::CurrentPageInRange() const {
    if (!settings_ || settings_->PrintRange != 1) return true;
    if (!MorePages()) return false;
    for (const QString& entry : pageList_) {
        const qsizetype dash = entry.indexOf('-');
        bool ok = false;
        if (dash < 0) {
            if (EntryNumber(entry, ok) == pageNumber_ && ok) return true;
            continue;
        }
        int from = EntryNumber(entry.left(dash), ok);
        if (!ok) from = INT_MAX;
        const int to = EntryNumber(entry.mid(dash + 1), ok);
        if (from <= pageNumber_ && pageNumber_ <= to) return true;
    }
    return false;
}

void TNuvPrinter::NewPage() {
    // Graphics pages have no footer, since their number is drawn in the header; a skipped page
    // only moves the count.
    if (mode_ == pmGraphics) {
        geometry_.CurY = geometry_.TopMargin;
        ++pageNumber_;
        pageInRange_ = CurrentPageInRange();
        if (!pageInRange_) return;
        if (outputStarted_) Printer()->NewPage();
        outputStarted_ = true;
        PageHeader();
        return;
    }
    // The footer ends only a page that was printed, so skipped pages write no form feed.
    if (pageInRange_) PageFooter();
    geometry_.CurY = geometry_.TopMargin;
    ++pageNumber_;
    pageInRange_ = CurrentPageInRange();
    if (pageInRange_) {
        outputStarted_ = true;
        PageHeader();
    }
}

void TNuvPrinter::PageHeader() {
    // Cleared on every page so a footer never repeats the previous page's number; it is set only
    // with settings, which the later reads of settings_ rely on.
    numberText_.clear();
    if (!pageInRange_ || !outputStarted_) return;
    if (settings_ && settings_->Numbering &&
        (settings_->NumberOnFirstPage || pageNumber_ > settings_->FirstPageNumber)) {
        const QString number = QString::number(pageNumber_);
        const qsizetype hash = settings_->NumberFormat.indexOf('#');
        numberText_ = hash < 0 ? "- " + number + " -"
                               : settings_->NumberFormat.left(hash) + number +
                                     settings_->NumberFormat.mid(hash + 1);
    }
    if (mode_ == pmGraphics) {
        if (!numberText_.isEmpty()) DrawPageNumber();
        return;
    }
    const TNuvPrintGeometry& g = geometry_;
    if (!numberText_.isEmpty()) {
        const int width = int(numberText_.size());
        // A centred number of 5 characters with LeftMargin 7 and RightLimit 76 starts at 7 + (76 -
        // 7 - 5) / 2 = 39; the padding stays in numberText_ for the footer.
        int column = g.LeftMargin + (g.RightLimit - g.LeftMargin - width) / 2;
        if (settings_->NumberAlignment == 0) column = g.LeftMargin;
        if (settings_->NumberAlignment == 1) column = g.RightLimit - width;
        numberText_ = QString(std::max(0, column), ' ') + numberText_;
    }
    if (settings_ && settings_->WithoutPages) return;
    // TopMargin 4 writes 3 line breaks with the number on the second line; TopMargin 2 writes one
    // with the number on it; below 2 nothing is written and no top number appears.
    const int breaks = g.TopMargin < 2 ? 0 : g.TopMargin - 1;
    const bool numberHere = settings_ && settings_->NumberAtTop && !numberText_.isEmpty();
    QString header;
    for (int i = 0; i < breaks; ++i) {
        // At the top the number stands on the second line, or the first
        // when there is only one.
        if (numberHere && i == std::min(1, breaks - 1)) header += numberText_;
        header += "\r\n";
    }
    if (!header.isEmpty()) WriteRaw(header);
}

void TNuvPrinter::PageFooter() {
    if (settings_ && settings_->WithoutPages) return;
    QString footer;
    if (settings_ && !settings_->NumberAtTop && !numberText_.isEmpty()) {
        // With PageEnd 70 and CurY 65, two line breaks come before the number; closer to the end
        // it follows the last line directly.
        if (geometry_.PageEnd - 4 >= geometry_.CurY)
            footer = QString("\r\n").repeated(geometry_.PageEnd - geometry_.CurY - 3);
        footer += numberText_;
    }
    footer += '\f';
    WriteRaw(footer);
}

void TNuvPrinter::DrawPageNumber() {
    TCanvas* canvas = Printer()->Canvas();
    canvas->Font()->Assign(settings_->NumberFont);
    const TNuvPrintGeometry& g = geometry_;
    const int width = canvas->TextWidth(numberText_);
    int x = g.LeftMargin + (g.RightLimit - g.LeftMargin - width) / 2;
    if (settings_->NumberAlignment == 0) x = g.LeftMargin;
    if (settings_->NumberAlignment == 1) x = g.RightLimit - width;
    const int height = std::abs(canvas->Font()->Height());
    // A top number sits two font heights above the top margin but not above the page edge; a
    // bottom one two heights above the page end but not above the bottom margin.
    const int y = settings_->NumberAtTop ? std::max(0, g.TopMargin - 2 * height)
                                         : std::max(g.BottomLimit, g.PageEnd - 2 * height);
    canvas->TextRect(QRect(QPoint(x, y), QPoint(g.RightLimit, g.PageEnd)), x, y, numberText_);
    canvas->Font()->Assign(settings_->TextFont);
}

} // namespace nuv
