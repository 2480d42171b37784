#pragma once

#include <QList>
#include <QVariantList>

namespace nuv::example {

// The rows of the example's tables, in column order (see ExampleDatabase.cpp).
QList<QVariantList> ContinentRows();
QList<QVariantList> ProfessionRows();
QList<QVariantList> CountryRows();
QList<QVariantList> LanguageRows();
QList<QVariantList> PeopleRows();

} // namespace nuv::example
