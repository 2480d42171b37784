/*
 * Checks the demo window's layout after the example program starts on an existing alias. The
 * fixture shows Form2, makes it active and processes events so that its geometry is settled. The
 * first test checks the caption, client size, font and tab captions. The second test visits every
 * tab and checks that each control directly on the sheet lies within it and overlaps no other
 * control, and that each label's lines fit inside the label as painted.
 */
#include "example/DemoForm.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextFace.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

struct DemoFormLayout : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        // Processing events lets the show and the activation, with the layouts they trigger,
        // finish before any size is read.
        QCoreApplication::processEvents();
    }
};

// The controls a tab sheet holds directly.
QList<TControl*> ControlsOn(TTabSheet* sheet) {
    QList<TControl*> controls;
    for (QObject* child : sheet->children())
        if (auto* control = qobject_cast<TControl*>(child); control && control->isVisibleTo(sheet))
            controls << control;
    return controls;
}

std::string Describe(const TControl* control) {
    if (auto* label = qobject_cast<const TLabel*>(control))
        return "label \"" + label->Caption().toStdString() + "\"";
    // An unnamed control is described by its class name.
    return control->Name().isEmpty() ? control->metaObject()->className()
                                     : control->Name().toStdString();
}

TEST_F(DemoFormLayout, TheFormHasItsSizeCaptionFontAndTabs) {
    EXPECT_EQ(Form2->Caption(), "Nuv Data Controls Demo");
    EXPECT_EQ(Form2->ClientWidth(), 599);
    EXPECT_EQ(Form2->ClientHeight(), 424);
    EXPECT_EQ(Form2->Font()->Size(), 8);
    EXPECT_TRUE(Form2->PageControl1->Font()->Style() & TFont::fsBold);
    QStringList captions;
    for (int i = 0; i < Form2->PageControl1->PageCount(); ++i)
        captions << Form2->PageControl1->Pages(i)->Caption();
    EXPECT_EQ(captions, QStringList({"Grid", "Lookups", "List Field", "Call Edit Forms", "Popup",
                                     "Design", "Other"}));
}

// On every tab each control lies inside the sheet, no two overlap and each
// label's text fits in it: nothing is clipped or drawn over.
TEST_F(DemoFormLayout, EveryTabShowsItsControlsWholeAndApart) {
    TPageControl* pages = Form2->PageControl1;
    for (int page = 0; page < pages->PageCount(); ++page) {
        TTabSheet* sheet = pages->Pages(page);
        SCOPED_TRACE(sheet->Caption().toStdString());
        pages->SetActivePageIndex(page);
        // The page is made active and events are processed before the sheet's rect and its
        // children's geometry are read.
        QCoreApplication::processEvents();
        const QList<TControl*> controls = ControlsOn(sheet);
        EXPECT_FALSE(controls.isEmpty());
        for (TControl* control : controls) {
            SCOPED_TRACE(Describe(control));
            // sheet->rect() and a child's geometry() are both in the sheet's coordinates, so
            // containment compares like with like.
            EXPECT_TRUE(sheet->rect().contains(control->geometry()))
                << "at " << control->geometry().x() << "," << control->geometry().y() << " "
                << control->geometry().width() << "x" << control->geometry().height();
            if (auto* label = qobject_cast<TLabel*>(control)) {
                // The face is the one labels paint with, so its measurements match what appears on
                // screen.
                const auto face = TTextFace::For(*label->Font()); // as painted
                const QStringList lines = label->DisplayLines();
                // For example, three lines in a face of height 13 need a label at least 39 pixels
                // tall.
                EXPECT_LE(face->Height() * lines.size(), label->height());
                for (const QString& line : lines)
                    EXPECT_LE(face->Width(line), label->width());
            }
            for (TControl* other : controls) {
                if (other == control) continue;
                // Each pair is checked in both orders, and the message names the other control.
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << "overlaps " << Describe(other);
            }
        }
    }
}

} // namespace
