/*
 * Checks how each field type converts values. The main table sets one value through SetAsVariant
 * on AllTypesTable's field of the given type, then compares every getter's result, including which
 * getters must throw. Further tables drive range limits and unreadable input; in each failing case
 * the field must throw and keep its previous value. Other tests cover typed setters, boolean
 * display texts, the character limit of string fields, the raw native buffer of each type, and
 * values surviving a post and reopen. As floats, dates count days from 1899-12-30 and the time of
 * day is a fraction of a day.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/Field.h"
#include "tests/platform/db/AllTypesTable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

using namespace nuv;
using nuv::test::AllTypesTable;

namespace {

// An invalid QVariant stands for Null in every table below; a field holding it must report IsNull.
const QVariant N; // Null

// A value given to a field and what each getter gives back; a missing
// number means the getter raises.
struct ConversionCase {
    TFieldType type;
    QVariant input; // assigned with SetAsVariant
    QString asString;
    QVariant asVariant;
    QString displayText;
    // std::nullopt in asInteger or asFloat means that getter must throw an Exception.
    std::optional<qint64> asInteger;
    std::optional<double> asFloat;
};

// The entries show these rules. " 2.5 " reads as the float 2.5 but not as an integer. The empty
// text stores Null, yet reads as 0. Floats given to integer fields round halves away from zero
// (2.5 gives 3, -2.5 gives -3). 9007199254740993 comes back from AsFloat as ...992 because a
// double cannot hold it exactly. 18:00 reads as 0.75, which is 18 of 24 hours. 1899-12-29 reads as
// -1.0. A memo shows "(MEMO)" with content and "(Memo)" when Null.
const ConversionCase ConversionCases[] = {
    {ftString, "42", "42", QString("42"), "42", 42, 42.0},
    {ftString, " 2.5 ", " 2.5 ", QString(" 2.5 "), " 2.5 ", std::nullopt, 2.5},
    {ftString, "abc", "abc", QString("abc"), "abc", std::nullopt, std::nullopt},
    {ftString, "", "", N, "", 0, 0.0}, // the empty text is Null
    {ftString, 12.5, "12.5", QString("12.5"), "12.5", std::nullopt, 12.5},
    {ftSmallint, -5, "-5", -5, "-5", -5, -5.0},
    {ftSmallint, N, "", N, "", 0, 0.0},
    {ftInteger, "123", "123", 123, "123", 123, 123.0},
    {ftInteger, 2.5, "3", 3, "3", 3, 3.0}, // halves round away from zero
    {ftInteger, -2.5, "-3", -3, "-3", -3, -3.0},
    {ftInteger, "", "", N, "", 0, 0.0},
    {ftWord, 65535, "65535", 65535, "65535", 65535, 65535.0},
    {ftLargeint, 9007199254740993LL, "9007199254740993", 9007199254740993LL, "9007199254740993",
     std::nullopt /* beyond int */, 9007199254740992.0},
    {ftFloat, 2.5, "2.5", 2.5, "2.5", 3, 2.5},
    {ftFloat, "1e3", "1000", 1000.0, "1000", 1000, 1000.0},
    {ftFloat, 1.0 / 3, "0.333333333333333", 1.0 / 3, "0.333333333333333", 0, 1.0 / 3},
    {ftCurrency, 1234.5, "1234.5", 1234.5, "1,234.50", 1235, 1234.5},
    {ftCurrency, -0.004, "-0.004", -0.004, "0.00", 0, -0.004},
    {ftBoolean, true, "True", true, "True", std::nullopt, std::nullopt},
    {ftBoolean, "f", "False", false, "False", std::nullopt, std::nullopt},
    {ftBoolean, N, "", N, "", std::nullopt, std::nullopt},
    {ftDate, QDate(2024, 3, 5), "2024-03-05", QDate(2024, 3, 5), "2024-03-05", std::nullopt,
     45356.0},
    {ftDate, "2024-3-5", "2024-03-05", QDate(2024, 3, 5), "2024-03-05", std::nullopt, 45356.0},
    {ftTime, QTime(18, 0), "18:00:00", QTime(18, 0), "18:00:00", std::nullopt, 0.75},
    {ftTime, "6:00:00.250", "06:00:00.250", QTime(6, 0, 0, 250), "06:00:00.250", std::nullopt,
     (6 * 3600000 + 250) / 86400000.0},
    {ftDateTime, QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC), "2024-03-05 12:00:00",
     QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC), "2024-03-05 12:00:00", std::nullopt,
     45356.5},
    {ftDateTime, "2024-03-05T06:00", "2024-03-05 06:00:00",
     QDateTime(QDate(2024, 3, 5), QTime(6, 0), Qt::UTC), "2024-03-05 06:00:00", std::nullopt,
     45356.25},
    {ftDateTime, QDate(1899, 12, 29), "1899-12-29 00:00:00",
     QDateTime(QDate(1899, 12, 29), QTime(0, 0), Qt::UTC), "1899-12-29 00:00:00", std::nullopt,
     -1.0},
    {ftDateTime, N, "", N, "", std::nullopt, 0.0},
    {ftMemo, QString::fromUtf8("Grüße"), QString::fromUtf8("Grüße"), QString::fromUtf8("Grüße"),
     "(MEMO)", std::nullopt, std::nullopt},
    {ftMemo, N, "", N, "(Memo)", std::nullopt, std::nullopt},
    {ftBlob, QByteArray("\x00\xff", 2), QString::fromLatin1("\x00\xff", 2),
     QByteArray("\x00\xff", 2), "(BLOB)", std::nullopt, std::nullopt},
    {ftGraphic, N, "", N, "(Graphic)", std::nullopt, std::nullopt},
};

// One table serves all cases, so a field carries the previous case's value until SetAsVariant
// replaces it.
TEST(FieldConversion, EveryGetterGivesTheValueInItsKind) {
    AllTypesTable t;
    for (const ConversionCase& c : ConversionCases) {
        TField* f = t.Field(c.type);
        SCOPED_TRACE(FieldTypeName(c.type).toStdString() + " <- " +
                     c.input.toString().toStdString());
        f->SetAsVariant(c.input);
        EXPECT_EQ(f->AsString(), c.asString);
        EXPECT_EQ(f->AsVariant(), c.asVariant);
        // The type id is compared on its own, so the kind of the stored value is checked as well
        // as its value.
        EXPECT_EQ(f->AsVariant().typeId(), c.asVariant.typeId());
        // IsNull must agree with whether the expected variant is valid.
        EXPECT_EQ(f->IsNull(), !c.asVariant.isValid());
        EXPECT_EQ(f->DisplayText(), c.displayText);
        if (c.asInteger)
            EXPECT_EQ(f->AsInteger(), *c.asInteger);
        else
            EXPECT_THROW(f->AsInteger(), Exception);
        if (c.asFloat)
            EXPECT_DOUBLE_EQ(f->AsFloat(), *c.asFloat);
        else
            EXPECT_THROW(f->AsFloat(), Exception);
    }
}

TEST(FieldConversion, TypedSettersConvertToTheFieldsType) {
    AllTypesTable t;
    TField* s = t.Field(ftString);
    // A string field takes other kinds by their text forms: -7 becomes "-7" and true becomes
    // "True", which also reads back through AsBoolean.
    s->SetAsInteger(-7);
    EXPECT_EQ(s->AsString(), "-7");
    s->SetAsBoolean(true);
    EXPECT_EQ(s->AsString(), "True");
    EXPECT_TRUE(s->AsBoolean());
    // "2024-03-05 08:15:00" does not fit the field's 10 characters.
    EXPECT_THROW(s->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 15), Qt::UTC)),
                 EDatabaseError);
    // The refused date and time left the earlier text in place.
    EXPECT_EQ(s->AsString(), "True");
    s->SetAsVariant(QDate(2024, 3, 5));
    EXPECT_EQ(s->AsString(), "2024-03-05");
    EXPECT_EQ(s->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
    s->SetAsString("8:15");
    // "8:15" is stored as text but cannot be read as a date and time, so AsDateTime throws a
    // conversion error.
    EXPECT_THROW(s->AsDateTime(), EConvertError);

    TField* i = t.Field(ftInteger);
    // Surrounding spaces and a leading plus sign are accepted when text is read as an integer.
    i->SetAsString(" +17 ");
    EXPECT_EQ(i->AsInteger(), 17);
    i->SetAsFloat(1e9);
    EXPECT_EQ(i->AsInteger(), 1000000000);

    TField* d = t.Field(ftDate);
    d->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(23, 59), Qt::UTC));
    EXPECT_EQ(d->AsVariant(), QDate(2024, 3, 5)); // the time of day is dropped
    // Only the whole-day part of 45356.75 is kept, so the value reads back as midnight of
    // 2024-03-05.
    d->SetAsFloat(45356.75);
    EXPECT_EQ(d->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));

    TField* tm = t.Field(ftTime);
    tm->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 45), Qt::UTC));
    // A time field keeps only the time of day, and AsDateTime puts it on day zero, 1899-12-30.
    EXPECT_EQ(tm->AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(7, 45), Qt::UTC));

    TField* b = t.Field(ftBoolean);
    // A variant 0 is stored as false, not as Null.
    b->SetAsVariant(0);
    EXPECT_FALSE(b->AsBoolean());
    EXPECT_FALSE(b->IsNull());
}

TEST(FieldConversion, BooleanTextsFollowDisplayValues) {
    AllTypesTable t;
    TField* b = t.Field(ftBoolean);
    // DisplayValues holds the true text, then the false text, separated by a semicolon. AsString
    // and DisplayText use these texts, and input matches them ignoring case and by prefix, so "no"
    // gives false and "Y" gives true.
    SetPropValue(b, "DisplayValues", "Yes;No");
    b->SetAsString("no");
    EXPECT_EQ(b->AsString(), "No");
    b->SetText("Y");
    EXPECT_TRUE(b->AsBoolean());
    EXPECT_EQ(b->DisplayText(), "Yes");
    // The display width is that of the longer text, "Yes", 3 characters.
    EXPECT_EQ(b->DisplayWidth(), 3);
    // A whole text wins over the start of the other one.
    SetPropValue(b, "DisplayValues", "Not sure;No");
    b->SetAsString("No");
    EXPECT_FALSE(b->AsBoolean());
    // "n" begins both "Not sure" and "No", and it resolves to true, so on a prefix tie the true
    // text wins.
    b->SetAsString("n");
    EXPECT_TRUE(b->AsBoolean());
}

// --- Errors ------------------------------------------------------------------

struct RangeCase {
    TFieldType type;
    QVariant minValue, maxValue; // Null: not set
    QVariant value;
    QString error; // empty: accepted
};

// Bounds are inclusive: 32767, 10 and 2.5 at their limits are accepted. The value is converted
// before the check, so 0.4 given to an integer field is rounded to 0 and the message shows 0, and
// the text "-1" is reported as -1.
const RangeCase RangeCases[] = {
    {ftSmallint, N, N, 32767, ""},
    {ftSmallint, N, N, 32768,
     "32768 is not a valid value for field 'SmallInt'. The allowed range is -32768 to 32767"},
    {ftSmallint, N, N, -32769,
     "-32769 is not a valid value for field 'SmallInt'. The allowed range is -32768 to 32767"},
    {ftSmallint, 0, 2, 3,
     "3 is not a valid value for field 'SmallInt'. The allowed range is 0 to 2"},
    {ftSmallint, 0, 2, "-1",
     "-1 is not a valid value for field 'SmallInt'. The allowed range is 0 to 2"},
    {ftWord, N, N, 65535, ""},
    {ftWord, N, N, -1, "-1 is not a valid value for field 'Word'. The allowed range is 0 to 65535"},
    {ftWord, N, N, 65536,
     "65536 is not a valid value for field 'Word'. The allowed range is 0 to 65535"},
    {ftInteger, N, N, -2147483648LL, ""},
    {ftInteger, N, N, 2147483648LL,
     "2147483648 is not a valid value for field 'Integer'. The allowed range is -2147483648 to "
     "2147483647"},
    {ftInteger, 1, 10, 10, ""},
    {ftInteger, 1, 10, 11,
     "11 is not a valid value for field 'Integer'. The allowed range is 1 to 10"},
    {ftInteger, 1, 10, 0.4,
     "0 is not a valid value for field 'Integer'. The allowed range is 1 to 10"},
    {ftLargeint, -5, 5, 6,
     "6 is not a valid value for field 'LargeInt'. The allowed range is -5 to 5"},
    {ftFloat, N, N, 1e300, ""},
    {ftFloat, 0.5, 2.5, 2.5, ""},
    {ftFloat, 0.5, 2.5, 2.75,
     "2.75 is not a valid value for field 'Float'. The allowed range is 0.5 to 2.5"},
    {ftFloat, 0.5, 2.5, "0.25",
     "0.25 is not a valid value for field 'Float'. The allowed range is 0.5 to 2.5"},
    {ftCurrency, -1, 0, 0.01,
     "0.01 is not a valid value for field 'Currency'. The allowed range is -1 to 0"},
};

TEST(FieldConversion, RangeViolationsRaiseAndKeepTheOldValue) {
    // Each case gets a new table, so the MinValue and MaxValue of one case do not carry over to
    // the next.
    for (const RangeCase& c : RangeCases) {
        AllTypesTable t;
        TField* f = t.Field(c.type);
        SCOPED_TRACE(FieldTypeName(c.type).toStdString() + " <- " +
                     c.value.toString().toStdString());
        if (c.minValue.isValid()) SetPropValue(f, "MinValue", c.minValue);
        if (c.maxValue.isValid()) SetPropValue(f, "MaxValue", c.maxValue);
        // The old value 2 lies inside every range set here except the currency range -1 to 0,
        // which needs -0.5 to be storable first.
        const QVariant old = c.type == ftCurrency ? QVariant(-0.5) : QVariant(2);
        f->SetAsVariant(old);
        if (c.error.isEmpty()) {
            f->SetAsVariant(c.value);
            // Accepted values are read back through AsFloat, so integer and float cases compare
            // the same way as doubles.
            EXPECT_EQ(f->AsFloat(), c.value.toDouble());
            continue;
        }
        try {
            f->SetAsVariant(c.value);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        EXPECT_EQ(f->AsFloat(), old.toDouble());
    }
}

struct ConversionErrorCase {
    TFieldType type;
    QVariant value;
    QString error;
};

// Text that does not parse is quoted in the message with the name of the expected kind. Variants
// of a kind the field cannot take at all get "Invalid value for field" instead.
const ConversionErrorCase ConversionErrorCases[] = {
    {ftInteger, "12x", "'12x' is not a valid integer value"},
    {ftSmallint, "1.5", "'1.5' is not a valid integer value"},
    {ftLargeint, "99999999999999999999", "'99999999999999999999' is not a valid integer value"},
    {ftFloat, "abc", "'abc' is not a valid floating point value"},
    {ftFloat, "1,5", "'1,5' is not a valid floating point value"},
    {ftFloat, "inf", "'inf' is not a valid floating point value"},
    {ftDate, "2024-02-30", "'2024-02-30' is not a valid date"},
    {ftTime, "25:00", "'25:00' is not a valid time"},
    {ftDateTime, "yesterday", "'yesterday' is not a valid date and time"},
    {ftBoolean, "maybe", "'maybe' is not a valid boolean value"},
    {ftInteger, QDate(2024, 1, 1), "Invalid value for field 'Integer'"},
    {ftDate, QVariantList{1, 2}, "Invalid value for field 'Date'"},
    {ftBlob, QString::fromUtf8("☺"), "Invalid value for field 'Blob'"},
};

TEST(FieldConversion, UnreadableValuesRaiseAndKeepTheOldValue) {
    AllTypesTable t;
    for (const ConversionErrorCase& c : ConversionErrorCases) {
        TField* f = t.Field(c.type);
        SCOPED_TRACE(FieldTypeName(c.type).toStdString() + " <- " +
                     c.value.toString().toStdString());
        // Clear makes the value Null before each case, so a refused value must leave Null behind.
        f->Clear();
        const QVariant before = f->AsVariant();
        try {
            f->SetAsVariant(c.value);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        EXPECT_EQ(f->AsVariant(), before);
    }
}

TEST(FieldConversion, GettersOfTypesThatDoNotConvertRaiseAccessErrors) {
    AllTypesTable t;
    t.Field(ftBoolean)->SetAsBoolean(true);
    t.Field(ftInteger)->SetAsInteger(1);
    // The lambda returns the message of an EDatabaseError, or "no error" when the call does not
    // throw, so a missing error shows up as a failed comparison.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString("no error");
    };
    // Getters and setters that do not apply to a type raise an error that names the field and the
    // requested kind.
    EXPECT_EQ(message([&] { t.Field(ftBoolean)->AsDateTime(); }),
              "Cannot access field 'Boolean' as type DateTime");
    EXPECT_EQ(message([&] { t.Field(ftInteger)->AsBoolean(); }),
              "Cannot access field 'Integer' as type Boolean");
    EXPECT_EQ(message([&] { t.Field(ftDate)->SetAsInteger(3); }),
              "Cannot access field 'Date' as type Integer");
    EXPECT_EQ(message([&] { t.Field(ftMemo)->SetAsFloat(1); }),
              "Cannot access field 'Memo' as type Float");
}

// The limit counts characters, not UTF-8 bytes or UTF-16 units. Twenty bytes of umlauts fit, and
// nine letters plus one emoji fit although that is 11 UTF-16 units. Eleven characters of any kind
// are refused.
TEST(FieldConversion, TextIsKeptWholeUpToSizeCharacters) {
    AllTypesTable t;
    TField* s = t.Field(ftString); // 10 characters
    const struct {
        QString in;
        bool fits;
    } cases[] = {
        {"abcdefghij", true},
        {"abcdefghijkl", false},
        {QString::fromUtf8("aäöüß"), true},
        {QString::fromUtf8("ääääää"), true},     // 12 bytes
        {QString::fromUtf8("abcdefghi€"), true}, // 12 bytes
        {QString::fromUtf8("ab€€€"), true},
        {QString::fromUtf8("ääääääääää"), true},       // 20 bytes
        {QString::fromUtf8("äääääääääää"), false},     // 11 characters
        {QString::fromUtf8("a\U0001F600\U0001F600\U0001F600"), true},
        {QString::fromUtf8("abcdefghi\U0001F600"), true}, // 11 UTF-16 units
        {QString::fromUtf8("abcdefghij\U0001F600"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // Resetting to "before" each pass lets a refused value be checked for leaving the previous
        // text.
        s->SetAsString("before");
        if (c.fits) {
            s->SetAsString(c.in);
            EXPECT_EQ(s->AsString(), c.in);
        } else {
            EXPECT_THROW(s->SetAsString(c.in), EDatabaseError);
            EXPECT_EQ(s->AsString(), "before");
        }
    }
}

// --- Native values ------------------------------------------------------------

template <typename T> QByteArray bytesOf(T value) {
    // The value's bytes are copied in host order, so the expected buffers match the platform's own
    // layout.
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

struct NativeCase {
    TFieldType type;
    QVariant value;
    QByteArray native;
};

TEST(FieldConversion, NativeBytesRoundTripExactly) {
    // 10 characters of up to 4 bytes each, and the terminator.
    const QByteArray text = QByteArray("h\xc3\xa9llo") + QByteArray(35, '\0');
    // The expected layouts are: a boolean as a 16-bit 1, a date as a 32-bit Julian day, and a time
    // as milliseconds since midnight, so 14:30 is 14.5 × 3600000 = 52200000. A date and time is a
    // double day count, so noon on 2024-03-05 is 45356.5.
    const NativeCase cases[] = {
        {ftString, QString::fromUtf8("héllo"), text},
        {ftSmallint, -2, bytesOf<qint16>(-2)},
        {ftWord, 65000, bytesOf<quint16>(65000)},
        {ftInteger, -100000, bytesOf<qint32>(-100000)},
        {ftLargeint, qint64(1) << 40, bytesOf<qint64>(qint64(1) << 40)},
        {ftBoolean, true, bytesOf<qint16>(1)},
        {ftFloat, 3.25, bytesOf<double>(3.25)},
        {ftCurrency, 19.99, bytesOf<double>(19.99)},
        {ftDate, QDate(2024, 3, 5), bytesOf<qint32>(qint32(QDate(2024, 3, 5).toJulianDay()))},
        {ftTime, QTime(14, 30), bytesOf<qint32>(52200000)},
        {ftDateTime, QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC), bytesOf<double>(45356.5)},
    };
    AllTypesTable t;
    for (const NativeCase& c : cases) {
        TField* f = t.Field(c.type);
        SCOPED_TRACE(FieldTypeName(c.type).toStdString());
        // The buffer size must match DataSize exactly before any bytes are compared.
        ASSERT_EQ(f->DataSize(), c.native.size());

        f->SetAsVariant(c.value);
        // The buffer is filled with 0x55 so that any byte GetData leaves unwritten shows in the
        // hex comparison.
        QByteArray read(c.native.size(), '\x55');
        ASSERT_TRUE(f->GetData(read.data()));
        EXPECT_EQ(read.toHex(), c.native.toHex());

        f->Clear();
        // GetData reports false for a Null value.
        EXPECT_FALSE(f->GetData(read.data()));
        // Writing the raw bytes back with SetData must restore the same variant value.
        f->SetData(c.native.constData());
        EXPECT_EQ(f->AsVariant(), c.value);
    }
}

TEST(FieldConversion, ValuesSurvivePostAndReopen) {
    AllTypesTable t;
    t.Field(ftString)->SetAsString("kept");
    t.Field(ftCurrency)->SetAsFloat(2.5);
    t.Field(ftDate)->SetAsString("2024-03-05");
    t.Field(ftMemo)->SetAsString("memo");
    // Post writes the record to the table's store, and Close then Open reads it back from there.
    // The integer never set stays Null.
    t.table.Post();
    t.table.Close();
    t.table.Open();
    EXPECT_EQ(t.Field(ftString)->AsString(), "kept");
    EXPECT_EQ(t.Field(ftCurrency)->AsFloat(), 2.5);
    EXPECT_EQ(t.Field(ftDate)->AsVariant(), QDate(2024, 3, 5));
    EXPECT_EQ(t.Field(ftMemo)->AsVariant(), QString("memo"));
    EXPECT_TRUE(t.Field(ftInteger)->IsNull());
}

} // namespace
