#pragma once

namespace nuv {

class TFiler;
class TNuvLookupCol;
class TReader;
class TWriter;

// The grid's custom property "LookupsData": its lookup definitions in the
// stream's collection form (one list per item of the published properties
// that differ from their defaults, ListFieldIndex always, ListSource as a
// component reference), written only when there is a definition.
void DefineLookupsData(TFiler& filer, TNuvLookupCol& lookups);

void WriteLookupsData(TWriter& writer, TNuvLookupCol& lookups);
// Reads the items aside and only then replaces the definitions, so a
// damaged stream raises EReadError and leaves them as they were. List
// sources are references: they are set when the reader resolves them.
void ReadLookupsData(TReader& reader, TNuvLookupCol& lookups);

} // namespace nuv
