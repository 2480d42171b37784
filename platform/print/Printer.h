#pragma once

#include "platform/print/PrintService.h"

#include <QString>
#include <QStringList>
#include <memory>

class QPageLayout;
class QPainter;
class QPrinter;
class QTemporaryDir;

namespace nuv {

class TCanvas;

enum TPrinterOrientation { poPortrait, poLandscape };

// The printer graphics output goes to: a queue of the print service or a
// PDF file. Settings apply to the next document; changing one while a
// document is printing raises EPrinterError (SPrinting) and keeps it.
//
// Metrics are in device pixels of the selected output at its resolution
// (1200 pixels per inch): the page is the printable area, and the canvas's
// origin is its top-left corner, which lies OffsetX/OffsetY pixels in from
// the paper's corner (a printer's unprintable margins; none for a PDF file).
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The print service's queues, as read at the first call or the last
    // Refresh.
    const QStringList& Printers();
    // Reads the queues again; the selected printer stays when it still
    // exists, else the default is selected.
    void Refresh();
    // The selected queue's index in Printers(), -1 when none is selected
    // (no queues).
    int PrinterIndex();
    // -1 selects the default queue (the first one when the service names
    // none). EPrinterError SInvalidPrinter for another index outside the list.
    void SetPrinterIndex(int index);
    // The selected queue's name, empty when none.
    QString PrinterName();

    // Non-empty: documents go to this PDF file instead of the queue.
    QString OutputFileName() const { return outputFileName_; }
    void SetOutputFileName(const QString& fileName);

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation);
    // Copies the queue prints; a PDF file holds one.
    int Copies() const { return copies_; }
    // EPrinterError SInvalidCopies below 1.
    void SetCopies(int copies);
    // The document's name in the queue and the PDF's title.
    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    // The paper in portrait, in millimetres; orientation turns it. The
    // selected queue's default paper until set.
    void SetPaperSize(double widthMm, double lengthMm);

    int OffsetX();
    int OffsetY();
    int ResolutionX();
    int ResolutionY();
    // The paper in millimetres as oriented, rounded.
    int PhysicalWidthMm();
    int PhysicalHeightMm();
    // The printable area in pixels.
    int PageWidth();
    int PageHeight();
    // Papers of the selected queue (standard ones for a PDF file).
    QList<TPaperSize> Papers();

    // Starts a document on the selected output; EPrinterError when printing
    // already or the output cannot be opened (nothing is left open then).
    void BeginDoc();
    // EPrinterError when not printing or the device refuses the page.
    void NewPage();
    // Finishes the document and hands it to the queue or writes the file.
    // EPrinterError when not printing, and when the file cannot be written or
    // the queue refuses the job; the printer is idle afterwards in every case.
    void EndDoc();
    // Abandons the document: nothing reaches the queue, and a PDF file is
    // removed. EPrinterError when not printing.
    void Abort();
    bool Printing() const { return printing_; }
    // Whether the last document was abandoned.
    bool Aborted() const { return aborted_; }
    // 1 on the first page of a document.
    int PageNumber() const { return pageNumber_; }
    // Draws on the current page while printing; its font's pixels per inch
    // are the printer's, so fonts assigned to it keep their point size.
    TCanvas* Canvas() const { return canvas_.get(); }

private:
    void CheckIdle() const;
    void CheckPrinting() const;
    void LoadQueues();
    QString DefaultSelection() const;
    void SettingChanged();
    // The device with every setting applied.
    QPrinter& Device();
    QPageLayout OutputLayout();
    bool ToQueue();
    QString OutputName();
    void FinishDocument(bool abandon);

    std::unique_ptr<QPrinter> device_;
    bool deviceCurrent_ = false;
    // A queue's document is drawn into a PDF file here and handed to the
    // queue at the end, so an abandoned one never reaches it.
    std::unique_ptr<QTemporaryDir> spool_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TCanvas> canvas_;
    bool queuesLoaded_ = false;
    QStringList queues_;
    QString selected_;
    QString outputFileName_;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
    QString title_;
    double paperWidthMm_ = 0;
    double paperLengthMm_ = 0;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The program's printer, made on first use.
TPrinter* Printer();
// Frees the program's printer (while the application object exists); a
// later Printer() makes a new one.
void FreePrinter();

} // namespace nuv
