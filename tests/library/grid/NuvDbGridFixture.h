/*
 * Builds a shown, active form holding a TNuvDbGrid over the people dataset, plus helpers that
 * capture what the grid paints and find cells by field name. SetUp opens people, moves with
 * GoTo(1), and binds both data sources. It then creates, sizes and shows the grid, and activates
 * the form before focusing the grid. Paint, TextsIn and Cell together let a test ask which texts
 * land inside one cell. DefineLangLookup adds a lookup definition on lang whose list is
 * langSource.
 */
#pragma once

#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Form.h"
#include "tests/library/lookup/LookupFixture.h"

#include <QApplication>
#include <QTest>

namespace nuv::test {

// LookupFixture's people (Id, Name, Lang, LangName; open, on Carl) in a
// TNuvDbGrid on a shown, active form, the grid focused; the languages
// behind a data source of their own for lookup definitions.
class NuvDbGridForm : public LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        // After a fatal failure in the base setup the datasets may not exist, so nothing else is
        // built.
        if (HasFatalFailure()) return;
        people->Open();
        GoTo(1);
        source.SetDataSet(people.get());
        langSource.SetDataSet(langs.get());
        // The grid has form as parent but TearDown deletes it explicitly, before the datasets it
        // reads are closed.
        grid = new TNuvDbGrid(nullptr, &form);
        grid->SetName("Grid");
        grid->SetBounds(0, 0, 460, 200);
        grid->SetDataSource(&source);
        form.resize(480, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        // Pending show and activation events are handled first so the focus calls below reach a
        // visible, active window.
        QCoreApplication::processEvents();
        grid->SetFocus();
        form.SetActiveControl(grid);
    }
    void TearDown() override {
        delete grid;
        grid = nullptr;
        people->Close();
        langs->Close();
        LookupFixture::TearDown();
    }

    // What the grid draws when it paints now.
    TCanvasRecorder Paint() {
        TCanvasRecorder recorder;
        // The recorder is attached only around grab(), which paints the grid at once; detaching it
        // afterwards keeps the canvas from pointing at a local that is returned by value.
        grid->Canvas()->SetRecorder(&recorder);
        grid->grab();
        grid->Canvas()->SetRecorder(nullptr);
        return recorder;
    }
    // The text records drawn inside a cell's rectangle.
    QList<TCanvasRecord> TextsIn(const TCanvasRecorder& recorder, const QRect& cell) {
        QList<TCanvasRecord> texts;
        // A text counts for a cell when the centre of its rectangle lies inside the cell, so texts
        // clipped at an edge still count.
        for (const TCanvasRecord& r : recorder.Texts())
            if (cell.contains(r.rect.center())) texts << r;
        return texts;
    }
    // Columns() indices leave out the indicator column, so IndicatorOffset is added; if it is 1,
    // the column at index 1 is grid column 2. An unknown name fails the test and yields -1.
    int GridColOf(const QString& fieldName) {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == fieldName)
                return i + grid->IndicatorOffset();
        ADD_FAILURE() << "no column " << fieldName.toStdString();
        return -1;
    }
    QRect Cell(const QString& fieldName, int dataRow) {
        // dataRow counts data rows from 0, and TitleOffset skips the title row.
        return grid->CellRect(GridColOf(fieldName), dataRow + grid->TitleOffset());
    }
    TNuvLookupItem* DefineLangLookup(const QString& resultFields = "Id;Name") {
        // Add returns the collection's base item type, and the cast relies on Lookups creating
        // TNuvLookupItem objects.
        auto* item = static_cast<TNuvLookupItem*>(grid->Lookups()->Add());
        item->SetDataField("lang");
        item->SetListSource(&langSource);
        item->SetKeyField("Id");
        item->SetResultFields(resultFields);
        return item;
    }

    // source feeds people to the grid; langSource is only the list source of lookup definitions.
    TDataSource source;
    TDataSource langSource;
    TForm form;
    TNuvDbGrid* grid = nullptr;
};

} // namespace nuv::test
