/*
 * GetTitleLine cuts one line from a 1-based position. It guesses the length from the width of "0",
 * grows and then shrinks it to fit, and backs up to the last space. CountTitleLines calls it from
 * position 1 until an empty line comes back or maxLines is reached.
 */
#include "library/grid/GridTitleLines.h"

#include "platform/ui/Canvas.h"

namespace nuv {

void GetTitleLine(TCanvas* canvas, const QString& caption, int width, int& position,
                  QString& line) {
    const int length = int(caption.size());
    const int w0 = canvas->TextWidth(QStringLiteral("0"));
    if (w0 > width) {
        position = length + 1;
        line.clear();
        return;
    }
    // Positions are 1-based; mid() is 0-based.
    auto piece = [&](int n) {
        return position > length ? QString() : caption.mid(position - 1, n);
    };
    // For example, width 50 and a "0" 7 wide give a first guess of 7 characters.
    line = piece(width / w0);
    int n = int(line.size());
    // The line grows while it stays narrower than the width less one "0".
    while (length > position + n - 1 && canvas->TextWidth(line) < width - w0)
        line = piece(++n);
    while (n > 1 && canvas->TextWidth(line) > width)
        line.truncate(--n);
    // When the next character is not a space and the line holds an inner space, the cut word moves
    // whole to the next line.
    if (length >= position + n && caption.at(position + n - 1) != QLatin1Char(' ') &&
        !line.isEmpty() && line.back() != QLatin1Char(' ') && line.contains(QLatin1Char(' ')))
        line.truncate(line.lastIndexOf(QLatin1Char(' ')) + 1);
    position += int(line.size());
    // Spaces after the line are skipped, so the next line starts at a word.
    while (position <= length && caption.at(position - 1) == QLatin1Char(' '))
        ++position;
    line = line.trimmed();
}

int CountTitleLines(TCanvas* canvas, const QString& caption, int width, int maxLines) {
    int count = 0;
    int position = 1;
    QString line;
    while (count < maxLines) {
        GetTitleLine(canvas, caption, width, position, line);
        if (line.isEmpty()) break;
        ++count;
    }
    return std::max(count, 1);
}

} // namespace nuv
