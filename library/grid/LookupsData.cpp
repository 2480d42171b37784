/*
 * The property's reader and writer capture lookups by reference. ReadLookupsData fills a
 * collection made with the same grid and item class, then moves its items across with TakeItems.
 */
#include "library/grid/LookupsData.h"

#include "library/grid/NuvLookupCol.h"
#include "platform/core/Filer.h"

namespace nuv {

void DefineLookupsData(TFiler& filer, TNuvLookupCol& lookups) {
    filer.DefineProperty(
        "LookupsData", [&lookups](TReader* reader) { ReadLookupsData(*reader, lookups); },
        [&lookups](TWriter* writer) { WriteLookupsData(*writer, lookups); }, lookups.Count() > 0);
}

void WriteLookupsData(TWriter& writer, TNuvLookupCol& lookups) {
    writer.WriteCollection(&lookups);
}

void ReadLookupsData(TReader& reader, TNuvLookupCol& lookups) {
    TNuvLookupCol read(lookups.Grid(), lookups.ItemClass());
    reader.ReadCollection(&read);
    lookups.TakeItems(read);
}

} // namespace nuv
