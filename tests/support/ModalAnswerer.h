/*
 * Replaces the dialog service with scripted answers. Each Expect call queues an Answer, and each
 * overridden dialog calls Take, which logs the request and demands that the oldest queued answer
 * is of the same kind. The dialog then applies that answer to the options, form, printer or font.
 * ScopedModalAnswerer installs an answerer and restores the previous service, and AllAnswered lets
 * a test check that no expected dialog was left unused.
 */
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalService.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <stdexcept>

namespace nuv::test {

// Answers the dialogs a test expects, in order, and records what was asked.
// A dialog nobody expected throws, so it cannot pass unnoticed. Installed for
// its lifetime.
class ModalAnswerer : public TModalService {
public:
    // Take logs every request, unexpected ones included; text holds the message, file filter, form
    // caption or current font name depending on the kind.
    struct Asked {
        QString kind, text, caption;
    };

    ModalAnswerer() = default;

    void ExpectMessage() { answers_.push_back({"message", true, {}}); }
    void ExpectConfirm(bool ok) { answers_.push_back({"confirm", ok, {}}); }
    // An empty path answers Cancel.
    void ExpectOpenFile(const QString& path) {
        // An empty path makes ok false, so OpenFile returns false and leaves FileName untouched.
        answers_.push_back({"open", !path.isEmpty(), path});
    }
    void ExpectSaveFile(const QString& path) {
        answers_.push_back({"save", !path.isEmpty(), path});
    }
    void ExpectFont(const QString& family) {
        answers_.push_back({"font", !family.isEmpty(), family});
    }
    // The printer set-up dialog, accepted or cancelled; fill may change the printer.
    void ExpectPrinterSetup(bool ok, std::function<void(QPrinter*)> fill = {}) {
        // In aggregate order value and fill stay empty and the callback lands in printerFill.
        answers_.push_back({"printer", ok, {}, {}, std::move(fill)});
    }
    // A modal form, answered with result after fill (if given) ran on it.
    void ExpectModal(int result, std::function<void(TForm*)> fill = {}) {
        // The result travels as decimal text in value, and ExecModal turns it back with toInt.
        answers_.push_back({"modal", true, QString::number(result), std::move(fill)});
    }

    const QList<Asked>& AskedDialogs() const { return asked_; }
    bool AllAnswered() const { return answers_.empty(); }

    void ShowMessage(const QString& text, const QString& caption) override {
        Take("message", text, caption);
    }
    bool Confirm(const QString& text, const QString& caption) override {
        return Take("confirm", text, caption).ok;
    }
    bool OpenFile(TFileDialogOptions& options) override {
        Answer a = Take("open", options.Filter, options.Title);
        if (a.ok) options.FileName = a.value;
        return a.ok;
    }
    bool SaveFile(TFileDialogOptions& options) override {
        Answer a = Take("save", options.Filter, options.Title);
        if (a.ok) options.FileName = WithDefaultExtension(a.value, options.DefaultExt);
        return a.ok;
    }
    int ExecModal(TForm* form) override {
        // fill runs before the modal result is set, so it can edit the form's controls as a user
        // would.
        Answer a = Take("modal", form->Caption(), {});
        if (a.fill) a.fill(form);
        form->SetModalResult(a.value.toInt());
        return a.value.toInt();
    }
    bool PrinterSetup(QPrinter* printer) override {
        Answer a = Take("printer", {}, {});
        if (a.ok && a.printerFill) a.printerFill(printer);
        return a.ok;
    }
    bool ChooseFont(TFont* font) override {
        Answer a = Take("font", font->Name(), {});
        if (a.ok) font->SetName(a.value);
        return a.ok;
    }

private:
    struct Answer {
        QString kind;
        bool ok;
        QString value;
        std::function<void(TForm*)> fill = {};
        std::function<void(QPrinter*)> printerFill = {};
    };
    // Throws logic_error when nothing is queued or the front answer has another kind; for example,
    // a message while a confirm is expected gives "unexpected message dialog: <text>" and leaves
    // the confirm queued.
    Answer Take(const QString& kind, const QString& text, const QString& caption) {
        asked_.append({kind, text, caption});
        if (answers_.empty() || answers_.front().kind != kind)
            throw std::logic_error("unexpected " + kind.toStdString() +
                                   " dialog: " + text.toStdString());
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }

    std::deque<Answer> answers_;
    QList<Asked> asked_;
};

// Installs a ModalAnswerer for the scope, then the previous service again.
class ScopedModalAnswerer {
public:
    ScopedModalAnswerer() {
        // The raw pointer is taken before ownership moves into the service, and operator-> and
        // operator* use it.
        auto answerer = std::make_unique<ModalAnswerer>();
        answerer_ = answerer.get();
        previous_ = SetModalService(std::move(answerer));
    }
    ~ScopedModalAnswerer() { SetModalService(std::move(previous_)); }
    ModalAnswerer* operator->() { return answerer_; }
    ModalAnswerer& operator*() { return *answerer_; }

private:
    ModalAnswerer* answerer_;
    std::unique_ptr<TModalService> previous_;
};

} // namespace nuv::test
