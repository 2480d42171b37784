/*
 * Checks Format against a table of directives paired with their expected text, and checks that bad
 * formats or unsuitable arguments raise EConvertError with a fixed message naming the format. The
 * last test checks the exception types: printf-style construction, what() matching Message, Abort,
 * EReadError being caught as an EStreamError, and ExceptionMessage on a standard exception and on
 * non-ASCII text.
 */
#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace nuv;

TEST(Format, DirectivesAsTheMessagesUseThem) {
    struct Case {
        const char* format;
        QVariantList args;
        const char* expected;
    };
    // %g keeps few enough significant digits that 0.1 + 0.2 prints as 0.3, and it writes exponents
    // with an uppercase E; in "%1:s %0:s %s" the indexed directives pick b then a, and the plain
    // %s continues from index 1, giving "b a b".
    const Case cases[] = {
        {"%s: Field '%s' not found", {"QPeople", "Name"}, "QPeople: Field 'Name' not found"},
        {"%g is not a valid value for field '%s'. The allowed range is %g to %g",
         {70000, "Lang", -32768, 32767},
         "70000 is not a valid value for field 'Lang'. The allowed range is -32768 to 32767"},
        {"%g", {1.5}, "1.5"},
        {"%g", {0.1 + 0.2}, "0.3"},
        {"%g", {1e20}, "1E20"},
        {"%g", {1.25e-7}, "1.25E-7"},
        {"%d%%", {42}, "42%"},
        {"%.3d|%5d|%-5d|", {7, 42, 42}, "007|   42|42   |"},
        {"%.2f %n", {3.14159, 1234567.891}, "3.14 1,234,567.89"},
        {"%x", {255}, "FF"},
        {"%s", {2.5}, "2.5"},
        {"%s", {QVariant()}, ""},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%.2s", {"abc"}, "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(Format, MismatchedOrMissingArgumentsRaiseConvertError) {
    // Each pair breaks a different rule: a wrong argument kind, too few arguments, a lone %, an
    // unknown conversion letter, or a width with no letter.
    const std::pair<const char*, QVariantList> bad[] = {
        {"%d", {"text"}}, {"%d", {1.5}}, {"%g", {"x"}}, {"%s %s", {"one"}},
        {"%", {}},        {"%q", {1}},   {"%5", {1}},
    };
    for (const auto& [format, args] : bad) {
        try {
            Format(format, args);
            // Reached only if Format returns normally; an exception of any other type escapes the
            // catch and gtest reports it as a failure.
            ADD_FAILURE() << format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QString("Format '%1' invalid or incompatible with argument").arg(format));
        }
    }
}

TEST(Exceptions, HierarchyMessagesAndSilentAbort) {
    try {
        throw EDatabaseError("%s: Field '%s' not found", "T1", "X");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "T1: Field 'X' not found");
        EXPECT_STREQ(e.what(), "T1: Field 'X' not found");
    }
    EXPECT_THROW(Abort(), EAbort);
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Operation aborted");
    }
    EXPECT_THROW(throw EReadError("Stream read error"), EStreamError);
    EXPECT_EQ(ExceptionMessage(std::runtime_error("plain")), "plain");
    EXPECT_EQ(ExceptionMessage(EPrinterError("Printer ä")), "Printer ä");
}
