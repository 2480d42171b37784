#pragma once

#include <QString>

namespace bench {

// The anchors: the same people read with the SQLite C API in id order and
// laid out in the same fixed columns, written straight into a text file
// with QFile, or drawn line by line with QPainter on a QPdfWriter (A4, 1200
// pixels per inch, Courier New 12, a new page when one is full). Each
// returns the records it printed.
long long DirectToFile(const QString& fileName);
long long DirectToPdf(const QString& fileName);

} // namespace bench
