/*
 * Writes a form holding a popup menu, a panel with a label and an edit, and a page control with
 * two tab sheets to bytes, then reads the bytes into a fresh form. The copy must match in caption,
 * control tree, page count and captions, edit text and the popup reference. Writing the copy must
 * produce the same bytes. controlTree flattens each parent's children into comparable lines.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/Filer.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panels.h"

#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Each control as "Class Name in Parent", depth first in child order.
QStringList controlTree(TControl* control) {
    QStringList result;
    for (TControl* child : control->ChildControls()) {
        // Recursing right after each child keeps the order depth first, so a child moved to
        // another parent or reordered changes the list.
        result << child->ClassName() + " " + child->Name() + " in " + control->Name();
        result << controlTree(child);
    }
    return result;
}

} // namespace

TEST(FormTree, ControlsReadBackInsideTheirParents) {
    // Registers each class that appears in the written bytes before they are read back.
    RegisterClasses({&TPanel::staticMetaObject, &TLabel::staticMetaObject, &TEdit::staticMetaObject,
                     &TPageControl::staticMetaObject, &TTabSheet::staticMetaObject,
                     &TPopupMenu::staticMetaObject});
    TForm form;
    form.SetName("PeopleForm");
    form.SetCaption("People");
    auto* menu = new TPopupMenu(&form);
    menu->SetName("EditMenu");
    // The first argument is the owner and the second the parent. The form owns everything, so
    // FindComponent on the copy finds every name.
    auto* panel = new TPanel(&form, &form);
    panel->SetName("Top");
    panel->SetCaption("Header");
    auto* label = new TLabel(&form, panel);
    label->SetName("NameLabel");
    label->SetCaption("Name");
    auto* edit = new TEdit(&form, panel);
    edit->SetName("NameEdit");
    edit->SetText("Anna");
    edit->SetPopupMenu(menu);
    auto* pages = new TPageControl(&form, &form);
    pages->SetName("Pages");
    for (const char* name : {"Address", "Notes"}) {
        auto* sheet = new TTabSheet(&form, pages);
        sheet->SetName(name);
        sheet->SetCaption(name);
    }
    // Pages(1) is the "Notes" sheet, so this edit is a third level of nesting.
    auto* notes = new TEdit(&form, pages->Pages(1));
    notes->SetName("NotesEdit");

    const QByteArray bytes = WriteComponentToBytes(&form);
    TForm copy;
    ReadComponentFromBytes(bytes, &copy);

    EXPECT_EQ(copy.Caption(), "People");
    EXPECT_EQ(controlTree(&copy), controlTree(&form));
    auto* copyPages = dynamic_cast<TPageControl*>(copy.FindComponent("Pages"));
    ASSERT_TRUE(copyPages);
    ASSERT_EQ(copyPages->PageCount(), 2);
    EXPECT_EQ(copyPages->Pages(1)->Caption(), "Notes");
    auto* copyEdit = dynamic_cast<TEdit*>(copy.FindComponent("NameEdit"));
    ASSERT_TRUE(copyEdit);
    EXPECT_EQ(copyEdit->Text(), "Anna");
    // The reference must resolve to the copy's own menu, not to the original form's menu.
    EXPECT_EQ(copyEdit->PopupMenu(), copy.FindComponent("EditMenu"));
    // A byte-identical rewrite shows that reading lost nothing that writing stores.
    EXPECT_EQ(WriteComponentToBytes(&copy), bytes);
}
