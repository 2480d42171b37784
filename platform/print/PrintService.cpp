/*
 * Answers questions about the print service's queues and papers through Qt's printer information,
 * and hands finished PDF files to a queue through libcups. Every function that reaches the service
 * first clears libcups's remembered server, so each call follows the environment as it is at that
 * moment. Paper sizes become TPaperSize values in portrait, in tenths of a millimetre, and fall
 * back to a fixed standard list when a queue offers none.
 */
#include "platform/print/PrintService.h"

#include "platform/core/Exceptions.h"
#include "platform/print/PrintConsts.h"

#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>
#include <cmath>
#include <cups/cups.h>

namespace nuv {

namespace {

// libcups keeps the server it found first for the rest of the thread;
// forgetting it makes the next call read the environment again.
void FollowEnvironmentServer() {
    cupsSetServer(nullptr);
}

TPaperSize PaperOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Rounds each side to the nearest tenth of a millimetre, and min and max put the shorter side
    // first: a 297 x 210 mm landscape size gives Width 2100 and Length 2970.
    const auto tenths = [](qreal value) { return int(std::lround(value * 10)); };
    return {size.name(), tenths(std::min(mm.width(), mm.height())),
            tenths(std::max(mm.width(), mm.height()))};
}

} // namespace

QStringList PrintQueueNames() {
    FollowEnvironmentServer();
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrintQueue() {
    FollowEnvironmentServer();
    return QPrinterInfo::defaultPrinterName();
}

QList<TPaperSize> StandardPapers() {
    static const QPageSize::PageSizeId ids[] = {
        QPageSize::A3,     QPageSize::A4,    QPageSize::A5,        QPageSize::B5,
        QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
    };
    QList<TPaperSize> papers;
    for (const QPageSize::PageSizeId id : ids)
        papers.append(PaperOf(QPageSize(id)));
    return papers;
}

QList<TPaperSize> PrintQueuePapers(const QString& queue) {
    if (queue.isEmpty()) return StandardPapers();
    FollowEnvironmentServer();
    QList<TPaperSize> papers;
    for (const QPageSize& size : QPrinterInfo::printerInfo(queue).supportedPageSizes())
        papers.append(PaperOf(size));
    // A queue whose driver lists no sizes gets the standard list rather than an empty one.
    return papers.isEmpty() ? StandardPapers() : papers;
}

void SubmitPdfFile(const QString& queue, const QString& fileName, const QString& title,
                   int copies) {
    FollowEnvironmentServer();
    cups_option_t* options = nullptr;
    // cupsAddOption returns the new count. Each call must get the previous count and the same
    // options pointer, which is freed once after the job is submitted.
    int optionCount = cupsAddOption("copies", QByteArray::number(copies).constData(), 0, &options);
    optionCount = cupsAddOption("document-format", CUPS_FORMAT_PDF, optionCount, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                                   QFile::encodeName(fileName).constData(),
                                   title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // cupsPrintFile2 returns job id 0 when the job is refused, and cupsLastErrorString then holds
    // the service's reason.
    if (job == 0)
        throw EPrinterError(SCannotEndPrinting, queue, QString::fromUtf8(cupsLastErrorString()));
}

} // namespace nuv
