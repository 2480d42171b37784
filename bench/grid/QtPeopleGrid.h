#pragma once

#include "bench/grid/PeopleGrid.h"

#include <QString>
#include <memory>

class QSqlRelationalTableModel;
class QTableView;

namespace bench {

// The anchor, what a Qt user would write: a QSqlRelationalTableModel on
// people showing lang, prof and country as the names of their tables (left
// joins, so a row without a match stays), in a QTableView. The model reads
// rows in chunks as the view needs them and keeps every row it has read.
class QtPeopleGrid : public PeopleGrid {
public:
    // A connection of its own to the file of GridDatabase::Get().
    QtPeopleGrid();
    ~QtPeopleGrid() override;

    QWidget* Window() const override;
    void Open() override;
    // Reads every remaining row first: the view knows no row it has not read.
    void GoToLastRow() override;
    void PageDown() override;
    long long CurrentRow() const override;
    bool AtLastRow() const override;

    static std::unique_ptr<PeopleGrid> Make() { return std::make_unique<QtPeopleGrid>(); }

private:
    QString connection_;
    std::unique_ptr<QSqlRelationalTableModel> model_;
    std::unique_ptr<QTableView> view_;
};

} // namespace bench
