#pragma once

#include "bench/grid/PeopleGrid.h"

#include <memory>

namespace nuv {
class TDataSource;
class TForm;
class TNuvDbGrid;
class TNuvTable;
} // namespace nuv

namespace bench {

// Our side: a TNuvDbGrid filling a form, on a TNuvTable of people whose
// lang, prof and country are TNuvLookField columns showing the names of
// their tables (languages and countries cached, professions looked up by
// key as rows are shown).
class NuvPeopleGrid : public PeopleGrid {
public:
    NuvPeopleGrid();
    ~NuvPeopleGrid() override;

    QWidget* Window() const override;
    void Open() override;
    // Ctrl+End, as the user presses it.
    void GoToLastRow() override;
    void PageDown() override;
    long long CurrentRow() const override;
    bool AtLastRow() const override;

    static std::unique_ptr<PeopleGrid> Make() { return std::make_unique<NuvPeopleGrid>(); }

private:
    std::unique_ptr<nuv::TForm> form_;
    std::unique_ptr<nuv::TNuvTable> people_, lang_, prof_, country_;
    std::unique_ptr<nuv::TDataSource> source_;
    nuv::TNuvDbGrid* grid_ = nullptr;
};

} // namespace bench
