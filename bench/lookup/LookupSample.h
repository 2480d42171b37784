#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace bench {

// The rows of the lookup benchmarks, each a function of its id (ids start at
// 1), so the in-memory tables, the SQLite file and the anchors hold the same
// values without sharing a list:
//   people       id, name, city, lang, prof (Null for one in twenty), country,
//                born, salary; People() rows
//   languages    id, name in its own script; Languages() rows
//   professions  id, name; Professions() rows
//   countries    id, name; Countries() rows
int People();
int Languages();
int Professions();
int Countries();

QString LanguageName(int id);
QString ProfessionName(int id);
QString CountryName(int id);

struct Person {
    int id = 0;
    QString name;
    QString city;
    int lang = 0;
    int prof = 0; // 0: none
    int country = 0;
    QDate born;
    double salary = 0;
};
Person PersonOf(int id);
// The person's values in column order, Null for no profession.
QVariantList ValuesOf(const Person& person);

} // namespace bench
