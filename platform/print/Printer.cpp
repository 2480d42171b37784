/*
 * Draws every document as a PDF through a QPrinter device that is rebuilt lazily. Setters only
 * mark the device stale, and Device() rebuilds it with the current layout, title and file name the
 * next time it is used. The queue list is read on first need, and the selection is kept valid
 * against it. BeginDoc opens a painter on the device, writing to a spool file in a temporary
 * folder when the output is a queue. EndDoc or Abort close it through FinishDocument, which
 * submits the spool file to the queue or removes an abandoned PDF file. Setters and BeginDoc
 * require the idle state; NewPage, EndDoc and Abort require printing.
 */
#include "platform/print/Printer.h"

#include "platform/core/Exceptions.h"
#include "platform/print/PrintConsts.h"
#include "platform/ui/Canvas.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cmath>

namespace nuv {

namespace {

// Keeps the font's point size on a device of another resolution.
void UseResolution(TFont* font, int dpi) {
    // Nothing to do when the font already uses this resolution. Otherwise the copy holds the
    // font's settings at the old resolution, and assigning it back after the change applies them
    // again at dpi.
    if (font->PixelsPerInch() == dpi) return;
    TFont original;
    original.SetPixelsPerInch(font->PixelsPerInch());
    original.Assign(font);
    font->SetPixelsPerInch(dpi);
    font->Assign(&original);
}

// A PDF file with no paper set gets Letter where the system locale measures in US imperial units,
// and A4 everywhere else.
QPageSize DefaultFilePageSize() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

} // namespace

TPrinter::TPrinter() : canvas_(std::make_unique<TCanvas>()) {}

TPrinter::~TPrinter() {
    // Destroying the printer in the middle of a document abandons it, so nothing is submitted and
    // an output PDF file is removed.
    if (printing_) FinishDocument(true);
}

const QStringList& TPrinter::Printers() {
    if (!queuesLoaded_) LoadQueues();
    return queues_;
}

void TPrinter::Refresh() {
    CheckIdle();
    LoadQueues();
}

void TPrinter::LoadQueues() {
    queues_ = PrintQueueNames();
    queuesLoaded_ = true;
    // A selection that disappeared from the new list falls back to the default. The device is also
    // marked stale, because the selected queue decides the layout.
    if (!queues_.contains(selected_)) selected_ = DefaultSelection();
    SettingChanged();
}

QString TPrinter::DefaultSelection() const {
    const QString named = DefaultPrintQueue();
    // The service's default queue only counts if it is in the list just read. Otherwise the first
    // queue is used, or an empty name when there are no queues.
    if (queues_.contains(named)) return named;
    return queues_.isEmpty() ? QString() : queues_.first();
}

int TPrinter::PrinterIndex() {
    return int(Printers().indexOf(selected_));
}

void TPrinter::SetPrinterIndex(int index) {
    CheckIdle();
    // Loads the queue list if needed, so the index is checked against it.
    Printers();
    if (index == -1)
        selected_ = DefaultSelection();
    else if (index < 0 || index >= queues_.size())
        throw EPrinterError(SInvalidPrinter);
    else
        selected_ = queues_.at(index);
    SettingChanged();
}

QString TPrinter::PrinterName() {
    Printers();
    return selected_;
}

void TPrinter::SetOutputFileName(const QString& fileName) {
    CheckIdle();
    outputFileName_ = fileName;
    SettingChanged();
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
    CheckIdle();
    orientation_ = orientation;
    SettingChanged();
}

void TPrinter::SetCopies(int copies) {
    CheckIdle();
    if (copies < 1) throw EPrinterError(SInvalidCopies, copies);
    // Copies are not part of the device, so it stays current. The count is used only when
    // SubmitPdfFile hands the job to the queue.
    copies_ = copies;
}

void TPrinter::SetTitle(const QString& title) {
    CheckIdle();
    title_ = title;
    SettingChanged();
}

void TPrinter::SetPaperSize(double widthMm, double lengthMm) {
    CheckIdle();
    // Written as a negated test so that NaN is rejected too, since every comparison with NaN is
    // false.
    if (!(widthMm > 0 && lengthMm > 0 && std::isfinite(widthMm) && std::isfinite(lengthMm)))
        throw EPrinterError(SInvalidPaperSize, widthMm, lengthMm);
    paperWidthMm_ = widthMm;
    paperLengthMm_ = lengthMm;
    SettingChanged();
}

void TPrinter::SettingChanged() {
    deviceCurrent_ = false;
}

bool TPrinter::ToQueue() {
    // An output file name wins over the queue. With no file and no queue there is no output, which
    // BeginDoc refuses.
    return outputFileName_.isEmpty() && !PrinterName().isEmpty();
}

QString TPrinter::OutputName() {
    return outputFileName_.isEmpty() ? PrinterName() : outputFileName_;
}

QPageLayout TPrinter::OutputLayout() {
    const auto orientation =
        orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A width of 0 means no paper was set, because SetPaperSize accepts only positive sizes.
    const bool paperChosen = paperWidthMm_ > 0;
    const QPageSize chosen(QSizeF(paperWidthMm_, paperLengthMm_), QPageSize::Millimeter, QString(),
                           QPageSize::FuzzyMatch);
    if (!ToQueue())
        return QPageLayout(paperChosen ? chosen : DefaultFilePageSize(), orientation, QMarginsF());
    // The queue's driver knows its default paper and the margins it cannot
    // print on.
    QPrinter queue(QPrinterInfo::printerInfo(selected_), QPrinter::HighResolution);
    if (paperChosen) queue.setPageSize(chosen);
    queue.setPageOrientation(orientation);
    QPageLayout layout = queue.pageLayout();
    // Setting the driver's minimum margins makes the page rectangle the largest printable area.
    // OffsetX and OffsetY then measure these margins.
    layout.setMargins(layout.minimumMargins());
    return layout;
}

QPrinter& TPrinter::Device() {
    if (device_ && deviceCurrent_) return *device_;
    // Output is always drawn as PDF: to the user's file, or to a spool file
    // for the queue.
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setPageLayout(OutputLayout());
    device->setDocName(title_);
    // An empty name would switch the device back to the system's printer.
    if (!outputFileName_.isEmpty()) device->setOutputFileName(outputFileName_);
    device_ = std::move(device);
    deviceCurrent_ = true;
    return *device_;
}

int TPrinter::OffsetX() {
    // The page rectangle minus the paper rectangle, in device pixels. This is 0 for a PDF file,
    // whose layout has no margins.
    return int(std::lround(Device().pageRect(QPrinter::DevicePixel).left() -
                           Device().paperRect(QPrinter::DevicePixel).left()));
}

int TPrinter::OffsetY() {
    return int(std::lround(Device().pageRect(QPrinter::DevicePixel).top() -
                           Device().paperRect(QPrinter::DevicePixel).top()));
}

int TPrinter::ResolutionX() {
    return Device().logicalDpiX();
}

int TPrinter::ResolutionY() {
    return Device().logicalDpiY();
}

int TPrinter::PhysicalWidthMm() {
    return int(std::lround(Device().paperRect(QPrinter::Millimeter).width()));
}

int TPrinter::PhysicalHeightMm() {
    return int(std::lround(Device().paperRect(QPrinter::Millimeter).height()));
}

int TPrinter::PageWidth() {
    return Device().width();
}

int TPrinter::PageHeight() {
    return Device().height();
}

QList<TPaperSize> TPrinter::Papers() {
    return PrintQueuePapers(ToQueue() ? selected_ : QString());
}

void TPrinter::BeginDoc() {
    CheckIdle();
    const bool toQueue = ToQueue();
    // With neither a queue nor a file there is nothing to print to.
    if (!toQueue && outputFileName_.isEmpty()) throw EPrinterError(SNoPrinter);
    QPrinter& device = Device();
    if (toQueue) {
        // The spool folder lives until FinishDocument. Its file name replaces the output name on
        // the device for this document.
        auto spool = std::make_unique<QTemporaryDir>();
        if (!spool->isValid())
            throw EPrinterError(SCannotBeginPrinting, OutputName(), "no temporary folder");
        device.setOutputFileName(spool->filePath("document.pdf"));
        spool_ = std::move(spool);
    }
    auto painter = std::make_unique<QPainter>();
    // On failure the spool folder is dropped and printing_ is still false, so the printer stays
    // idle.
    if (!painter->begin(&device)) {
        spool_.reset();
        throw EPrinterError(SCannotBeginPrinting, OutputName(), "the file cannot be written");
    }
    painter_ = std::move(painter);
    // Matches the canvas font to the device before drawing starts, so point sizes come out right
    // on the page.
    UseResolution(canvas_->Font(), device.logicalDpiY());
    canvas_->BeginPaint(painter_.get());
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
}

void TPrinter::NewPage() {
    CheckPrinting();
    if (!device_->newPage()) throw EPrinterError(SCannotStartPage, OutputName());
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    CheckPrinting();
    FinishDocument(false);
}

void TPrinter::Abort() {
    CheckPrinting();
    FinishDocument(true);
}

void TPrinter::FinishDocument(bool abandon) {
    // State is cleared first, so the printer is idle even when ending the painter or submitting
    // the job throws below.
    printing_ = false;
    aborted_ = abandon;
    canvas_->EndPaint();
    const bool written = painter_->end();
    painter_.reset();
    // Moving spool_ into a local deletes the temporary folder and its PDF when this function
    // returns, normally or by exception. That happens only after SubmitPdfFile has read the file.
    const std::unique_ptr<QTemporaryDir> spool = std::move(spool_);
    const QString fileName = device_->outputFileName();
    if (abandon) {
        // An abandoned queue document needs no removal, because its file goes with the spool
        // folder. Only a file output is deleted.
        if (!spool) QFile::remove(fileName);
        return;
    }
    if (!written)
        throw EPrinterError(SCannotEndPrinting, OutputName(), "the file cannot be written");
    // Only a queue document is submitted, with the copy count. A file output is already complete
    // once the painter has ended.
    if (spool) SubmitPdfFile(selected_, fileName, title_, copies_);
}

void TPrinter::CheckIdle() const {
    if (printing_) throw EPrinterError(SPrinting);
}

void TPrinter::CheckPrinting() const {
    if (!printing_) throw EPrinterError(SNotPrinting);
}

namespace {
TPrinter*& Instance() {
    static TPrinter* printer = nullptr;
    return printer;
}
} // namespace

TPrinter* Printer() {
    // Made on first call and kept until FreePrinter, which resets the slot so that the next call
    // makes a fresh printer.
    if (!Instance()) Instance() = new TPrinter;
    return Instance();
}

void FreePrinter() {
    delete Instance();
    Instance() = nullptr;
}

} // namespace nuv
