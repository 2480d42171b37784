/*
 * Supplies the example's seed data as lists of values, one list per record, in the column order
 * that ExampleDatabase passes to Fill. The lists refer to each other by id. Professions point to
 * their parent profession, countries to continents, and people to languages, professions,
 * continents and countries.
 */
#include "example/seed/ExampleRows.h"

namespace nuv::example {

namespace {
// A default QVariant reports isNull, so Fill skips it and the field is stored as null.
const QVariant kNull;
}

// Id, Name
QList<QVariantList> ContinentRows() {
    // Ids 1 to 6; the Continent column of countries and people refers to these.
    return {{1, "Europe"},        {2, "Asia"},          {3, "Africa"},
            {4, "North America"}, {5, "South America"}, {6, "Australia"}};
}

// Id, Name, IdUp (null at the roots), AmountDown (the number of children);
// three levels under Engineering and Medicine.
QList<QVariantList> ProfessionRows() {
    // AmountDown equals the number of rows whose IdUp is that row's Id. For example, Engineering
    // (1) has 2, 3 and 4, which gives 3, and Software engineer (2) has 17 and 18, which gives 2.
    // Rows are not grouped by parent, since 17 and 18 come after 16.
    return {{1, "Engineering", kNull, 3},
            {2, "Software engineer", 1, 2},
            {3, "Civil engineer", 1, 0},
            {4, "Electrical engineer", 1, 0},
            {5, "Medicine", kNull, 2},
            {6, "Doctor", 5, 2},
            {7, "Nurse", 5, 0},
            {8, "Education", kNull, 2},
            {9, "Teacher", 8, 0},
            {10, "Lecturer", 8, 0},
            {11, "Arts", kNull, 3},
            {12, "Musician", 11, 0},
            {13, "Painter", 11, 0},
            {14, "Writer", 11, 0},
            {15, "Trade", kNull, 1},
            {16, "Shop assistant", 15, 0},
            {17, "Database developer", 2, 0},
            {18, "Game developer", 2, 0},
            {19, "Surgeon", 6, 0},
            {20, "Paediatrician", 6, 0}};
}

// Id, Name, Continent, Description, Info
QList<QVariantList> CountryRows() {
    // Each row has five values; CreateExampleTables appends the picture as the sixth. The
    // Continent values run from 1 to 6, matching ContinentRows.
    return {{1, "Germany", 1, "Federal republic", "Capital: Berlin"},
            {2, "France", 1, "Republic", "Capital: Paris"},
            {3, "Greece", 1, "Republic", "Capital: Athens"},
            {4, "Russia", 1, "Federation", "Capital: Moscow"},
            {5, "Spain", 1, "Kingdom", "Capital: Madrid"},
            {6, "Japan", 2, "Constitutional monarchy", "Capital: Tokyo"},
            {7, "India", 2, "Republic", "Capital: New Delhi"},
            {8, "China", 2, "Republic", "Capital: Beijing"},
            {9, "Egypt", 3, "Republic", "Capital: Cairo"},
            {10, "Kenya", 3, "Republic", "Capital: Nairobi"},
            {11, "Canada", 4, "Federation", "Capital: Ottawa"},
            {12, "Mexico", 4, "Federal republic", "Capital: Mexico City"},
            {13, "United States", 4, "Federal republic", "Capital: Washington"},
            {14, "Brazil", 5, "Federal republic", "Capital: Brasilia"},
            {15, "Argentina", 5, "Federal republic", "Capital: Buenos Aires"},
            {16, "Australia", 6, "Federation", "Capital: Canberra"}};
}

// Id, Name, Font, FontSize, Layout
QList<QVariantList> LanguageRows() {
    // The Id is what the people rows put in their Lang column (1 to 7); Layout is at most two
    // characters here, within its 8-character column.
    return {{1, "English", "DejaVu Sans", 9, "en"},    {2, "German", "DejaVu Serif", 9, "de"},
            {3, "French", "DejaVu Serif", 10, "fr"},   {4, "Russian", "DejaVu Sans", 10, "ru"},
            {5, "Greek", "DejaVu Sans Mono", 9, "el"}, {6, "Spanish", "DejaVu Serif", 9, "es"},
            {7, "Japanese", "DejaVu Sans", 11, "ja"}};
}

// Name, Sex (1 male, 2 female), Lang, Pasport, Prof, Continent, Country, Info
QList<QVariantList> PeopleRows() {
    // The rows have no id, because the table assigns it. Lang refers to languages, and Prof to
    // profession ids between 2 and 19. Each row's Continent equals the Continent of the country it
    // names: a Country of 16 goes with a Continent of 6. The last row's Info is null.
    return {
        {"Anna Schmidt", 2, 2, "C01X00T47", 2, 1, 1,
         "Writes the payroll software of a bakery chain."},
        {"Boris Volkov", 1, 4, "45 12 345678", 6, 1, 4, "Family doctor in a small town."},
        {"Camille Durand", 2, 3, "12AB34567", 13, 1, 2, "Paints harbours and boats."},
        {"Dimitris Papadopoulos", 1, 5, "AE1234567", 9, 1, 3, "Teaches mathematics."},
        {"Elena Garcia", 2, 6, "XDC123456", 12, 1, 5, "Plays the violin in an orchestra."},
        {"Frank Miller", 1, 1, "548123987", 3, 4, 13, "Builds bridges."},
        {"Hana Sato", 2, 7, "TK1234567", 14, 2, 6, "Writes short stories."},
        {"Igor Petrov", 1, 4, "46 01 112233", 4, 1, 4, "Repairs power lines."},
        {"Julia Costa", 2, 6, "FP123456", 7, 5, 14, "Night nurse in a children's hospital."},
        {"Karl Weber", 1, 2, "C22Y81K05", 10, 1, 1, "Lectures on medieval history."},
        {"Laura Martin", 2, 1, "AB1234567", 16, 4, 11, "Runs a bookshop."},
        {"Mohamed Hassan", 1, 1, "A12345678", 19, 3, 9, "Operates on hearts."},
        {"Nadia Kamau", 2, 1, "AK0012345", 9, 3, 10, "Teaches at a village school."},
        {"Olga Ivanova", 2, 4, "45 09 998877", 2, 1, 4, "Tests mobile applications."},
        {"Pablo Fernandez", 1, 6, "AAB123456", 12, 5, 15, "Plays the bandoneon."},
        {"Priya Sharma", 2, 1, "K1234567", 17, 2, 7, "Designs databases."},
        {"Quentin Moreau", 1, 3, "09FR12345", 3, 1, 2, "Plans tunnels."},
        {"Rosa Lopez", 2, 6, "G12345678", 16, 4, 12, "Sells fruit at the market."},
        {"Sophie Wagner", 2, 2, "C4F5G6H7J", 7, 1, 1, "Works in intensive care."},
        {"Thomas Brown", 1, 1, "PA1234567", 10, 6, 16, "Lectures on marine biology."},
        {"Wei Zhang", 1, 1, "E12345678", 18, 2, 8, "Writes games for phones."},
        {"Yannis Georgiou", 1, 5, "AN7654321", 13, 1, 3, "Paints icons."},
        {"Zoe Taylor", 2, 1, "RA7654321", 14, 6, 16, kNull},
    };
}

} // namespace nuv::example
