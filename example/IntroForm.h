#pragma once

#include "platform/ui/Form.h"

namespace nuv {
class TBevel;
class TButton;
class TImage;
class TLabel;
class TPanel;
} // namespace nuv

namespace nuv::example {

// The introduction window, the program's main form: what the example shows,
// how to reach its maker, and "Go" to the demonstration window.
class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(TComponentCore* owner);

    TPanel* Panel1;
    TImage* Image1;
    TLabel* Label2;
    TButton* Button1;
    TLabel* Label7;
    TLabel* Label6;
    TBevel* Bevel1;
    TLabel* Label8;
    TLabel* Label1;
    TLabel* LabelMail;
    TLabel* Label5;
    TLabel* LabelHomePage;

    void LabelMailClick(QObject* sender);
    void LabelHomePageClick(QObject* sender);
    void Button1Click(QObject* sender);

private:
    TLabel* MakeLabel(const QString& name, const QString& caption, QRect bounds);
    TLabel* MakeLink(const QString& name, const QString& caption, QRect bounds);
};

extern TForm1* Form1;

// The product's contact addresses shown by the introduction form.
extern const char* const kMakerMail;
extern const char* const kMakerHomePage;
// Shown when the desktop has nothing to open a contact link with (%s: the
// address).
extern const char* const SNoMailProgram;
extern const char* const SNoWebBrowser;

} // namespace nuv::example
