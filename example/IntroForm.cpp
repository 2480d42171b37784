/*
 * Builds the introduction window in code: a white panel fills the form and holds every control. On
 * it go the picture drawn at start-up, the text labels made by MakeLabel, the two contact links
 * made by MakeLink, and Go. Clicking a link builds an address from that label's caption and asks
 * the desktop to open it, with a message as the fallback. Go shows the demonstration form once it
 * exists.
 */
#include "example/IntroForm.h"

#include "example/DemoForm.h"
#include "example/IntroPicture.h"
#include "library/core/NuvApp.h"
#include "platform/core/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Picture.h"

#include <QDesktopServices>
#include <QUrl>

namespace nuv::example {

TForm1* Form1 = nullptr;
const char* const kMakerMail = "support@nuvdata.example";
const char* const kMakerHomePage = "https://nuvdata.example/";
const char* const SNoMailProgram = "No mail program is set up on this computer to write to %s.";
const char* const SNoWebBrowser = "No web browser is set up on this computer to open %s.";

TForm1::TForm1(TComponentCore* owner) : TForm(owner) {
    SetName("Form1");
    // The global is set as soon as construction begins, so it names the most recently built
    // introduction form.
    Form1 = this;
    SetCaption("Nuv Data Controls Example");
    SetClientWidth(483);
    SetClientHeight(241);
    SetPosition(poScreenCenter);
    SetBorderStyle(bsSingle);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetAlign(alClient);
    Panel1->SetColor(clWhite);
    Panel1->SetBevelOuter(bvNone);

    Image1 = new TImage(this, Panel1);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 225, 126);
    // The picture is drawn at exactly Image1's 225 by 126 bounds.
    Image1->Picture()->SetBitmap(MakeIntroPicture(QSize(225, 126)).get());

    // MakeLabel places labels on Panel1, so the panel has to be built before any label.
    Label2 = MakeLabel("Label2",
                       "This example demonstrates various \n"
                       "components, functions and mechanisms \n"
                       "of Nuv Data Controls.\n"
                       "Nuv Lookups, NuvDBgrid, list field, cloning \n"
                       "and printing information. \n"
                       "Calling edit forms;\n"
                       "popup menus, design time, datasets,etc.",
                       QRect(236, 8, 240, 112));

    Button1 = new TButton(this, Panel1);
    Button1->SetName("Button1");
    Button1->SetCaption("Go");
    Button1->SetBounds(16, 140, 90, 33);
    Button1->Font()->SetSize(12);
    Button1->Font()->SetStyle(TFont::fsBold);
    Button1->SetOnClick([this](QObject* s) { Button1Click(s); });

    // Both lines are right-justified in 340-pixel boxes from x 130, so they end together at x 470,
    // under the text block.
    Label7 = MakeLabel("Label7", "Rapid development", QRect(130, 136, 340, 18));
    Label6 = MakeLabel("Label6", "of professional database applications", QRect(130, 156, 340, 18));
    for (TLabel* l : {Label7, Label6}) {
        l->SetAlignment(taRightJustify);
        l->Font()->SetColor(clNavy);
        l->Font()->SetStyle(TFont::fsBold);
    }

    Bevel1 = new TBevel(this, Panel1);
    Bevel1->SetName("Bevel1");
    Bevel1->SetShape(TBevel::bsBottomLine);
    // A bottom-line bevel at y 176 divides the product text from the footer and the contact rows
    // below.
    Bevel1->SetBounds(8, 176, 467, 8);

    Label8 = MakeLabel("Label8", "Everything shown here runs on the example's own small database.",
                       QRect(8, 186, 467, 16));
    Label8->Font()->SetColor(clInactiveCaption);

    Label1 = MakeLabel("Label1", "E-Mail", QRect(8, 206, 70, 16));
    // The link's target is read back from its caption at click time, so changing the caption also
    // changes what the click opens.
    LabelMail = MakeLink("LabelMail", kMakerMail, QRect(80, 206, 200, 16));
    LabelMail->SetOnClick([this](QObject* s) { LabelMailClick(s); });
    Label5 = MakeLabel("Label5", "Home page", QRect(8, 222, 70, 16));
    LabelHomePage = MakeLink("LabelHomePage", kMakerHomePage, QRect(80, 222, 200, 16));
    LabelHomePage->SetOnClick([this](QObject* s) { LabelHomePageClick(s); });
}

// Each label is owned by the form for freeing and parented to Panel1 for display.
TLabel* TForm1::MakeLabel(const QString& name, const QString& caption, QRect bounds) {
    auto* label = new TLabel(this, Panel1);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return label;
}

// Link styling is blue, underlined text with a hand cursor, added on top of a plain label.
TLabel* TForm1::MakeLink(const QString& name, const QString& caption, QRect bounds) {
    TLabel* label = MakeLabel(name, caption, bounds);
    label->Font()->SetColor(clBlue);
    label->Font()->SetStyle(TFont::fsUnderline);
    label->SetCursor(crHandPoint);
    return label;
}

namespace {

// The desktop's handler opens the link; where none is set up, say so rather
// than do nothing.
void OpenLink(const QString& link, const QString& nothingOpensIt) {
    // QDesktopServices::openUrl returns false when it cannot open the URL, which is the only case
    // where the message appears.
    if (!QDesktopServices::openUrl(QUrl(link))) NuvApp()->ShowMessage(nothingOpensIt);
}

} // namespace

void TForm1::LabelMailClick(QObject*) {
    const QString address = LabelMail->Caption();
    OpenLink("mailto:" + address, FormatArgs(SNoMailProgram, address));
}

void TForm1::LabelHomePageClick(QObject*) {
    const QString address = LabelHomePage->Caption();
    // The caption is passed as the URL unchanged, so it must carry its own scheme.
    OpenLink(address, FormatArgs(SNoWebBrowser, address));
}

void TForm1::Button1Click(QObject*) {
    // Before the demonstration form is created Form2 is null, and the click does nothing.
    if (Form2) Form2->Show();
}

} // namespace nuv::example
