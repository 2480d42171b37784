#include "library/print/NuvPrinter.h"

#include "library/print/NuvPrintConsts.h"
#include "platform/core/Strings.h"
#include "platform/print/OemCodePage.h"
#include "platform/print/Printer.h"
#include "platform/print/RawPrintJob.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QSaveFile>

namespace nuv {

namespace {

// The printer's reset, sent at the end of a text-mode document.
const QString ResetCode = QStringLiteral("\x1B@");

} // namespace

TNuvPrinter::TNuvPrinter() = default;

TNuvPrinter::~TNuvPrinter() {
    if (!inDoc_) return;
    try {
        EndDoc();
    } catch (...) {
        // A destructor has nobody to tell; the document is released anyway.
    }
}

void TNuvPrinter::SetMode(TNuvPrintMode mode) {
    if (inDoc_) EndDoc();
    mode_ = mode;
}

bool TNuvPrinter::BeginDoc(TNuvPrintSet* settings) {
    // The running document ends with its own settings.
    if (settings) SetMode(settings->PrintMode);
    if (inDoc_) throw EPrinterError(SDoubleBeginDoc);
    settings_ = settings;
    inDoc_ = true;
    try {
        switch (mode_) {
        case pmText:
            BeginTextDoc();
            break;
        case pmGraphics:
            BeginGraphicsDoc();
            break;
        case pmFile:
            BeginFileDoc();
            break;
        }
    } catch (...) {
        // The caller decides what to tell the user; a failed start leaves
        // nothing open.
        ReleaseDevices();
        inDoc_ = false;
        return false;
    }
    return true;
}

void TNuvPrinter::BeginTextDoc() {
    PageSetup();
    if (!MorePages()) throw EPrinterError(SNothingToPrint);
    auto job = std::make_unique<TRawPrintJob>();
    try {
        job->Open(Printer()->PrinterName());
    } catch (const Exception&) {
        throw EPrinterError(SErrorConnectingToPrinter);
    }
    try {
        job->StartDoc(SPrintDocumentName);
    } catch (const Exception&) {
        throw EPrinterError(SErrorOpeningDocumentPrint);
    }
    rawJob_ = std::move(job);
    WriteRawBytes(pitchCode_ + QByteArray("\x1B\x33", 2) + char(linePitch_));
    PageHeader();
    if (settings_) Print(settings_->Title);
}

void TNuvPrinter::BeginGraphicsDoc() {
    TPrinter* printer = Printer();
    if (!settings_) printer->SetOrientation(poPortrait);
    printer->SetTitle(SPrintDocumentName);
    PageSetup();
    if (!MorePages()) throw EPrinterError(SNothingToPrint);
    printer->BeginDoc();
    TCanvas* canvas = printer->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    if (settings_) {
        canvas->Font()->Assign(settings_->TextFont);
        PageHeader();
        canvas->Font()->Assign(settings_->TitleFont);
        Print(settings_->Title);
        canvas->Font()->Assign(settings_->TextFont);
    } else {
        TFont font;
        font.SetName("Courier New");
        font.SetSize(12);
        canvas->Font()->Assign(&font);
        PageHeader();
    }
}

void TNuvPrinter::BeginFileDoc() {
    QString name = settings_ ? settings_->FileName : QString();
    if (name.isEmpty()) name = SDefaultPrintFile;
    // Written beside the target and put in its place at the end, so a
    // document that fails half-way never replaces a complete file.
    auto file = std::make_unique<QSaveFile>(name);
    if (!file->open(QIODevice::WriteOnly)) throw EPrinterError(SErrorOpeningDocumentFile);
    file_ = std::move(file);
    PageSetup();
    if (MorePages()) PageHeader();
    if (settings_) Print(settings_->Title);
}

void TNuvPrinter::EndDoc() {
    if (!inDoc_) throw EPrinterError(SEndDocWithoutBeginDoc);
    try {
        switch (mode_) {
        case pmText:
            if (pageInRange_) PageFooter();
            Print(ResetCode);
            try {
                rawJob_->EndDoc();
            } catch (const Exception&) {
                throw EPrinterError(SErrorClosingDocument);
            }
            break;
        case pmGraphics:
            Printer()->EndDoc();
            break;
        case pmFile:
            if (pageInRange_) PageFooter();
            if (!file_->commit()) {
                file_.reset();
                throw EPrinterError(SErrorSavingDocument);
            }
            break;
        }
    } catch (...) {
        ReleaseDevices();
        inDoc_ = false;
        throw;
    }
    ReleaseDevices();
    inDoc_ = false;
}

void TNuvPrinter::AbortDoc() {
    if (!inDoc_) throw EPrinterError(SEndDocWithoutBeginDoc);
    try {
        // A job whose writing failed was cancelled already: nothing is left
        // to reset or end.
        if (mode_ == pmText && rawJob_->InDoc()) {
            Print(ResetCode);
            try {
                rawJob_->EndDoc();
            } catch (const Exception&) {
                throw EPrinterError(SErrorClosingDocument);
            }
        }
    } catch (...) {
        ReleaseDevices();
        inDoc_ = false;
        throw;
    }
    ReleaseDevices();
    inDoc_ = false;
}

void TNuvPrinter::ReleaseDevices() {
    if (rawJob_) rawJob_->Close();
    rawJob_.reset();
    // Uncommitted, the file is discarded and the target left as it was.
    file_.reset();
    if (mode_ == pmGraphics && Printer()->Printing()) {
        try {
            Printer()->Abort();
        } catch (...) {
            // Abandoning cannot fail in a way anybody could act on.
        }
    }
}

void TNuvPrinter::PrintLines(const TStrings* lines) {
    if (!inDoc_) throw EPrinterError(SPrintWithoutBeginDoc);
    for (int i = 0; i < lines->Count(); ++i)
        Print(lines->Strings(i));
}

void TNuvPrinter::WriteRaw(const QString& text) {
    switch (mode_) {
    case pmText:
        // One write converts and sends at most 255 characters.
        WriteRawBytes(ToOemCodePage(text.left(255)));
        break;
    case pmFile:
        if (file_->write(text.toUtf8()) < 0 || !file_->flush())
            throw EPrinterError(SErrorSavingDocument);
        break;
    case pmGraphics:
        break;
    }
}

void TNuvPrinter::WriteRawBytes(const QByteArray& bytes) {
    try {
        rawJob_->Write(bytes);
    } catch (const Exception&) {
        throw EPrinterError(SErrorPrintingDocument);
    }
}

} // namespace nuv
