#pragma once

namespace nuv {
class TDataSet;
}

namespace bench {

// Persistent fields for every column of a closed dataset, as a designer adds
// them, so lookup fields can join them.
void AddColumnFields(nuv::TDataSet& dataSet);

} // namespace bench
