/*
 * Tests the edit window that a combo with foEditWindow opens over one of its columns for typing a
 * value. They check which column it covers and what it starts with, and how typed text is looked
 * up or converted when Tab, Enter or Escape leaves it. They also cover SetEditValue taking the raw
 * text instead, and storing the record from several places while the window has the focus. The
 * LookupEdit fixture builds its own tables and form in the library database; LookupEditOnLookField
 * reuses the combo fixture on the lookup field LangName.
 */
#include "LookupComboFixture.h"
#include "library/core/NuvApp.h"
#include "library/lookup/NuvLookupEdit.h"
#include "library/popup/PopupMenuNuvDBControls.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <QMenu>

using namespace nuv;
using namespace nuv::test;

namespace {

// People on Carl (language 1, German) on a shown form: a combo on People's
// Lang with the list Lang (Id;Name, searching by Name) that has the focus,
// an edit after it and a navigator. Lang holds names that a query would
// take for wildcards or quotes:
//   1 German, 2 English, 3 French, 4 O'Brien, 5 100% Wool, 6 Star*,
//   7 Ελληνικά
struct LookupEdit : LibraryEngineFixture {
    TTable langs, people;
    TDataSource langSource, peopleSource;
    TForm form;
    TNuvDBLookupCombo* combo = nullptr;
    TEdit* next = nullptr;
    TDBNavigator* navigator = nullptr;

    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        // Rows with a quote, %, * and non-Latin letters check that typed text is matched
        // literally, not as a pattern.
        Exec("INSERT INTO Lang (Id, Name) VALUES (4, 'O''Brien'), (5, '100% Wool'), "
             "(6, 'Star*'), (7, 'Ελληνικά')");
        // Both tables are opened ordered by Id.
        for (auto [table, name] : {std::pair{&langs, "Lang"}, std::pair{&people, "People"}}) {
            table->SetDatabaseName(AliasName);
            table->SetTableName(name);
            table->SetIndexFieldNames("Id");
            table->Open();
        }
        langSource.SetDataSet(&langs);
        peopleSource.SetDataSet(&people);
        combo = new TNuvDBLookupCombo(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 320, combo->Height());
        combo->SetDataSource(&peopleSource);
        combo->SetDataField("Lang");
        combo->SetKeyField("Id");
        combo->SetListField("Id;Name");
        // Index 1 makes Name the search column.
        combo->SetListFieldIndex(1);
        combo->SetListSource(&langSource);
        // Replaces all options with foEditWindow alone.
        combo->SetOptions(foEditWindow);
        next = new TEdit(nullptr, &form);
        next->SetBounds(10, 60, 140, 24);
        navigator = new TDBNavigator(nullptr, &form);
        navigator->SetBounds(10, 120, 240, 25);
        navigator->SetDataSource(&peopleSource);
        form.resize(400, 240);
        // The form must be shown and active for focus changes and key clicks to reach the widgets.
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        combo->SetFocus();
    }
    void TearDown() override {
        // The combo is deleted before the tables it reads are closed.
        delete combo;
        combo = nullptr;
        people.Close();
        langs.Close();
        LibraryEngineFixture::TearDown();
    }

    TNuvLookupEdit* Window() const { return combo->EditWindow(); }
    QVariant Lang() { return people.FieldByName("Lang")->Value(); }
    // Carl's language as stored.
    QVariant StoredLang() {
        // A separate table reads Carl's row from storage, so an unposted edit on people is not
        // seen.
        TTable stored;
        stored.SetDatabaseName(AliasName);
        stored.SetTableName("People");
        stored.Open();
        return stored.Lookup("Id", 1, "Lang");
    }
    // Opens the window with F2 and types text over what it shows.
    void TypeInWindow(const QString& text) {
        // Ctrl+A then Backspace clears whatever the window starts with, so the typed text replaces
        // it. The ASSERT only ends this helper, not the calling test.
        QTest::keyClick(combo, Qt::Key_F2);
        ASSERT_TRUE(combo->EditWindowVisible());
        QWidget* keys = Window()->KeyTarget();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Backspace);
        TypeText(keys, text);
    }
    void Press(Qt::Key key) {
        // Keys go to whichever widget holds the focus; processing events afterwards lets posted
        // focus changes and closings happen before the test checks.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    static QStringList Messages(ModalAnswerer& answers) {
        QStringList texts;
        for (const auto& asked : answers.AskedDialogs())
            texts << asked.text;
        return texts;
    }
};

// F2 and Space open the window with the search column's value, while a typed character becomes its
// text. With foKeyFieldEdit, F2 edits the key column. With foAutoCodeName, a digit picks the key
// column (0) and a letter the name column (1). The key column's window starts at the combo's left
// edge, and the name column's window ends at the button.
TEST_P(LookupEdit, OpensOverAColumnWithItsValueOrTheTypedCharacter) {
    const TNuvLookFieldOptions codeName = TNuvLookFieldOptions(foEditWindow) | foKeyFieldEdit;
    const struct {
        const char* what;
        TNuvLookFieldOptions options;
        Qt::Key key;
        const char* character;
        int column;
        const char* text;
    } cases[] = {
        {"F2 over the search column", foEditWindow, Qt::Key_F2, "", 1, "German"},
        {"Space over the search column", foEditWindow, Qt::Key_Space, "", 1, "German"},
        {"a letter", foEditWindow, Qt::Key_unknown, "e", 1, "e"},
        {"a digit", foEditWindow, Qt::Key_unknown, "5", 1, "5"},
        {"F2 over the key column", codeName, Qt::Key_F2, "", 0, "1"},
        {"a digit, code or name", codeName | foAutoCodeName, Qt::Key_unknown, "5", 0, "5"},
        {"a letter, code or name", codeName | foAutoCodeName, Qt::Key_unknown, "g", 1, "g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        combo->SetOptions(c.options);
        if (c.key == Qt::Key_unknown)
            TypeText(combo, c.character);
        else
            QTest::keyClick(combo, c.key);
        // The typed character reaches the window as a posted event, so it is processed before
        // checking.
        QCoreApplication::processEvents(); // the posted character
        ASSERT_TRUE(combo->EditWindowVisible());
        EXPECT_TRUE(Window()->Focused());
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(combo->EditColumn(), c.column);
        EXPECT_EQ(Window()->Text(), c.text);
        EXPECT_EQ(people.State(), dsEdit);
        // Over its column: the key column from the combo's left edge, the
        // name column up to the button.
        const QRect window = Window()->geometry(), box = combo->geometry();
        EXPECT_EQ(window.top(), box.top());
        EXPECT_EQ(window.left() == box.left(), c.column == 0);
        EXPECT_EQ(window.right() == box.right() - combo->ButtonWidth() + 1, c.column == 1);
        Press(Qt::Key_Escape);
        EXPECT_FALSE(combo->EditWindowVisible());
        people.Cancel();
    }
}

// Text matches a name by its beginning in any case, and %, _, * and ' are plain characters: "100%"
// and "Star*" match, while "1%", "_erman" and "S*" find nothing. A miss shows "Incorrect value"
// and Lang stays 1; empty text sets Lang to null.
TEST_P(LookupEdit, TheTypedTextIsAValueLookedUpByItsBeginningInAnyCase) {
    const struct {
        const char* typed;
        QVariant lang;
        const char* message;
    } cases[] = {
        {"eng", 2, nullptr},
        {"ENGLISH", 2, nullptr},
        {"o'b", 4, nullptr},
        {"100%", 5, nullptr},
        {"1%", 1, "Incorrect value"},
        {"%", 1, "Incorrect value"},
        {"_erman", 1, "Incorrect value"},
        {"Star*", 6, nullptr},
        {"S*", 1, "Incorrect value"},
        {"'", 1, "Incorrect value"},
        {"Ελλ", 7, nullptr},
        {"xyz", 1, "Incorrect value"},
        {"", QVariant(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScopedModalAnswerer answers;
        if (c.message) answers->ExpectMessage();
        TypeInWindow(QString::fromUtf8(c.typed));
        Press(Qt::Key_Tab);
        EXPECT_FALSE(combo->EditWindowVisible());
        EXPECT_EQ(Lang(), c.lang);
        EXPECT_TRUE(answers->AllAnswered());
        EXPECT_EQ(Messages(*answers), c.message ? QStringList{c.message} : QStringList());
        // Refused, the combo keeps the focus; else the Tab moves on.
        EXPECT_EQ(QApplication::focusWidget(), c.message ? combo : next->KeyTarget());
        people.Cancel();
        combo->SetFocus();
    }
}

// Escape closes without applying and keeps 1, while Return applies 2 and moves on only with
// KeyEnterToTab. Each pass then checks that a second window still applies its value on Tab.
TEST_P(LookupEdit, EscapeKeepsTheValueAndEnterAppliesIt) {
    const struct {
        Qt::Key key;
        bool enterToTab;
        int lang;
        bool focusMovesOn;
    } cases[] = {
        {Qt::Key_Escape, true, 1, false},
        {Qt::Key_Return, true, 2, true},
        {Qt::Key_Return, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.enterToTab);
        combo->SetKeyEnterToTab(c.enterToTab);
        TypeInWindow("eng");
        Press(c.key);
        EXPECT_FALSE(combo->EditWindowVisible());
        EXPECT_EQ(Lang(), c.lang);
        EXPECT_EQ(QApplication::focusWidget(), c.focusMovesOn ? next->KeyTarget() : combo);
        // The next time applies again.
        people.Cancel();
        combo->SetFocus();
        TypeInWindow("fr");
        Press(Qt::Key_Tab);
        EXPECT_EQ(Lang(), 3);
        people.Cancel();
        combo->SetFocus();
    }
}

// In the key column, text that does not convert to the key's integer type ("4.5", "x'") gives
// "Incorrect information". A valid key missing from the lookup (42) is taken with
// foValueNotInLookup and refused with "Incorrect value" otherwise.
TEST_P(LookupEdit, TheKeyColumnTakesKeysTheLookupLacksWithValueNotInLookup) {
    const TNuvLookFieldOptions keyColumn = TNuvLookFieldOptions(foEditWindow) | foKeyFieldEdit;
    const struct {
        TNuvLookFieldOptions options;
        const char* typed;
        int lang;
        const char* message;
    } cases[] = {
        {keyColumn | foValueNotInLookup, "42", 42, nullptr},
        {keyColumn | foValueNotInLookup, "3", 3, nullptr},
        {keyColumn | foValueNotInLookup, "4.5", 1, "Incorrect information"},
        {keyColumn | foValueNotInLookup, "x'", 1, "Incorrect information"},
        {keyColumn, "42", 1, "Incorrect value"},
        {keyColumn, "3", 3, nullptr},
        {keyColumn, "x'", 1, "Incorrect information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << int(c.options));
        combo->SetOptions(c.options);
        ScopedModalAnswerer answers;
        if (c.message) answers->ExpectMessage();
        TypeInWindow(c.typed);
        EXPECT_EQ(combo->EditColumn(), 0);
        Press(Qt::Key_Tab);
        EXPECT_EQ(Lang(), c.lang);
        EXPECT_EQ(Messages(*answers), c.message ? QStringList{c.message} : QStringList());
        people.Cancel();
        combo->SetFocus();
    }
}

TEST_P(LookupEdit, ADateKeyTakesADateText) {
    Exec("CREATE TABLE Holiday (Id INTEGER PRIMARY KEY, Day DATE, Name VARCHAR(20))");
    Exec("INSERT INTO Holiday (Id, Day, Name) VALUES (1, '2024-12-25', 'Christmas')");
    TTable holidays;
    holidays.SetDatabaseName(AliasName);
    holidays.SetTableName("Holiday");
    holidays.Open();
    TDataSource source;
    source.SetDataSet(&holidays);
    // The combo is unbound here, so results are read from KeyValue. The list source is detached
    // before the key field changes and set again afterwards.
    combo->SetDataSource(nullptr);
    combo->SetListSource(nullptr);
    combo->SetKeyField("Day");
    combo->SetListField("Day;Name");
    combo->SetListSource(&source);
    combo->SetOptions(TNuvLookFieldOptions(foEditWindow) | foKeyFieldEdit | foValueNotInLookup);
    const struct {
        const char* typed;
        QDate day;
        const char* message;
    } cases[] = {
        {"2024-03-05", QDate(2024, 3, 5), nullptr},
        {"2024-12-25", QDate(2024, 12, 25), nullptr},
        {"soon", QDate(2024, 12, 25), "Incorrect information"},
    };
    // The cases run in order: "soon" fails to convert and keeps the previous day, 2024-12-25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScopedModalAnswerer answers;
        if (c.message) answers->ExpectMessage();
        TypeInWindow(c.typed);
        Press(Qt::Key_Tab);
        EXPECT_EQ(combo->KeyValue().toDate(), c.day);
        EXPECT_EQ(Messages(*answers), c.message ? QStringList{c.message} : QStringList());
        combo->SetFocus();
    }
    // Detaches the local source, since the combo is deleted only in TearDown, after holidays and
    // source are gone.
    combo->SetListSource(nullptr);
}

// With SetEditValue set, the handler receives the field and the raw text, including quotes, and
// Lang keeps 1.
TEST_P(LookupEdit, SetEditValueTakesTheTextInstead) {
    QStringList taken;
    combo->SetSetEditValue([&](TField* sender, const QString& text) {
        taken << sender->FieldName().toLower() + "=" + text;
    });
    TypeInWindow("any 'text'");
    Press(Qt::Key_Tab);
    EXPECT_EQ(taken, QStringList{"lang=any 'text'"});
    EXPECT_EQ(Lang(), 1);
}

// Each way of storing runs once with text that finds English (2) and once with text that finds
// nothing. On a miss, the stored value stays as before and "Incorrect value" is shown. Either way
// People ends in browse state with the window closed.
TEST_P(LookupEdit, StoringTheRecordWhileTheWindowHasTheFocusTakesTheTypedText) {
    const struct {
        const char* way;
        std::function<void(LookupEdit&)> store;
    } ways[] = {
        {"navigator's Post",
         [](LookupEdit& t) {
             QTest::mouseClick(t.navigator->Buttons(nbPost)->InnerWidget(), Qt::LeftButton);
         }},
        {"the dataset's Post", [](LookupEdit& t) { t.people.Post(); }},
        {"the combo's popup menu",
         [](LookupEdit& t) {
             TPopupMenuNuvDBControls menu;
             t.combo->SetPopupMenu(&menu);
             QTest::mouseClick(t.combo, Qt::RightButton, {}, QPoint(5, 5));
             // The right click may not leave a menu shown, so the menu is popped up directly
             // before Post is clicked.
             if (!menu.ShownMenu()) menu.PopupFor(t.combo, QPoint());
             menu.PostItem()->Click();
             menu.ShownMenu()->close();
             t.combo->SetPopupMenu(nullptr);
         }},
        {"closing the program's form",
         [](LookupEdit& t) {
             NuvApp()->SettleAtEndOf(Application());
             t.form.Close();
             FreeApplication();
         }},
    };
    for (const auto& w : ways) {
        for (const char* typed : {"eng", "nothing"}) {
            SCOPED_TRACE(testing::Message() << w.way << " " << typed);
            const bool found = QString(typed) == "eng";
            const QVariant before = StoredLang();
            // The form-closing way hides the form, so each pass shows and activates it again.
            if (!form.isVisible()) form.Show();
            QApplication::setActiveWindow(&form);
            QCoreApplication::processEvents();
            combo->SetFocus();
            ScopedModalAnswerer answers;
            if (!found) answers->ExpectMessage();
            TypeInWindow(typed);
            ASSERT_TRUE(Window()->Focused());
            w.store(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(people.State(), dsBrowse);
            EXPECT_FALSE(combo->EditWindowVisible());
            EXPECT_EQ(StoredLang(), found ? QVariant(2) : before);
            EXPECT_EQ(Messages(*answers), found ? QStringList() : QStringList{"Incorrect value"});
            // Lang is set back to 1 and posted so that the next pass starts from the same stored
            // value.
            people.Edit();
            people.FieldByName("Lang")->SetValue(1);
            people.Post();
        }
    }
}

// Focusing the edit window does not count as leaving the combo. The Tab from the window returns to
// the combo, which passes it on, and only that fires OnExit once.
TEST_P(LookupEdit, MovingIntoTheWindowIsNotLeavingTheCombo) {
    int exits = 0;
    combo->SetOnExit([&](QObject*) { ++exits; });
    QTest::keyClick(combo, Qt::Key_F2);
    ASSERT_TRUE(Window()->Focused());
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(combo->OnExit());
    Press(Qt::Key_Tab); // back to the combo, which passes the Tab on
    EXPECT_TRUE(combo->OnExit());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(QApplication::focusWidget(), next->KeyTarget());
}

// The combo on People's lookup field LangName (Id;Name) with the field's
// default options: the window edits the key column.
using LookupEditOnLookField = LookupComboForm;

// On the lookup field, F2 edits the key column, starting with "1"; entering 2 updates Lang and the
// displayed "2 English", and Enter moves on. When both the combo and the field have SetEditValue,
// only the field's handler gets the text and Lang stays 2.
TEST_P(LookupEditOnLookField, F2EditsTheKeyAndTheFieldsHandlerComesFirst) {
    QTest::keyClick(combo, Qt::Key_F2);
    ASSERT_TRUE(combo->EditWindowVisible());
    EXPECT_EQ(combo->EditColumn(), 0);
    EXPECT_EQ(combo->EditWindow()->Text(), "1");
    QWidget* keys = combo->EditWindow()->KeyTarget();
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    TypeText(keys, "2");
    QTest::keyClick(keys, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(people->FieldByName("Lang")->Value(), 2);
    EXPECT_EQ(langName->AsString(), "2 English");
    EXPECT_EQ(QApplication::focusWidget(), next->KeyTarget());

    QStringList taken;
    combo->SetSetEditValue([&](TField*, const QString& text) { taken << "combo " + text; });
    langName->SetSetEditValue(
        [&](TField* sender, const QString& text) { taken << sender->FieldName() + " " + text; });
    combo->SetFocus();
    QTest::keyClick(combo, Qt::Key_F2);
    // Typing replaces the key the window starts with selected, so the text is "3".
    TypeText(combo->EditWindow()->KeyTarget(), "3"); // over the selected key
    QTest::keyClick(combo->EditWindow()->KeyTarget(), Qt::Key_Tab);
    EXPECT_EQ(taken, QStringList{"LangName 3"});
    EXPECT_EQ(people->FieldByName("Lang")->Value(), 2);
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(LookupEdit);
// Runs every test of LookupEditOnLookField once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, LookupEditOnLookField,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);
