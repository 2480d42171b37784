/*
 * Builds the record-form benchmarks. Each Make function sets up, once, a shown window over a
 * one-record memory table of kRecordFields fields. It then returns a Run that repeats the measured
 * step and returns the number of editors made. The library side either lays out a
 * TNuvRecordScrollBox or switches a grid into record mode and back. The Qt anchor builds a
 * QFormLayout of labels and line edits, alone or while a QTableView is hidden. Each lambda
 * captures a shared_ptr to its window, so the window lives as long as the Run.
 */
#include "bench/record/RecordForms.h"

#include "library/grid/NuvDbGrid.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

using namespace nuv;

TFieldType TypeOf(int i) {
    static const TFieldType types[] = {ftString, ftInteger, ftDate, ftFloat};
    // Field types cycle by index: Field0 is a string, Field1 an integer, Field2 a date, Field3 a
    // float, and Field4 a string again.
    return types[i % 4];
}

// The value follows the field's type. Field5 (integer) gets 185, Field2 (date) gets 1990-01-01
// plus 202 days, which is 1990-07-22, and Field3 (float) gets 3.75.
QVariant ValueOf(int i) {
    switch (TypeOf(i)) {
    case ftString:
        return QString("Müller-Łukasz %1").arg(i);
    case ftInteger:
        return i * 37;
    case ftDate:
        return QDate(1990, 1, 1).addDays(i * 101);
    default:
        return i * 1.25;
    }
}

// The fifty fields in memory, open on their one record.
std::unique_ptr<TMemTable> MakeRecord() {
    auto table = std::make_unique<TMemTable>();
    for (int i = 0; i < kRecordFields; ++i)
        table->FieldDefs()->Add(QString("Field%1").arg(i), TypeOf(i),
                                TypeOf(i) == ftString ? 30 : 0);
    table->Open();
    // Append, set each value, then Post, which leaves exactly one record for the forms to show.
    table->Append();
    for (int i = 0; i < kRecordFields; ++i)
        table->Fields()->List()[i]->SetValue(ValueOf(i));
    table->Post();
    return table;
}

void Settle() {
    // Pending events, including layout and painting, are handled inside the measured call rather
    // than after it.
    QCoreApplication::processEvents();
}

struct NuvWindow {
    std::unique_ptr<TMemTable> table = MakeRecord();
    TDataSource source;
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    NuvWindow() {
        // Members are initialised in declaration order, so the table exists before the body
        // connects the source to it.
        source.SetDataSet(table.get());
        form->resize(800, 600);
        form->Show();
        Settle();
    }
};

struct QtWindow {
    std::unique_ptr<TMemTable> table = MakeRecord();
    QWidget window;
    QtWindow() {
        window.resize(800, 600);
        window.show();
        Settle();
    }
    // The anchor's form: a label and a line edit per field.
    QScrollArea* BuildForm() {
        auto* area = new QScrollArea(&window);
        auto* content = new QWidget;
        auto* layout = new QFormLayout(content);
        for (TField* field : table->Fields()->List()) {
            auto* edit = new QLineEdit(field->DisplayText());
            layout->addRow(field->DisplayName(), edit);
        }
        area->setWidget(content);
        area->setGeometry(0, 0, 800, 600);
        area->show();
        return area;
    }
};

} // namespace

Run MakeNuvRecordForm() {
    auto window = std::make_shared<NuvWindow>();
    auto* box = new TNuvRecordScrollBox(window->form.get(), window->form.get());
    box->SetAlign(alClient);
    box->SetDataSource(&window->source);
    Settle();
    return [window, box](int) -> long long {
        // The entries are laid out again on every run. EntryCount is returned as the number of
        // editors.
        box->Relayout(true);
        Settle();
        return box->EntryCount();
    };
}

Run MakeNuvGridSwitch() {
    auto window = std::make_shared<NuvWindow>();
    auto* grid = new TNuvDbGrid(window->form.get(), window->form.get());
    grid->SetAlign(alClient);
    grid->SetDataSource(&window->source);
    Settle();
    return [window, grid](int) -> long long {
        // A new box is made for each run and freed at its end, so every run switches from grid
        // mode afresh.
        auto* box = new TNuvRecordScrollBox(window->form.get());
        box->AssignGrid(grid);
        // The first toggle turns to record mode, where the editors are counted. The second toggle
        // returns to the grid, which must be visible again or the run throws.
        box->ToggleGridMode();
        Settle();
        const long long editors = box->EntryCount();
        box->ToggleGridMode();
        box->Free();
        Settle();
        if (!grid->isVisible()) throw std::runtime_error("the grid did not come back");
        return editors;
    };
}

Run MakeQtRecordForm() {
    auto window = std::make_shared<QtWindow>();
    return [window](int) -> long long {
        QScrollArea* area = window->BuildForm();
        Settle();
        const long long editors = area->widget()->findChildren<QLineEdit*>().size();
        // Deleting the area removes the whole form, so the next run builds it again from nothing.
        delete area;
        return editors;
    };
}

Run MakeQtGridSwitch() {
    auto window = std::make_shared<QtWindow>();
    // One row with a column per field, holding each field's display text, like the grid's single
    // record.
    auto* model = new QStandardItemModel(1, kRecordFields, &window->window);
    for (int i = 0; i < kRecordFields; ++i)
        model->setItem(0, i, new QStandardItem(window->table->Fields()->List()[i]->DisplayText()));
    auto* view = new QTableView(&window->window);
    view->setModel(model);
    view->setGeometry(0, 0, 800, 600);
    view->show();
    Settle();
    return [window, view](int) -> long long {
        // The view is hidden while the form is shown and shown again afterwards, matching the
        // library's switch from grid to record and back.
        view->hide();
        QScrollArea* area = window->BuildForm();
        Settle();
        const long long editors = area->widget()->findChildren<QLineEdit*>().size();
        delete area;
        view->show();
        Settle();
        return editors;
    };
}

} // namespace bench
