#pragma once

#include "library/print/NuvPrintSet.h"
#include "platform/core/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;

namespace nuv {

class TRawPrintJob;
class TStrings;

// Where the current document stands, in device units: characters and lines
// in text and file mode, printer pixels in graphics mode (from the
// printable area's corner).
struct TNuvPrintGeometry {
    int CurX = 0;
    int CurY = 0;
    int LeftMargin = 0;
    int TopMargin = 0;
    int RightLimit = 0;
    int BottomLimit = 0;
    int PageEnd = 0;
};

// Turns text lines into printed pages in one of three modes: text mode
// (ESC/P codes and text in the OEM code page, sent raw to the selected
// printer's queue), graphics mode (drawn on the platform printer, a queue or
// a PDF file) and file mode (a plain text file, UTF-8, CR LF line ends, form
// feeds between pages).
//
// Calling order: BeginDoc, any number of Print, PrintLines and NewPage, then
// EndDoc, or AbortDoc after an error. Errors are EPrinterError.
class TNuvPrinter {
public:
    TNuvPrinter();
    // Ends a running document.
    virtual ~TNuvPrinter();
    TNuvPrinter(const TNuvPrinter&) = delete;
    TNuvPrinter& operator=(const TNuvPrinter&) = delete;

    // Starts a document. With settings, they are used and their PrintMode
    // becomes Mode (ending a running document first); without, the mode is
    // kept and the page is A4-like with 10 mm margins. False, and nothing
    // left open, when the document cannot start; raises only "Double
    // BeginDoc" (a document running and no settings given).
    virtual bool BeginDoc(TNuvPrintSet* settings = nullptr);
    // Finishes the page and the document. The engine is idle afterwards
    // also when this raises.
    virtual void EndDoc();
    // Abandons the document: graphics mode discards it, file mode leaves
    // the file as it was before the document; text mode resets the printer
    // and ends the raw document (a job whose writing already failed was
    // cancelled and is only closed). The engine is idle afterwards.
    virtual void AbortDoc();
    // Breaks the page.
    virtual void NewPage();

    // Prints text: a form feed breaks the page, CR LF (or LF CR) the line;
    // lines that do not fit are wrapped or cut.
    void Print(const QString& text);
    void PrintLines(const TStrings* lines);
    // Whether the current page is not beyond the last page asked for;
    // callers stop producing lines when it turns false.
    bool MorePages() const { return lastPage_ >= pageNumber_; }

    TNuvPrintMode Mode() const { return mode_; }
    // Ends a running document first.
    void SetMode(TNuvPrintMode mode);
    bool InDoc() const { return inDoc_; }
    TNuvPrintSet* Settings() const { return settings_; }
    int PageNumber() const { return pageNumber_; }
    int LastPage() const { return lastPage_; }
    const TNuvPrintGeometry& Geometry() const { return geometry_; }
    // The ESC "3" argument of text mode: line spacing in 216ths of an inch.
    int LinePitch() const { return linePitch_; }

private:
    // Starting a document by mode; any error leaves the engine to clean up.
    void BeginTextDoc();
    void BeginGraphicsDoc();
    void BeginFileDoc();
    // Releases what a failed or ended document holds; never raises.
    void ReleaseDevices();

    // Units, margins, page list and the first page's state.
    void PageSetup();
    void ParsePageList();
    bool CurrentPageInRange() const;

    void PageHeader();
    void PageFooter();

    // Print without form feeds; then without CR LF; then one line at a time.
    void PrintBlock(const QString& text);
    void PrintLfCrBlock(const QString& text);
    void PrintLine(QString line);
    // One physical line; returns what word wrap left over (null for none).
    QString PrintTextLine(const QString& line);
    QString PrintGraphicsLine(const QString& line);
    void PrintFileLine(const QString& line);
    bool Wrapping() const;

    void WriteRaw(const QString& text);
    void WriteRawBytes(const QByteArray& bytes);
    // How far a line moves down in graphics mode, in pixels.
    int GraphicsLineAdvance() const;
    void DrawPageNumber();

    TNuvPrintMode mode_ = pmText;
    TNuvPrintSet* settings_ = nullptr;
    bool inDoc_ = false;
    int pageNumber_ = 0;
    int lastPage_ = 0;
    QStringList pageList_;
    TNuvPrintGeometry geometry_;
    bool pageInRange_ = false;
    bool outputStarted_ = false;
    QString numberText_;
    int linePitch_ = 36;
    // Text mode's pitch selection, sent before the line spacing.
    QByteArray pitchCode_;
    std::unique_ptr<TRawPrintJob> rawJob_;
    std::unique_ptr<QSaveFile> file_;
};

} // namespace nuv
