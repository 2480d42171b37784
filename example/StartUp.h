#pragma once

#include <QStringList>

namespace nuv::example {

// The program up to its event loop, in start-up order: the application
// object and its title, the alias, the introduction form (the main form),
// the data module, the demonstration form and the library's automation;
// then a message when the database cannot be opened. An error of these
// steps propagates; the library and the example's unit are initialised
// before. Arguments may point the alias at a PostgreSQL server
// (RegisterAlias).
void StartExample(const QStringList& arguments = {});

} // namespace nuv::example
