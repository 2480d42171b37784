// The lookup combo box's keys: choosing, opening and closing, and its own
// search while closed.
#include "platform/ui/Buttons.h"
#include "tests/platform/dbui/LookupFormFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

TEST(LookupComboBox, KeysChooseOpenAndClose) {
    struct Case {
        const char* what;
        int person; // the record's Id
        std::initializer_list<Key> keys;
        QVariant lang;
        bool open;
        bool chose; // a key was chosen (the record is being edited)
    };
    // Each case starts on the person with the given Id and types the keys; the languages run from
    // Id 1 to 5. While the list is closed, Down and Up choose the next or previous key at once,
    // and Up on the first key chooses it again. An unknown key, or no key, makes Down or Up choose
    // the first. While the list is open, keys move within it, and only Enter, Alt+Up or a second
    // Alt+Down write the key; Escape writes nothing.
    const Case cases[] = {
        {"Down chooses the next key", 1, {Down}, 2, false, true},
        {"Down twice", 1, {Down, Down}, 3, false, true},
        {"Up on the first key chooses it again", 1, {Up}, 1, false, true},
        {"Up chooses the key before", 2, {Up}, 1, false, true},
        {"Down on an unknown key chooses the first", 3, {Down}, 1, false, true},
        {"Up on no key chooses the first", 4, {Up}, 1, false, true},
        {"Alt+Down opens", 1, {AltDown}, 1, true, false},
        {"Enter accepts", 1, {AltDown, Down, Down, Enter}, 3, false, true},
        {"Escape cancels", 1, {AltDown, Down, Down, Escape}, 1, false, false},
        {"Alt+Up accepts", 1, {AltDown, Down, AltUp}, 2, false, true},
        {"Alt+Down on an open list accepts", 1, {AltDown, Down, AltDown}, 2, false, true},
        {"End in the list", 1, {AltDown, Key{Qt::Key_End}, Enter}, 5, false, true},
        {"Home in the list", 2, {AltDown, Key{Qt::Key_Home}, Enter}, 1, false, true},
        {"PgDn in the list", 1, {AltDown, Key{Qt::Key_PageDown}, Enter}, 5, false, true},
        {"PgUp in the list", 2, {AltDown, Key{Qt::Key_PageUp}, Enter}, 1, false, true},
        {"Up in the list", 1, {AltDown, Down, Down, Up, Enter}, 2, false, true},
        {"Down in the list on no key chooses the first", 4, {AltDown, Down, Enter}, 1, false, true},
    };
    for (Binding binding : kBindings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1: %2").arg(BindingName(binding), c.what).toStdString());
            LookupForm f;
            // Locate moves the people cursor before the combo is made, so the combo starts on that
            // record's key.
            f.people.Locate("Id", c.person);
            TDBLookupComboBox* combo = f.Combo(binding);
            combo->SetFocus();
            Type(combo, c.keys);
            EXPECT_EQ(combo->ListVisible(), c.open);
            EXPECT_EQ(combo->DataList()->PopupVisible(), c.open);
            EXPECT_EQ(f.Lang(), c.lang);
            // Choosing a key puts the record in edit state; opening or cancelling leaves it
            // browsing.
            EXPECT_EQ(f.people.State(), c.chose ? dsEdit : dsBrowse);
            EXPECT_TRUE(combo->Focused());
            EXPECT_EQ(QApplication::activeWindow(), &f.form); // the list never takes it
        }
    }
}

TEST(LookupComboBox, AReadOnlyComboOpensButChoosesNothing) {
    for (Binding binding : kBindings) {
        SCOPED_TRACE(BindingName(binding));
        LookupForm f;
        TDBLookupComboBox* combo = f.Combo(binding);
        // A read-only combo still opens its list, which is read-only too. The Down, Enter and "fr"
        // that follow write nothing.
        combo->SetReadOnly(true);
        combo->SetFocus();
        Type(combo, {Down, AltDown});
        EXPECT_TRUE(combo->ListVisible());
        EXPECT_TRUE(combo->DataList()->ReadOnly());
        Type(combo, {Down, Enter});
        QTest::keyClicks(combo, "fr");
        EXPECT_EQ(f.Lang(), 1);
        EXPECT_EQ(f.people.State(), dsBrowse);
    }
}

TEST(LookupComboBox, EnterAndEscapeCloseTheListBeforeTheFormsButtons) {
    LookupForm f;
    TDBLookupComboBox* combo = f.Combo(Binding::ListSource);
    int defaults = 0, cancels = 0;
    // A default button and a cancel button on the form show which keys reach them.
    auto* ok = new TButton(nullptr, &f.form);
    ok->SetDefault(true);
    ok->SetOnClick([&](QObject*) { ++defaults; });
    auto* cancel = new TButton(nullptr, &f.form);
    cancel->SetCancel(true);
    cancel->SetOnClick([&](QObject*) { ++cancels; });
    combo->SetFocus();
    // While the list is open, Enter and Escape only close it, so neither button fires. The Enter
    // has written key 2.
    Type(combo, {AltDown, Down, Enter, AltDown, Escape});
    EXPECT_EQ(defaults, 0);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(f.Lang(), 2);
    Type(combo, {Enter, Escape}); // closed: the form's
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(cancels, 1);
}

TEST(LookupComboBox, TypingSearchesTheSearchColumnWhileClosed) {
    struct Case {
        const char* typed;
        QVariant lang;
        QString listField;
    };
    // Typing finds a search-column value that starts with the typed text, without regard to case.
    // "fx" keeps French, found for "f", because the extra x matches nothing. Backspace or Escape
    // clears the text, so "e" starts again and finds English. With Code as the search column, "d"
    // finds "de", key 1. With Id, a digit finds nothing and Lang stays 1.
    const Case cases[] = {
        {"f", 3, "Name"},    // French comes before Finnish
        {"fi", 4, "Name"},   // the text grows
        {"FI", 4, "Name"},   // without regard to case
        {"fx", 3, "Name"},   // no name goes on with x
        {"f\be", 2, "Name"}, // Backspace starts again
        {"f\x1b"
         "e",
         2, "Name"}, // so does Escape
        {"s", 5, "Name"},
        {"d", 1, "Code"}, // the code "de"
        {"3", 1, "Id"},   // numbers are not searched here
    };
    for (Binding binding : kBindings) {
        for (const Case& c : cases) {
            // In lookup mode only the Name search column is tried.
            if (binding == Binding::LookupField && c.listField != "Name") continue;
            SCOPED_TRACE(QString("%1: '%2' in %3")
                             .arg(BindingName(binding), c.typed, c.listField)
                             .toStdString());
            LookupForm f;
            TDBLookupComboBox* combo = f.Combo(binding, c.listField);
            combo->SetFocus();
            QTest::keyClicks(combo, c.typed);
            EXPECT_FALSE(combo->ListVisible());
            EXPECT_EQ(f.Lang(), c.lang);
        }
    }
}

TEST(LookupComboBox, TheSearchTextHasAtMost32CharactersAndAPauseStartsItAgain) {
    LookupForm f;
    TMemTable words;
    words.FieldDefs()->Add("Id", ftInteger);
    words.FieldDefs()->Add("Text", ftString, 40);
    words.Open();
    // Record 2 holds 33 x's then z, and record 3 holds 32 x's then y, so they differ only past the
    // 32nd character.
    words.AppendRecord({1, "b"});
    words.AppendRecord({2, QString(33, 'x') + "z"});
    words.AppendRecord({3, QString(32, 'x') + "y"});
    words.AppendRecord({4, "s"});
    TDataSource source;
    source.SetDataSet(&words);
    auto* combo = new TDBLookupComboBox(nullptr, &f.form);
    combo->SetListSource(&source);
    combo->SetKeyField("Id");
    combo->SetListField("Text");
    combo->SetFocus();

    // The 32 x's already match record 2 first.
    QTest::keyClicks(combo, QString(32, 'x'));
    EXPECT_EQ(combo->KeyValue(), 2);
    // The y would be the 33rd character and is dropped, so record 3 is not found and the key stays
    // 2.
    QTest::keyClicks(combo, "y"); // a 33rd character is not taken
    EXPECT_EQ(combo->KeyValue(), 2);

    // Escape clears the text, and "b" finds record 1. The "s" that follows makes "bs", which
    // matches nothing, so the key stays 1.
    QTest::keyClicks(combo, "\x1b"
                            "bs"); // "bs" starts no text
    EXPECT_EQ(combo->KeyValue(), 1);
    QTest::keyClicks(combo, "\x1b"
                            "b");
    // After a wait of 2.1 seconds the old text "b" is dropped, so "s" alone finds record 4.
    QTest::qWait(2100); // a pause: "s" starts a new text
    QTest::keyClicks(combo, "s");
    EXPECT_EQ(combo->KeyValue(), 4);
}
