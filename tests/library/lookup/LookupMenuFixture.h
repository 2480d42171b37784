#pragma once

#include "library/core/NuvDB.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace nuv::test {

// LibraryDatabase's People (on Carl, language German) and Lang on each
// engine driver, with a lookup field LangName (key Lang, result "Id;Name",
// searching by Name) whose lookup dataset is the query "SELECT Id, Name
// FROM Lang ORDER BY Id"; on a shown, active form a TNuvDBLookupCombo on
// LangName, loaded (so it carries the shared lookup menu) and focused, and
// an edit after it.
class LookupMenuFixture : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        langs.SetDatabaseName(AliasName);
        langs.SQL()->SetText("SELECT Id, Name FROM Lang ORDER BY Id");
        people.SetDatabaseName(AliasName);
        people.SetTableName("People");
        people.SetIndexFieldNames("Id");
        AddFieldsFromDefs(people);
        langName = new TNuvLookField(&people);
        langName->SetFieldName("LangName");
        langName->SetFieldKind(fkLookup);
        langName->SetSize(25);
        langName->SetKeyFields("Lang");
        langName->SetLookupDataSet(&langs);
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("Id;Name");
        langName->SetListFieldIndex(1);
        langName->SetDataSet(&people);
        langs.Open();
        people.Open();
        source.SetDataSet(&people);

        combo = new TNuvDBLookupCombo(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 220, combo->Height());
        combo->SetDataSource(&source);
        combo->SetDataField("LangName");
        combo->Loaded();
        next = new TEdit(nullptr, &form);
        next->SetBounds(10, 60, 140, 24);
        form.resize(320, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        combo->SetFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (QMenu* shown = DBLookupPopupMenu()->ShownMenu()) shown->close();
        if (combo) combo->CloseUp(false);
        delete combo;
        combo = nullptr;
        people.Close();
        langs.Close();
        LibraryEngineFixture::TearDown();
    }

    // Opens the combo's context menu as a person does (Shift+F10) and reads
    // the Qt menu shown: one line per visible item, "(Caption)" when
    // disabled, a submenu as "Caption: sub, [checked], sub".
    QStringList OpenMenu() {
        QTest::keyClick(combo, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = DBLookupPopupMenu()->ShownMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu shown";
            return {};
        }
        QStringList lines;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                lines << "-";
                continue;
            }
            QString line = action->isEnabled() ? action->text() : "(" + action->text() + ")";
            if (QMenu* sub = action->menu()) {
                QStringList subItems;
                // Column names in lower case, as PostgreSQL gives them.
                for (QAction* item : sub->actions()) {
                    const QString text = item->text().toLower();
                    subItems << (item->isChecked() ? "[" + text + "]" : text);
                }
                line += ": " + subItems.join(", ");
            }
            lines << line;
        }
        return lines;
    }
    // Clicks the shown menu's item caption with the mouse, inside submenu
    // when one is named, and lets the menu close.
    void Choose(const QString& caption, const QString& submenu = QString()) {
        QMenu* menu = DBLookupPopupMenu()->ShownMenu();
        ASSERT_NE(menu, nullptr);
        if (!submenu.isEmpty()) {
            QAction* opener = ActionOf(menu, submenu);
            ASSERT_NE(opener, nullptr) << submenu.toStdString();
            ASSERT_NE(opener->menu(), nullptr);
            // The submenu opens at once from the keyboard (the mouse waits
            // for a hover delay).
            menu->setActiveAction(opener);
            QTest::keyClick(menu, Qt::Key_Right);
            QMenu* sub = opener->menu();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
            menu = sub;
        }
        QAction* action = ActionOf(menu, caption);
        ASSERT_NE(action, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
        RefocusCombo();
    }
    // The offscreen platform gives the focus back to nobody after a popup.
    void RefocusCombo() {
        QApplication::setActiveWindow(&form);
        combo->SetFocus();
        QCoreApplication::processEvents();
    }
    // Case ignored, for PostgreSQL's column names.
    static QAction* ActionOf(QMenu* menu, const QString& caption) {
        for (QAction* action : menu->actions())
            if (action->text().compare(caption, Qt::CaseInsensitive) == 0) return action;
        return nullptr;
    }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(combo, key, modifiers);
    }
    // The names in the list dataset's order.
    QStringList ListedNames() {
        QStringList names;
        for (langs.First(); !langs.Eof(); langs.Next())
            names << langs.FieldByName("Name")->AsString();
        return names;
    }
    QVariant Lang() { return people.FieldByName("Lang")->Value(); }

    TNuvQuery langs;
    TNuvTable people;
    TNuvLookField* langName = nullptr;
    TDataSource source;
    TForm form;
    TNuvDBLookupCombo* combo = nullptr;
    TEdit* next = nullptr;
};

} // namespace nuv::test
