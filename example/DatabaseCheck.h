#pragma once

namespace nuv::example {

// Says, in a message, which database the example could not open: the
// alias, its folder and the engine's reason, and how to make it. Without
// its database every control of the example stays disabled, which tells a
// user nothing. Silent when the database opens.
void ReportUnreachableDatabase();

} // namespace nuv::example
