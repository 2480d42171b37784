#pragma once

#include <QString>
#include <QStringView>

namespace nuv {

// Orders texts by Unicode code point, the order of their UTF-8 bytes, which
// is how SQLite and PostgreSQL's "C" collation order them. Comparing UTF-16
// code units instead would put U+E000 to U+FFFF above every character beyond
// U+FFFF. Without case, each character is folded first (Qt's simple case
// folding, as QString compares without case). Returns -1, 0 or 1.
int CompareTextByCodePoint(QStringView a, QStringView b,
                           Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

// The highest character a text can hold, U+10FFFF (a surrogate pair). A text
// that begins with T lies between T and T + HighestTextCharacter() unless it
// goes on with this very character, so the filter
//   Name >= 'T' and Name <= 'T<HighestTextCharacter()>'
// selects the texts that begin with T, in the dataset and in the engines.
QString HighestTextCharacter();

} // namespace nuv
