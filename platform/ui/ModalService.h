#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace nuv {

class TFont;
class TForm;

enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// What an open or save dialog starts with, and the file chosen.
struct TFileDialogOptions {
    QString Title;
    // Classic filter text: "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*".
    QString Filter;
    // Added to a typed name without an extension ("bmp").
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
};

// Every modal interaction (message boxes, confirmations, file and font
// dialogs) goes through one replaceable service, so that tests answer
// dialogs in code and nothing blocks a headless run. The default shows real
// Qt dialogs.
class TModalService {
public:
    virtual ~TModalService() = default;
    // A message with an OK button. An empty caption gives the box the
    // application's Title.
    virtual void ShowMessage(const QString& text, const QString& caption);
    // OK/Cancel (titled like ShowMessage); closing the box counts as
    // Cancel. True for OK.
    virtual bool Confirm(const QString& text, const QString& caption);
    // True when a file was chosen; its full path is then in options.FileName.
    virtual bool OpenFile(TFileDialogOptions& options);
    virtual bool SaveFile(TFileDialogOptions& options);
    // True when the user chose a font, which is then assigned to font.
    virtual bool ChooseFont(TFont* font);
    // The printer set-up dialog (printer, paper, orientation, copies) on
    // printer; true when accepted, printer then holds the choice.
    virtual bool PrinterSetup(QPrinter* printer);
    // Shows the form modally until its ModalResult is set or it is closed
    // (closing gives mrCancel); returns the result.
    virtual int ExecModal(TForm* form);
};

// The installed service.
TModalService& Modal();
// Installs a service (nullptr: the default one) and returns the one it replaces.
std::unique_ptr<TModalService> SetModalService(std::unique_ptr<TModalService> service);

// "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*" as a Qt name filter list
// ("Bitmaps (*.bmp);;All files (*)").
QString QtNameFilters(const QString& classicFilter);
// The name with ".ext" added when it has no extension and ext is given.
QString WithDefaultExtension(const QString& fileName, const QString& ext);

} // namespace nuv
