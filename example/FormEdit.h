#pragma once

#include "platform/ui/Form.h"

namespace nuv {
class TButton;
class TDBGrid;
class TDBNavigator;
class TDataSet;
class TDataSource;
class TFieldReturn;
} // namespace nuv

namespace nuv::example {

// The edit form of a lookup table: a navigator and a grid on the table the
// caller hands it, and "Return value", which sends the current row's key
// back through FieldReturn and closes the form. Closing it any other way
// sends nothing. It frees itself when it closes.
class TFormEdit : public TForm {
    Q_OBJECT
public:
    explicit TFormEdit(TComponentCore* owner);

    TDBNavigator* DBNavigator1;
    TDBGrid* DBGrid1;
    TButton* Button1;
    TDataSource* DataSource1;
    // Set by the caller before the form is shown; not owned.
    TFieldReturn* FieldReturn = nullptr;

    // Brings the row of FieldReturn's key into the middle of the grid.
    void FormActivate(QObject* sender);
    void Button1Click(QObject* sender);
    void FormClose(QObject* sender, TCloseAction& action);

    // Shows a new edit form on table modally for fieldReturn; the form is
    // gone when this returns. Whether a value came back is told by
    // ValueReturned and fieldReturn.
    static void Execute(TDataSet* table, TFieldReturn* fieldReturn);
};

} // namespace nuv::example
