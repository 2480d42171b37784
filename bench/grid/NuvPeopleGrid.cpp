/*
 * Builds our side of the grid benchmark: a people TNuvTable with three lookup fields, three opened
 * code tables, and a TNuvDbGrid on a shown form, joined through a data source. The constructor
 * leaves people closed, so rows appear only after Open. After that, each step drives the grid with
 * key presses or reads its record position.
 */
#include "bench/grid/NuvPeopleGrid.h"

#include "bench/grid/GridDatabase.h"
#include "bench/support/ColumnFields.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvDbGrid.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Form.h"

#include <QApplication>

using namespace nuv;

namespace bench {

namespace {

std::unique_ptr<TNuvTable> Table(const QString& name) {
    auto table = std::make_unique<TNuvTable>();
    table->SetDatabaseName(GridDatabase::kDatabaseName);
    table->SetTableName(name);
    return table;
}

void AddNameLookup(TDataSet& people, const QString& name, const QString& key, TDataSet& lookup,
                   bool cache) {
    // The field is created with people as its parent. It shows the lookup table's name for the row
    // whose id equals the people key column.
    auto* f = new TNuvLookField(&people);
    f->SetFieldName(name);
    f->SetFieldKind(fkLookup);
    f->SetSize(40);
    f->SetKeyFields(key);
    f->SetLookupDataSet(&lookup);
    f->SetLookupKeyFields("id");
    f->SetLookupResultField("name");
    f->SetLookupCache(cache);
    f->SetDataSet(&people);
}

} // namespace

NuvPeopleGrid::NuvPeopleGrid()
    : form_(std::make_unique<TForm>()), people_(Table("people")), lang_(Table("lang")),
      prof_(Table("prof")), country_(Table("country")), source_(std::make_unique<TDataSource>()) {
    AddColumnFields(*people_);
    // The code tables are opened here, once; Open reopens only people.
    for (TNuvTable* lookup : {lang_.get(), prof_.get(), country_.get()}) {
        AddColumnFields(*lookup);
        lookup->Open();
    }
    AddNameLookup(*people_, "LangName", "lang", *lang_, true);
    AddNameLookup(*people_, "ProfName", "prof", *prof_, false);
    AddNameLookup(*people_, "CountryName", "country", *country_, true);
    source_->SetDataSet(people_.get());
    form_->resize(kWindowWidth, kWindowHeight);
    // The grid is a child of the form, which was just sized to kWindowWidth by kWindowHeight.
    grid_ = new TNuvDbGrid(nullptr, form_.get());
    grid_->SetAlign(alClient);
    grid_->SetTitleRows(2);
    grid_->SetDataSource(source_.get());
    form_->Show();
    CountFramesOf(grid_);
    grid_->SetFocus();
    // Lets the first show, layout and paint finish before any step runs.
    QCoreApplication::processEvents();
}

NuvPeopleGrid::~NuvPeopleGrid() {
    // The grid is deleted before the members, because source_ is destroyed ahead of form_ and the
    // grid reads that source.
    delete grid_;
    people_->Close();
}

QWidget* NuvPeopleGrid::Window() const {
    return form_.get();
}

void NuvPeopleGrid::Open() {
    people_->Close();
    people_->Open();
    QCoreApplication::processEvents();
}

void NuvPeopleGrid::GoToLastRow() {
    Press(grid_, Qt::Key_End, Qt::ControlModifier);
}

void NuvPeopleGrid::PageDown() {
    Press(grid_, Qt::Key_PageDown);
}

long long NuvPeopleGrid::CurrentRow() const {
    return grid_->RecordPosition().RecNo();
}

bool NuvPeopleGrid::AtLastRow() const {
    return people_->Eof();
}

} // namespace bench
