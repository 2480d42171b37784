#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv {

// A paper the print service offers: its name and its size in portrait, in
// tenths of a millimetre.
struct TPaperSize {
    QString Name;
    int Width = 0;
    int Length = 0;
    bool operator==(const TPaperSize&) const = default;
};

// The print service's queues and papers. Each call asks the service named
// by the environment at that moment (CUPS_SERVER, else the client's
// configuration), so a program or test that names a server late still
// reaches it. A service that cannot be reached has no queues.
QStringList PrintQueueNames();
// Empty when the service has no default queue.
QString DefaultPrintQueue();
// The papers the queue's driver reports; the common standard papers for a
// queue that reports none and for an empty name (output to a file).
QList<TPaperSize> PrintQueuePapers(const QString& queue);
// The standard papers offered without a driver's list.
QList<TPaperSize> StandardPapers();

// Hands a PDF file to the queue as one job of copies copies under title;
// the service converts it for the printer. EPrinterError with the service's
// reason when the job is refused.
void SubmitPdfFile(const QString& queue, const QString& fileName, const QString& title, int copies);

} // namespace nuv
