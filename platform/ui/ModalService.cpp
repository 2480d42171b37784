/*
 * Supplies the default modal service and the helpers that turn dialog settings into Qt's forms.
 * Each dialog is a Qt dialog parented on the active window. A local ActiveWindowRestorer gives
 * activation back to that window when the dialog returns. ExecModal runs a form in a nested event
 * loop until it has a result. The installed service lives in a function-local static and is
 * swapped by SetModalService.
 */
#include "platform/ui/ModalService.h"

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace nuv {

namespace {

std::unique_ptr<TModalService>& installed() {
    // Created on first use, and SetModalService puts the default back for nullptr, so Modal never
    // dereferences null.
    static std::unique_ptr<TModalService> service = std::make_unique<TModalService>();
    return service;
}

QWidget* dialogParent() {
    // Null when no window is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

// A box without a caption of its own carries the program's title, as the
// user knows it (not the executable's file name).
QString boxTitle(const QString& caption) {
    if (!caption.isEmpty()) return caption;
    if (TApplication* application = ExistingApplication()) return application->Title();
    // Without an application object, Qt's application name is used.
    return QApplication::applicationName();
}

// The window that was active before a modal dialog gets the activation back
// afterwards, as the window system would give it (its OnActivate and the
// screen's OnActiveFormChange run again), also where no window system does.
class ActiveWindowRestorer {
public:
    // QPointer becomes null if the window is destroyed while the dialog runs.
    ActiveWindowRestorer() : previous_(QApplication::activeWindow()) {}
    ~ActiveWindowRestorer() {
        // Nothing to do if that window is gone, hidden, or already active again.
        if (!previous_ || !previous_->isVisible() || QApplication::activeWindow() == previous_)
            return;
        previous_->activateWindow();
        // At once, not when the window system gets round to it: whoever
        // opened the dialog may still be holding back reactions to it.
        QApplication::setActiveWindow(previous_);
    }

private:
    QPointer<QWidget> previous_;
};

} // namespace

void TModalService::ShowMessage(const QString& text, const QString& caption) {
    ActiveWindowRestorer restorer;
    QMessageBox::information(dialogParent(), boxTitle(caption), text, QMessageBox::Ok);
}

bool TModalService::Confirm(const QString& text, const QString& caption) {
    ActiveWindowRestorer restorer;
    // Any answer other than Ok, including the default Cancel, gives false.
    return QMessageBox::question(dialogParent(), boxTitle(caption), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TModalService::OpenFile(TFileDialogOptions& options) {
    ActiveWindowRestorer restorer;
    // A file name already set takes precedence over the initial folder as the starting point.
    QString name = QFileDialog::getOpenFileName(dialogParent(), options.Title,
                                                options.FileName.isEmpty() ? options.InitialDir
                                                                           : options.FileName,
                                                QtNameFilters(options.Filter));
    // An empty name means the dialog was cancelled; options are left unchanged.
    if (name.isEmpty()) return false;
    options.FileName = name;
    return true;
}

bool TModalService::SaveFile(TFileDialogOptions& options) {
    ActiveWindowRestorer restorer;
    QString name = QFileDialog::getSaveFileName(dialogParent(), options.Title,
                                                options.FileName.isEmpty() ? options.InitialDir
                                                                           : options.FileName,
                                                QtNameFilters(options.Filter));
    if (name.isEmpty()) return false;
    // For example, "report" with DefaultExt "txt" is stored as "report.txt".
    options.FileName = WithDefaultExtension(name, options.DefaultExt);
    return true;
}

bool TModalService::ChooseFont(TFont* font) {
    ActiveWindowRestorer restorer;
    bool ok = false;
    // The dialog starts from the current font, and font is changed only on OK.
    QFont chosen = QFontDialog::getFont(&ok, font->ToQFont(), dialogParent());
    if (ok) font->FromQFont(chosen);
    return ok;
}

bool TModalService::PrinterSetup(QPrinter* printer) {
    ActiveWindowRestorer restorer;
    QPrintDialog dialog(printer, dialogParent());
    dialog.setWindowTitle(QObject::tr("Printer setup"));
    return dialog.exec() == QDialog::Accepted;
}

int TModalService::ExecModal(TForm* form) {
    ActiveWindowRestorer restorer;
    QEventLoop loop;
    // These fields are set before show, so code run while the form is shown can already see them.
    // If that code sets a result, the loop is skipped.
    form->modal_ = true;
    form->modalResult_ = mrNone;
    form->modalLoop_ = &loop;
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    if (form->modalResult_ == mrNone) loop.exec();
    // The loop is a local, so the form must not keep its address.
    form->modalLoop_ = nullptr;
    form->modal_ = false;
    form->hide();
    form->setWindowModality(Qt::NonModal);
    return form->modalResult_;
}

TModalService& Modal() {
    return *installed();
}

std::unique_ptr<TModalService> SetModalService(std::unique_ptr<TModalService> service) {
    std::unique_ptr<TModalService> previous = std::move(installed());
    // The previous service is handed to the caller and is not destroyed here.
    installed() = service ? std::move(service) : std::make_unique<TModalService>();
    return previous;
}

QString QtNameFilters(const QString& classicFilter) {
    const QStringList parts = classicFilter.split('|');
    QStringList filters;
    // Parts are read in title/pattern pairs, and a trailing odd part is dropped. "Bitmaps
    // (*.bmp)|*.bmp|All files (*.*)|*.*" gives two pairs. "*.bmp;*.dib" becomes "*.bmp *.dib", and
    // "*.*" becomes "*".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace("*.*", "*");
        QString title = parts[i];
        // The title usually names the patterns already; Qt reads the ones in parentheses.
        int open = title.lastIndexOf('(');
        // The title's own parenthesised part is cut so that only the rebuilt patterns remain; a
        // title without '(' stays as it is.
        if (open >= 0) title = title.left(open).trimmed();
        filters << title + " (" + patterns.simplified() + ")";
    }
    return filters.join(";;");
}

QString WithDefaultExtension(const QString& fileName, const QString& ext) {
    // "report.doc" is kept as it is. With ext ".txt", "report" becomes "report.txt", since a
    // leading dot is stripped.
    if (ext.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    return fileName + '.' + (ext.startsWith('.') ? ext.mid(1) : ext);
}

} // namespace nuv
