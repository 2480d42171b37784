/*
 * Checks the data-bound edit over the shared fixture's Name (a string of 20) and Lang (an integer)
 * fields. Typed text puts the record into edit but reaches the field only when the focus leaves or
 * the record is posted. Escape restores the field text. Every key or paste that would change the
 * text is refused when the field cannot be edited. A text the field cannot convert is reported
 * when the focus tries to leave, and the focus stays. The last test also runs the memo and the
 * edit-style combo box.
 */
#include "platform/dbui/DBEdit.h"

#include "DBFormFixture.h"
#include "platform/core/DeferredCall.h"
#include "platform/dbui/DBComboBox.h"
#include "platform/dbui/DBMemo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

TEST(DBEdit, TypingEditsLeavingWritesAndPostStores) {
    DBForm f;
    auto* name = f.Bound<TDBEdit>("Name");
    auto* other = f.Place<TEdit>({10, 40, 120, 24});
    QWidget* keys = name->InnerWidget();
    EXPECT_EQ(name->Text(), "P1");
    // MaxLength comes from the field's size of 20.
    EXPECT_EQ(name->MaxLength(), 20);
    EXPECT_EQ(name->Field(), f.Field("Name"));

    name->SetFocus();
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClicks(keys, "x");
    EXPECT_EQ(f.table.State(), dsEdit);
    // The keystroke puts the table into edit, but the field keeps its old value until the focus
    // leaves.
    EXPECT_EQ(f.Field("Name")->AsString(), "P1"); // not written yet
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(f.Field("Name")->AsString(), "P1x");
    f.table.Post();

    // Storing the record writes what is still being typed.
    f.table.Next();
    EXPECT_EQ(name->Text(), "P2");
    name->SetFocus();
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClicks(keys, "y");
    f.table.Post();
    EXPECT_TRUE(name->Focused());
    EXPECT_EQ(f.Names(), (QStringList{"P1x", "P2y", "P3"}));
}

TEST(DBEdit, EscapeBringsTheFieldValueBackSelected) {
    DBForm f;
    auto* name = f.Bound<TDBEdit>("Name");
    f.Place<TEdit>({10, 40, 120, 24});
    name->SetFocus();
    QTest::keyClicks(name->InnerWidget(), "zzz");
    EXPECT_EQ(name->Text(), "zzz");
    QTest::keyClick(name->InnerWidget(), Qt::Key_Escape);
    EXPECT_EQ(name->Text(), "P1");
    // All of "P1" is selected after Escape, so its 2 characters give a SelLength of 2.
    EXPECT_EQ(name->SelLength(), 2);
    QTest::keyClick(name->InnerWidget(), Qt::Key_Tab);
    EXPECT_EQ(f.Field("Name")->AsString(), "P1");
}

TEST(DBEdit, AKeyTheFieldCannotTakeNowIsRefused) {
    struct Case {
        const char* what;
        std::function<void(DBForm&, TDBEdit*)> arrange;
    };
    // Each case blocks editing in a different way: the control, the field, the dataset (which must
    // be closed before it can be made read-only), the source, and an edit with no field.
    const Case cases[] = {
        {"read-only control", [](DBForm&, TDBEdit* e) { e->SetReadOnly(true); }},
        {"read-only field", [](DBForm& f, TDBEdit*) { f.Field("Name")->SetReadOnly(true); }},
        {"read-only dataset",
         [](DBForm& f, TDBEdit*) {
             f.table.Close();
             f.table.SetReadOnly(true);
             f.table.Open();
         }},
        {"source without AutoEdit", [](DBForm& f, TDBEdit*) { f.source.SetAutoEdit(false); }},
        {"no field", [](DBForm&, TDBEdit* e) { e->SetDataField(""); }},
    };
    // The clipboard is filled once before the loop, so in every case a paste would have text to
    // insert if it were allowed.
    Clipboard().SetAsText("pasted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBForm f;
        auto* name = f.Bound<TDBEdit>("Name");
        c.arrange(f, name);
        const QString shown = name->Text();
        name->SetFocus();
        QTest::keyClick(name->InnerWidget(), Qt::Key_End);
        QTest::keyClicks(name->InnerWidget(), "q");
        // Typing, deleting from either end and both ways of pasting must all leave the text and
        // the browse state unchanged.
        QTest::keyClick(name->InnerWidget(), Qt::Key_Backspace);
        QTest::keyClick(name->InnerWidget(), Qt::Key_Home);
        QTest::keyClick(name->InnerWidget(), Qt::Key_Delete);
        QTest::keyClick(name->InnerWidget(), Qt::Key_V, Qt::ControlModifier);
        name->PasteFromClipboard();
        EXPECT_EQ(name->Text(), shown);
        EXPECT_EQ(f.table.State(), dsBrowse);
    }
}

TEST(DBEdit, ATextTheFieldRefusesIsReportedAndKeepsTheFocus) {
    DBForm f;
    auto* lang = f.Bound<TDBEdit>("Lang");
    auto* other = f.Place<TEdit>({10, 40, 120, 24});
    QWidget* keys = lang->InnerWidget();
    lang->SetFocus();
    // Each letter is refused as typed, so the text stays at the field's "1" and the table stays in
    // browse.
    QTest::keyClicks(keys, "abc"); // no digits: refused as typed
    EXPECT_EQ(lang->Text(), "1");
    EXPECT_EQ(f.table.State(), dsBrowse);

    Clipboard().SetAsText("abc"); // pasting is not checked per character
    lang->SelectAll();
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lang->Text(), "abc");
    {
        ScopedModalAnswerer answerer;
        answerer->ExpectMessage();
        QTest::keyClick(keys, Qt::Key_Tab);
        // Runs the posted calls so that the report queued by leaving has been shown before the
        // answerer is checked.
        ProcessPostedCalls();
        EXPECT_TRUE(answerer->AllAnswered());
        ASSERT_EQ(answerer->AskedDialogs().size(), 1);
        EXPECT_EQ(answerer->AskedDialogs()[0].text, "'abc' is not a valid integer value");
    }
    EXPECT_EQ(lang->Text(), "abc");
    // The refused text is left selected, so the next keystroke replaces all of it.
    EXPECT_EQ(lang->SelText(), "abc");
    EXPECT_TRUE(lang->Focused());
    EXPECT_FALSE(other->Focused());
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(f.Field("Lang")->AsInteger(), 1);

    // Storing the record meets the same refusal, raised to the caller.
    EXPECT_THROW(f.table.Post(), EConvertError);
    EXPECT_EQ(f.table.State(), dsEdit);

    // The "7" replaces the selected "abc", and the text "7" converts, so Tab now moves the focus
    // on.
    QTest::keyClicks(keys, "7");
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(f.Field("Lang")->AsInteger(), 7);
}

TEST(DBControls, ACharacterWithoutAKeyOfItsOwnIsTypedAfterACtrlCommand) {
    struct Case {
        const char* what;
        std::function<TControl*(DBForm&)> place;
        std::function<QWidget*(TControl*)> keys;
        std::function<QString(TControl*)> text;
    };
    const Case cases[] = {
        {"edit", [](DBForm& f) { return f.Bound<TDBEdit>("Name"); },
         [](TControl* c) { return c->InnerWidget(); },
         [](TControl* c) { return static_cast<TDBEdit*>(c)->Text(); }},
        {"memo", [](DBForm& f) { return f.Bound<TDBMemo>("Name"); },
         [](TControl* c) { return c->InnerWidget(); },
         [](TControl* c) { return static_cast<TDBMemo*>(c)->Text(); }},
        {"combo box",
         [](DBForm& f) {
             auto* combo = f.Bound<TDBComboBox>("Name");
             combo->SetStyle(csDropDown);
             return combo;
         },
         [](TControl* c) { return static_cast<TDBComboBox*>(c)->ComboWidget(); },
         [](TControl* c) { return static_cast<TDBComboBox*>(c)->Text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBForm f;
        TControl* control = c.place(f);
        control->SetFocus();
        QWidget* keys = c.keys(control);
        QTest::keyClick(keys, Qt::Key_End);
        // Ctrl+C only copies and changes nothing, but the characters that follow it must still be
        // typed and not taken as part of a command.
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier); // copy: a command
        QTest::keyClicks(keys, "+#");
        for (auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, keys, Qt::Key_Adiaeresis, QString("ä"), Qt::NoModifier);
        // End put the caret after "P1", so every character is appended in order.
        EXPECT_EQ(c.text(control), "P1+#ä");
        EXPECT_EQ(f.table.State(), dsEdit);
    }
}
