#pragma once

#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"

#include <QLineEdit>

namespace nuv::test {

// A focusable control bound to a data source by its published
// "DataSource", as the library finds data-aware controls.
class SourceControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
    explicit SourceControl(QWidget* parent, TComponentCore* owner = nullptr)
        : TControl(owner, parent) {
        SetInnerWidget(new QLineEdit);
    }
    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* s) { source_ = s; }

private:
    TDataSource* source_ = nullptr;
};

// A control with a list source as well, as lookup controls have.
class ListSourceControl : public SourceControl {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* ListSource READ ListSource WRITE SetListSource)
public:
    using SourceControl::SourceControl;
    TDataSource* ListSource() const { return list_; }
    void SetListSource(TDataSource* s) { list_ = s; }

private:
    TDataSource* list_ = nullptr;
};

} // namespace nuv::test
