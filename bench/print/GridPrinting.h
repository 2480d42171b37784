#pragma once

#include <QString>
#include <memory>

namespace nuv {
class TDataSource;
class TForm;
class TModalService;
class TNuvDbGrid;
class TNuvTable;
} // namespace nuv

namespace bench {

// The library's side: the people in a TNuvDbGrid (four columns) on an
// offscreen form, printed with PrintGridTable through the shared engine; the
// setup dialog is confirmed in code as it stands.
class GridPrinting {
public:
    GridPrinting();
    ~GridPrinting();

    // The table in file mode, one page without breaks, into fileName; the
    // records printed (lines of the file less the title, titles and rule).
    long long ToFile(const QString& fileName);
    // The table in graphics mode into a PDF file; the records of the table.
    long long ToPdf(const QString& fileName);

private:
    std::unique_ptr<nuv::TForm> form_;
    std::unique_ptr<nuv::TNuvTable> people_;
    std::unique_ptr<nuv::TDataSource> source_;
    nuv::TNuvDbGrid* grid_;
    std::unique_ptr<nuv::TModalService> previousModal_;
};

} // namespace bench
