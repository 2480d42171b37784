#pragma once

#include "library/data/NuvTable.h"
#include "library/grid/NuvGrid.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace nuv::test {

// The library's people (Id a technical field with Tag 8, Photo a blob) in
// a loaded TNuvDbGrid with default columns on a shown, active form, the
// grid focused, on each engine driver. Errors that reach the application
// object are collected.
class GridMenuFixture : public LibraryEngineFixture {
protected:
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        people = new TNuvTable(&form);
        people->SetDatabaseName(AliasName);
        people->SetTableName("People");
        people->SetIndexFieldNames("Id");
        AddFieldsFromDefs(*people);
        people->FieldByName("Id")->SetTag(8);
        people->Open();
        source.SetDataSet(people);
        grid = new TNuvDbGrid(&form, &form);
        grid->SetBounds(0, 0, 460, 200);
        grid->SetDataSource(&source);
        grid->Loaded();
        form.resize(480, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        grid->SetFocus();
        form.SetActiveControl(grid);
        QCoreApplication::processEvents();
        Application()->SetOnException(
            [this](QObject*, const std::exception& error) { errors << error.what(); });
    }
    void TearDown() override {
        Application()->SetOnException({});
        if (QMenu* shown = DBGridPopupMenu()->ShownMenu()) shown->close();
        delete people;
        people = nullptr;
        LibraryEngineFixture::TearDown();
    }

    // Shift+F10 on the focused control, as a person opens the menu.
    QStringList OpenMenu() {
        focusBefore = QApplication::focusWidget();
        QTest::keyClick(focusBefore ? focusBefore.data() : static_cast<QWidget*>(grid), Qt::Key_F10,
                        Qt::ShiftModifier);
        return ShownLines();
    }
    // A right click's context menu event on widget.
    QStringList RightClick(QWidget* widget) {
        focusBefore = QApplication::focusWidget();
        const QPoint at(2, 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return ShownLines();
    }
    // The grid menu's own items as shown, "(Caption)" when disabled.
    static QStringList ShownLines() {
        QMenu* menu = DBGridPopupMenu()->ShownMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu shown";
            return {};
        }
        QStringList lines;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) break;
            lines << (action->isEnabled() ? action->text() : "(" + action->text() + ")");
        }
        return lines;
    }
    // Clicks the shown menu's item with the mouse and lets the menu close.
    void Choose(const QString& caption) {
        QMenu* menu = DBGridPopupMenu()->ShownMenu();
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption) action = a;
        ASSERT_NE(action, nullptr) << caption.toStdString();
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
        Refocus();
    }
    // The offscreen platform gives the focus back to nobody after a popup.
    void Refocus() {
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&form);
        if (focusBefore && focusBefore->isVisible()) focusBefore->setFocus();
        QCoreApplication::processEvents();
    }
    // The one-record form standing in for the grid, or nullptr.
    TNuvRecordScrollBox* RecordForm() {
        const QList<TNuvRecordScrollBox*> forms =
            form.findChildren<TNuvRecordScrollBox*>(Qt::FindDirectChildrenOnly);
        return forms.isEmpty() ? nullptr : forms.first();
    }
    // In lower case, as PostgreSQL names them.
    QStringList ColumnFields() {
        QStringList names;
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            names << grid->Columns()->Items(i)->FieldName().toLower();
        return names;
    }
    void GoTo(int id) { ASSERT_TRUE(people->Locate("Id", id)); }

    TForm form;
    TDataSource source;
    TNuvTable* people = nullptr;
    TNuvDbGrid* grid = nullptr;
    QStringList errors;
    QPointer<QWidget> focusBefore;
};

} // namespace nuv::test
