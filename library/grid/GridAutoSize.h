#pragma once

namespace nuv {

class TDataSet;
class TDBGrid;

// Sizes fields from their data: the longest display text among the first
// sampleCount records (at most 255 characters; blob and lookup fields left
// out) gives each field with any text the DisplayWidth L div 20 + L + 1,
// and, when grid has dgColumnResize, its first column the width of that
// many "0"s in the column's font plus 4. Works on grid's dataset, or on
// dataSet when grid is nullptr. A record being edited is posted first (or
// cancelled when unchanged; a refused post raises with the record kept in
// edit state); a closed dataset is opened for the duration. The position
// goes back to the current record.
void AutoSizeFields(TDBGrid* grid, TDataSet* dataSet = nullptr, int sampleCount = 300);

} // namespace nuv
