#pragma once

namespace nuv {

class TForm;

// Opens or refreshes the datasets behind a form's data-aware controls (the
// screen's active form when form is nullptr): list sources and lookup
// datasets first, then the datasets they serve. A closed dataset is opened
// unless its Tag's tens digit is 8; an open one is refreshed when its tens
// digit is 9 and it is not being edited, or always with force, except a
// detail whose master query, or a query whose parameter source (of any
// class), is in the list with tens digit 9 (any, with force): its refresh
// carries the dataset. An error of one dataset is dropped and the next one
// is handled.
void RefreshDataOnForm(TForm* form, bool force);

} // namespace nuv
