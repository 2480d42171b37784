/*
 * Builds the anchors' output. ForEachLine selects people in id order with the SQLite C API, builds
 * each fixed-width line and passes it to a callback, so the text file and the PDF share one layout
 * and differ only in how a line goes out. Three header lines come first: the title, the column
 * titles and a rule. Only records are counted in the returned value.
 */
#include "bench/print/DirectPrinting.h"

#include "bench/print/PrintDatabase.h"
#include "bench/support/SqliteConnection.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <stdexcept>

namespace bench {

namespace {

QString Column(const unsigned char* text, int width) {
    // Truncation is on, so a 40-character name in a 32-wide column keeps its first 32 characters,
    // and a short one is padded with spaces.
    return QString::fromUtf8(reinterpret_cast<const char*>(text)).leftJustified(width, ' ', true);
}

// Every record as one line of the table, handed to printLine.
long long ForEachLine(const std::function<void(const QString&)>& printLine) {
    SqliteConnection db(PrintDatabase::Get().FileName());
    Statement select(db, "SELECT id, name, born, city FROM people ORDER BY id");
    printLine("People");
    printLine(QString("id").leftJustified(9) + "|" + QString("name").leftJustified(32) + "|" +
              QString("born").leftJustified(13) + "|" + QString("city").leftJustified(26));
    // The rule spans 9 + 32 + 13 + 26 column widths plus three separators, which is 83.
    printLine(QString(83, '-'));
    return StepAll(select, [&](sqlite3_stmt* row) {
        // The id is right-justified without truncation; the text columns are left-justified and
        // cut to width.
        printLine(QString::number(sqlite3_column_int(row, 0)).rightJustified(9) + "|" +
                  Column(sqlite3_column_text(row, 1), 32) + "|" +
                  Column(sqlite3_column_text(row, 2), 13) + "|" +
                  Column(sqlite3_column_text(row, 3), 26));
    });
}

} // namespace

long long DirectToFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the file");
    // Each line is written as UTF-8 and ended with CRLF. A file that cannot be opened throws
    // before any row is read.
    return ForEachLine([&](const QString& line) { file.write(line.toUtf8() + "\r\n"); });
}

long long DirectToPdf(const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font("Courier New");
    font.setPointSize(12);
    painter.setFont(font);
    const int lineHeight = QFontMetrics(font, &writer).lineSpacing();
    // At 1200 units per inch, 945 units is 0.7875 inch, about 20 mm, used for the top, bottom and
    // left margins.
    const int top = 945, bottom = writer.height() - 945;
    int y = top;
    return ForEachLine([&](const QString& line) {
        // A new page starts before any line that would cross the bottom margin.
        if (y + lineHeight > bottom) {
            writer.newPage();
            y = top;
        }
        // drawText places text on its baseline, so the ascent is added to the top of the line.
        painter.drawText(945, y + QFontMetrics(font, &writer).ascent(), line);
        y += lineHeight;
    });
}

} // namespace bench
