#pragma once

#include <QString>
#include <QtGlobal>

namespace bench {

// Values shaped like those of real tables, each a function of a seed (say a
// row number), so a benchmark can name an existing value without keeping a
// list of them. About half of them are plain ASCII; the rest carry umlauts
// and accents, Cyrillic, or Chinese, Japanese and Korean characters, as the
// tables of a European business with customers abroad do.

// Spreads the bits of x, so neighbouring seeds give unrelated values.
quint64 Mix(quint64 x);

// "Surname Given", or "SurnameGiven" in Chinese, Japanese and Korean.
QString PersonName(quint64 seed);
QString CityName(quint64 seed);
// A street and house number in the fashion of the city's country.
QString StreetAddress(quint64 seed);
// Words in one script, between minLength and maxLength characters.
QString FreeText(quint64 seed, int minLength, int maxLength);
// The first length characters of text (all of it when shorter).
QString FirstCharacters(const QString& text, int length);
// text with the case of its ASCII letters swapped: found by a search that
// ignores case, where the engine folds ASCII letters only.
QString SwapAsciiCase(const QString& text);

} // namespace bench
