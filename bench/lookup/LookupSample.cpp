/*
 * Derives every lookup sample row from its id alone. A mixed hash of the id chooses a person's
 * language, profession, country, birth date and salary. Language and country names come from fixed
 * lists; profession names are built from a hash-chosen job, field and grade. People and
 * professions are counted through Scaled, while languages and countries keep their list lengths.
 * Since nothing is stored, the SQLite generator and the memory tables call these functions and get
 * the same rows.
 */
#include "bench/lookup/LookupSample.h"

#include "bench/support/Program.h"
#include "bench/support/SampleText.h"

#include <iterator>

namespace bench {

namespace {

const char* const kLanguages[] = {
    "English",   "Deutsch", "Français", "Español", "Italiano",   "Nederlands",
    "Polski",    "Čeština", "Magyar",   "Svenska", "Dansk",      "Suomi",
    "Português", "Türkçe",  "Ελληνικά", "Русский", "Українська", "Български",
    "Српски",    "中文",    "日本語",   "한국어",  "Tiếng Việt", "Română",
};

const char* const kCountries[] = {
    "Deutschland", "Österreich", "Schweiz",        "France",  "España",       "Italia",
    "Nederland",   "België",     "Polska",         "Česko",   "Magyarország", "Sverige",
    "Danmark",     "Suomi",      "Portugal",       "Türkiye", "Ελλάδα",       "Россия",
    "Україна",     "България",   "Србија",         "中国",    "日本",         "대한민국",
    "Việt Nam",    "România",    "United Kingdom", "Ireland", "Norge",        "Slovensko",
};

// Job titles and specialities in four scripts; a profession is one of each
// in the same script, with a grade.
const char* const kJobs[][10] = {
    {"Engineer", "Accountant", "Nurse", "Teacher", "Technician", "Consultant", "Analyst",
     "Designer", "Mechanic", "Clerk"},
    {"Ingenieur", "Buchhalterin", "Krankenpfleger", "Lehrerin", "Techniker", "Beraterin", "Gärtner",
     "Bäckermeister", "Zahnärztin", "Kaufmann"},
    {"инженер", "бухгалтер", "медсестра", "учитель", "техник", "консультант", "аналитик",
     "дизайнер", "механик", "юрист"},
    {"技術者", "会計士", "看護師", "教師", "技師", "顧問", "分析員", "設計者", "整備士", "事務員"},
};
const char* const kFields[][10] = {
    {"automotive", "banking", "logistics", "health care", "software", "retail", "energy",
     "insurance", "construction", "food"},
    {"Fahrzeugbau", "Bankwesen", "Logistik", "Gesundheitswesen", "Softwareentwicklung",
     "Einzelhandel", "Energietechnik", "Versicherungen", "Hochbau", "Lebensmittel"},
    {"автомобилей", "банков", "логистики", "здравоохранения", "программ", "торговли", "энергетики",
     "страхования", "строительства", "продуктов"},
    {"自動車", "銀行", "物流", "医療", "ソフトウェア", "小売", "電力", "保険", "建設", "食品"},
};

// N is deduced from the array, so h % N stays within whichever list is passed.
template <typename T, size_t N> QString Pick(const T (&items)[N], quint64 h) {
    return QString::fromUtf8(items[h % N]);
}

} // namespace

int People() {
    return Scaled(1'000'000, 100'000);
}

int Languages() {
    return int(std::size(kLanguages));
}

int Professions() {
    return Scaled(100'000, 10'000);
}

int Countries() {
    return int(std::size(kCountries));
}

QString LanguageName(int id) {
    // There are 24 languages, so ids 1 to 24 map one to one. A larger id wraps: id 25 gives (24) %
    // 24 = 0, the first entry.
    return QString::fromUtf8(kLanguages[(id - 1) % Languages()]);
}

QString CountryName(int id) {
    return QString::fromUtf8(kCountries[(id - 1) % Countries()]);
}

QString ProfessionName(int id) {
    // One hash serves all the parts. The script is h % 4, the job comes from the bits above 8, the
    // field from the bits above 16, and the grade, from 1 to 9, from the bits above 24.
    const quint64 h = Mix(quint64(id) ^ 0x70726F66);
    const size_t script = h % std::size(kJobs);
    const QString job = Pick(kJobs[script], h >> 8);
    const QString field = Pick(kFields[script], h >> 16);
    const QString grade = QString::number(1 + (h >> 24) % 9);
    // The fourth script joins field, job and grade with no spaces, for example 銀行会計士3. The others
    // read job, field, grade with spaces, for example "Engineer banking 3".
    return script == 3 ? field + job + grade : job + ' ' + field + ' ' + grade;
}

Person PersonOf(int id) {
    // Two 64-bit hashes are used, h and g = Mix(h). Each column reads its own bit range or its own
    // modulus of one of them.
    const quint64 h = Mix(quint64(id) + 0x6C6F6F6B);
    Person p;
    p.id = id;
    p.name = PersonName(quint64(id));
    p.city = CityName(quint64(id));
    const quint64 g = Mix(h);
    p.lang = 1 + int(h % quint64(Languages()));
    // When (h >> 32) % 20 is 0 the person has no profession, roughly one in twenty. Otherwise prof
    // runs from 1 to Professions().
    p.prof = (h >> 32) % 20 == 0 ? 0 : 1 + int(g % quint64(Professions()));
    p.country = 1 + int((g >> 32) % quint64(Countries()));
    // The day offset runs from 0 to 19,999, so birth dates fall between 1950-01-01 and about 54
    // years later.
    p.born = QDate(1950, 1, 1).addDays(qint64((h >> 8) % 20'000));
    // The salary is a cent amount: (g >> 8) % 800000 runs from 0 to 799,999, giving 1000.00 to
    // 8999.99.
    p.salary = 1000.0 + double((g >> 8) % 800'000) / 100.0;
    return p;
}

QVariantList ValuesOf(const Person& p) {
    // An invalid QVariant stands for Null, matching the Null the SQLite file stores for no
    // profession.
    return {p.id,      p.name, p.city,  p.lang, p.prof ? QVariant(p.prof) : QVariant(),
            p.country, p.born, p.salary};
}

} // namespace bench
