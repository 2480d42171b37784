#pragma once

#include <QString>

namespace nuv {

class TCanvas;

// Breaks a column caption into title lines of at most width pixels in the
// canvas's font. position is 1-based and moves past the line and the
// spaces after it; line comes back trimmed. A line breaks after its last
// space when the word after it would be cut; a single word too long for
// the width is cut inside. An exhausted caption, or a width that cannot
// hold one "0", gives an empty line.
void GetTitleLine(TCanvas* canvas, const QString& caption, int width, int& position, QString& line);

// The number of lines (1 to maxLines) caption needs at width; a caption
// that yields no line counts one.
int CountTitleLines(TCanvas* canvas, const QString& caption, int width, int maxLines);

} // namespace nuv
