// Editing in the data grid: the editor shows the selected field's text and
// writes it back through the data link.
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/StringField.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/InplaceEdit.h"

namespace nuv {

namespace {

// Fields whose value is no text to type, unless OnSetText takes one.
bool TakesText(TField* field) {
    switch (field->DataType()) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
        return bool(field->OnSetText());
    default:
        return true;
    }
}

} // namespace

TField* TDBGrid::ColumnField(int col) const {
    const int index = col - IndicatorOffset();
    if (!ActiveDataSet() || index < 0 || index >= columns_->Count()) return nullptr;
    return columns_->Items(index)->Field();
}

bool TDBGrid::CanEditShow() {
    return layoutLock_ == 0 && !IsDesigning() && ActiveDataSet() && columns_->Count() > 0 &&
           TCustomGrid::CanEditShow();
}

bool TDBGrid::CanEditAcceptKey(QChar key) {
    TField* field = SelectedField();
    return field && field->IsValidChar(key);
}

bool TDBGrid::CanEditModify() {
    if (readOnly_ || !ActiveDataSet() || link_->ReadOnly()) return false;
    const int index = SelectedIndex();
    if (index < 0 || index >= columns_->Count()) return false;
    TColumn* column = columns_->Items(index);
    TField* field = column->Field();
    if (column->ReadOnly() || !field || !field->CanModify() || !TakesText(field)) return false;
    link_->Edit();
    if (!link_->Editing()) return false;
    link_->SetModified();
    return true;
}

QString TDBGrid::GetEditText(int col, int) {
    TField* field = ColumnField(col);
    return field ? field->Text() : QString();
}

QString TDBGrid::GetEditMask(int col, int) {
    TField* field = ColumnField(col);
    return field ? field->EditMask() : QString();
}

int TDBGrid::GetEditLimit() {
    auto* field = qobject_cast<TStringField*>(SelectedField());
    return field ? field->Size() : 0;
}

void TDBGrid::SetEditText(int col, int, const QString& text) {
    editText_ = text;
    editCol_ = col;
    link_->SetModified();
    // Leaving the cell or closing the editor writes the text at once; a
    // write the dataset asks for (UpdateData) does it itself.
    if (writingData_) return;
    try {
        WriteEditText();
    } catch (...) {
        // The editor keeps the text as still to be written.
        if (TInplaceEdit* editor = InplaceEditor()) editor->SetModified(true);
        throw;
    }
}

void TDBGrid::WriteEditText() {
    if (!link_->Modified()) return;
    TField* field = ColumnField(editCol_);
    if (!field) {
        link_->ClearModified();
        editCol_ = -1;
        return;
    }
    writingData_ = true;
    try {
        field->SetText(editText_);
    } catch (...) {
        writingData_ = false;
        throw;
    }
    writingData_ = false;
    link_->ClearModified();
    // Written, the text is no longer pending: marking the record changed
    // later must not write it again.
    editCol_ = -1;
}

void TDBGrid::UpdateData() {
    if (writingData_) return;
    if (EditorMode()) {
        // The editor's text as it is now, without writing it from there.
        writingData_ = true;
        try {
            UpdateText();
        } catch (...) {
            writingData_ = false;
            throw;
        }
        writingData_ = false;
    }
    WriteEditText();
}

void TDBGrid::FocusLeft() {
    TDataSet* dataSet = ActiveDataSet();
    if (!options_.testFlag(dgCancelOnExit) || !dataSet) return;
    if (dataSet->State() == dsInsert && !dataSet->Modified() && !link_->Modified())
        dataSet->Cancel();
}

} // namespace nuv
