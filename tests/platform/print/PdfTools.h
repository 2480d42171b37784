#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace nuv::test {

// The standard output of a PDF tool; std::runtime_error when it fails.
inline QString RunPdfTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error((program + " " + arguments.join(' ') + " failed: " +
                                  QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Name: value" line of pdfinfo.
inline QString PdfInfo(const QString& file, const QString& name) {
    for (const QString& line : RunPdfTool("pdfinfo", {file}).split('\n'))
        if (line.startsWith(name + ":")) return line.mid(name.size() + 1).trimmed();
    return {};
}

// The text of one page (from 1), as pdftotext lays it out.
inline QString PdfPageText(const QString& file, int page) {
    const QString number = QString::number(page);
    return RunPdfTool("pdftotext", {"-layout", "-f", number, "-l", number, file, "-"});
}

// Where a word lies on a page (from 1), in points from the page's top-left;
// empty when the page does not hold it.
inline QRectF PdfWordBox(const QString& file, int page, const QString& word) {
    const QString number = QString::number(page);
    const QString html = RunPdfTool("pdftotext", {"-bbox", "-f", number, "-l", number, file, "-"});
    const QRegularExpression pattern(
        R"RE(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)RE" +
        QRegularExpression::escape(word) + "</word>");
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch()) return {};
    return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                  QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
}

} // namespace nuv::test
