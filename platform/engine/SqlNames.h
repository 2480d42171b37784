#pragma once

#include <QString>

namespace nuv {

// Table names written like files of the desktop format: "People.db",
// "Country.DB" name the table "People", "Country".
// The name without a ".db" extension (any case); other names unchanged.
QString TableNameOf(const QString& name);

// Rewrites every unquoted identifier of the form name.db (any case) in an
// SQL text to name, leaving string literals, quoted identifiers and comments
// untouched ("select * from Cont.db where Name = 'x.db'" becomes
// "select * from Cont where Name = 'x.db'").
QString RewriteTableNames(const QString& sql);

// The SQL text with string literals, quoted identifiers ("x", [x], `x`) and
// comments blanked out, character for character, so that positions match the
// original. An unterminated literal or comment blanks the rest of the text.
QString SqlCodeMask(const QString& sql);

} // namespace nuv
