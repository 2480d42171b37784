/*
 * Builds sample values from a seed alone. Each generator mixes the seed with a constant of its
 * own, picks a script from the hash, and draws from that script's pool with further bits of the
 * same hash. So one seed always gives the same value, while a name and a city drawn from one seed
 * need not share a script. The pools are arrays indexed by Script, so their rows must follow the
 * enum's order.
 */
#include "bench/support/SampleText.h"

#include <QStringList>
#include <iterator>

namespace bench {

namespace {

// The scripts values come in, with their share of the seeds (out of 100).
enum Script { Ascii, Accented, Cyrillic, EastAsian };

// The shares follow from h modulo 100: below 50 ASCII, 50 to 74 accented, 75 to 89 Cyrillic, the
// rest East Asian. For example, h = 1234 gives 34, which is ASCII.
Script ScriptOf(quint64 h) {
    const int share = int(h % 100);
    if (share < 50) return Ascii;
    if (share < 75) return Accented;
    if (share < 90) return Cyrillic;
    return EastAsian;
}

// N comes from the pool's array type, so h % N always falls inside the pool.
template <size_t N> QString Pick(const char* const (&pool)[N], quint64 h) {
    return QString::fromUtf8(pool[h % N]);
}

const char* const kSurnames[][16] = {
    {"Smith", "Johnson", "Brown", "Wagner", "Becker", "Fischer", "Martin", "Bernard", "Rossi",
     "Russo", "Garcia", "Lopez", "Novak", "Horvat", "Jansen", "Dubois"},
    {"Müller", "Schröder", "Köhler", "Weiß", "Bäcker", "Günther", "Lefèvre", "Giráldez", "Núñez",
     "Dvořák", "Wójcik", "Søndergaard", "Åberg", "Öztürk", "Łukasik", "Šimek"},
    {"Иванов", "Смирнова", "Кузнецов", "Попова", "Соколов", "Лебедева", "Козлов", "Новикова",
     "Морозов", "Петрова", "Волков", "Шевченко", "Фёдоров", "Жукова", "Щербаков", "Юдина"},
    {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "佐藤", "鈴木", "高橋", "田中", "김", "이",
     "박", "최"},
};

const char* const kGivenNames[][16] = {
    {"Anna", "James", "Maria", "Peter", "Laura", "Thomas", "Julia", "Michael", "Sarah", "David",
     "Emma", "Daniel", "Sophie", "Paul", "Clara", "Oliver"},
    {"Jürgen", "Björn", "Zoë", "Chloé", "José", "Françoise", "Håkan", "Jiří", "Małgorzata", "Sören",
     "Renée", "Ángel", "Øystein", "Gülşen", "Jörg", "Inès"},
    {"Дмитрий", "Анна", "Сергей", "Ольга", "Алексей", "Татьяна", "Никита", "Елена", "Юрий",
     "Наталья", "Игорь", "Мария", "Павел", "Ирина", "Андрей", "Светлана"},
    {"伟", "娜", "敏", "静", "强", "磊", "洋", "艳", "太郎", "花子", "健", "由美", "민준", "서연",
     "지호", "하은"},
};

const char* const kCities[][8] = {
    {"Berlin", "Paris", "Rome", "Madrid", "Vienna", "Prague", "Lisbon", "Dublin"},
    {"München", "Zürich", "Köln", "Malmö", "Kraków", "São Paulo", "Besançon", "Düsseldorf"},
    {"Москва", "Санкт-Петербург", "Новосибирск", "Екатеринбург", "Київ", "Минск", "София",
     "Белград"},
    {"東京", "北京", "上海", "大阪", "서울", "香港", "名古屋", "부산"},
};

const char* const kStreets[][8] = {
    {"Main Street", "Church Road", "Station Avenue", "Park Lane", "High Street", "Mill Road",
     "Victoria Street", "Harbour Way"},
    {"Hauptstraße", "Bahnhofstraße", "Rue de la Paix", "Königsallee", "Calle de Alcalá",
     "Schloßgasse", "Avenue des Champs-Élysées", "Dorfstraße"},
    {"улица Ленина", "Невский проспект", "улица Пушкина", "Садовая улица", "проспект Мира",
     "улица Гагарина", "Школьная улица", "набережная Фонтанки"},
    {"中山路", "人民路", "銀座通り", "南京东路", "表参道", "세종대로", "解放路", "本町通り"},
};

const char* const kWords[][24] = {
    {"delivery", "delayed", "customer", "asked",     "for",     "a",        "call",   "back",
     "invoice",  "paid",    "order",    "cancelled", "address", "changed",  "next",   "week",
     "please",   "check",   "the",      "warehouse", "stock",   "returned", "parcel", "today"},
    {"Lieferung", "verspätet",  "Kunde",     "wünscht", "Rückruf",  "Rechnung",
     "bezahlt",   "Bestellung", "storniert", "Adresse", "geändert", "nächste",
     "Woche",     "bitte",      "prüfen",    "Größe",   "passt",    "nicht",
     "Straße",    "übermorgen", "livraison", "prévue",  "après",    "réception"},
    {"Счёт",        "оплачен", "доставка", "задерживается", "клиент",    "просит",
     "перезвонить", "завтра",  "адрес",    "изменён",       "заказ",     "отменён",
     "склад",       "получил", "товар",    "проверить",     "документы", "на",
     "следующей",   "неделе",  "возврат",  "посылки",       "сегодня",   "уточнить"},
    {"请尽快回复", "客户", "已付款", "发货",         "延迟",   "地址", "变更", "订单",
     "取消",       "明天", "联系",   "仓库",         "お客様", "確認", "済み", "配送",
     "予定",       "倉庫", "連絡",   "お願いします", "배송",   "지연", "주문", "확인"},
};

} // namespace

quint64 Mix(quint64 x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

QString PersonName(quint64 seed) {
    // The script comes from the whole hash, and the surname and given name come from the hash
    // shifted by 8 and by 16 bits, each taken modulo 16.
    const quint64 h = Mix(seed ^ 0x6E616D65);
    const Script script = ScriptOf(h);
    const QString surname = Pick(kSurnames[script], h >> 8);
    const QString given = Pick(kGivenNames[script], h >> 16);
    // East Asian names join without a space: 王 and 伟 give 王伟.
    return script == EastAsian ? surname + given : surname + ' ' + given;
}

QString CityName(quint64 seed) {
    const quint64 h = Mix(seed ^ 0x63697479);
    return Pick(kCities[ScriptOf(h)], h >> 8);
}

QString StreetAddress(quint64 seed) {
    const quint64 h = Mix(seed ^ 0x73747265);
    const Script script = ScriptOf(h);
    const QString street = Pick(kStreets[script], h >> 8);
    // House numbers run from 1 to 180.
    const QString number = QString::number(1 + (h >> 16) % 180);
    // Cyrillic addresses put the number after ", д. ", and East Asian ones append it with 号 and no
    // space; the rest put a space between street and number.
    switch (script) {
    case Cyrillic:
        return street + ", д. " + number;
    case EastAsian:
        return street + number + "号";
    default:
        return street + ' ' + number;
    }
}

QString FreeText(quint64 seed, int minLength, int maxLength) {
    quint64 h = Mix(seed ^ 0x74657874);
    const Script script = ScriptOf(h);
    // The length is drawn from minLength to maxLength inclusive: with 10 and 20 there are 11
    // choices, and (h >> 8) % 11 is added to 10.
    const int length = minLength + int((h >> 8) % quint64(maxLength - minLength + 1));
    const auto& words = kWords[script];
    QString text;
    // The extra room is for the last word, which may run past length before truncation.
    text.reserve(length + 16);
    // Each word remixes h, so a word repeats only when two hashes pick the same index.
    for (int word = 0; text.size() < length; ++word) {
        h = Mix(h);
        // East Asian text gets no separators. Elsewhere the separator before words 8, 17, 26 and
        // so on is ". ", and a space comes before the others.
        if (script != EastAsian && !text.isEmpty()) text += word % 9 == 8 ? ". " : " ";
        text += QString::fromUtf8(words[h % std::size(words)]);
    }
    // Truncation may cut a word or leave a trailing space, which trimmed removes, so the result
    // can be shorter than length.
    text.truncate(length);
    return text.trimmed();
}

QString FirstCharacters(const QString& text, int length) {
    // Every character of the samples is in the basic plane: one UTF-16 unit each.
    return text.left(length);
}

// Only a to z and A to Z change, so "Müller" becomes "mÜLLER".
QString SwapAsciiCase(const QString& text) {
    QString swapped = text;
    for (QChar& c : swapped) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 'a' + 'A');
        else if (u >= 'A' && u <= 'Z')
            c = QChar(u - 'A' + 'a');
    }
    return swapped;
}

} // namespace bench
