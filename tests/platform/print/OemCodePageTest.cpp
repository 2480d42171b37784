/*
 * Tests conversion of text to the bytes of an OEM code page. A converter built from a code page
 * name turns each character into one byte, or into one "?" when the code page lacks it. The
 * process-wide code page comes from an explicit setting, else from an environment variable, else
 * from a default. The fixture resets both the setting and the variable after each test that uses
 * it.
 */
#include "platform/print/OemCodePage.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Restores the process's code page setting and environment.
class OemCodePageTest : public ::testing::Test {
protected:
    void TearDown() override {
        // An empty setting lets the environment and then the default choose again, so later tests
        // start from the default.
        SetOemCodePage({});
        qunsetenv(OemCodePageVariable);
    }
};

TEST(CodePageConverter, ConvertsLettersAndReplacesWhatTheCodePageLacks) {
    struct Case {
        const char* codePage;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CP850", "Grüße, élève, niño",
         "Gr\x81\xE1"
         "e, \x82l\x8Av\x65, ni\xA4o"},
        {"CP852", "Čeština, Ůžasné",
         "\xAC"
         "e\xE7tina, \xDE\xA7"
         "asn\x82"},
        {"CP866", "Привет, Мир", "\x8F\xE0\xA8\xA2\xA5\xE2, \x8C\xA8\xE0"},
        // Control codes pass unchanged; each missing character, also one
        // outside the basic plane, becomes one "?".
        {"CP850", "\x1B@\x0C\r\n\x1BP\x12", "\x1B@\x0C\r\n\x1BP\x12"},
        {"CP850", "a€bЖc😀d", "a?b?c?d"},
        {"CP866", "Straße", "Stra?e"},
        {"CP850", "", ""},
    };
    for (const Case& c : cases) {
        const TCodePageConverter converter(c.codePage);
        EXPECT_EQ(converter.Convert(c.text), c.bytes) << c.codePage << " " << c.text.toStdString();
    }
}

TEST(CodePageConverter, ConvertsTextOfAnyLength) {
    QString text;
    QByteArray expected;
    // Each group of three holds a character the code page has, one it lacks and one ASCII letter,
    // so 5000 characters must give 5000 bytes, a third of them "?".
    for (int i = 0; i < 5000; ++i) {
        text += i % 3 == 0 ? QString("ü") : i % 3 == 1 ? QString("€") : QString("x");
        expected += i % 3 == 0 ? '\x81' : i % 3 == 1 ? '?' : 'x';
    }
    EXPECT_EQ(TCodePageConverter("CP850").Convert(text), expected);
}

TEST(CodePageConverter, UnknownCodePageIsAnError) {
    EXPECT_THROW(TCodePageConverter("CP-NO-SUCH"), EConvertError);
    EXPECT_THROW(TCodePageConverter(""), EConvertError);
}

TEST_F(OemCodePageTest, SettingThenEnvironmentThenDefaultChooseTheCodePage) {
    const QString text = "Жü";
    EXPECT_EQ(OemCodePage(), DefaultOemCodePage);
    EXPECT_EQ(ToOemCodePage(text), QByteArray("?\x81"));

    qputenv(OemCodePageVariable, "CP866");
    EXPECT_EQ(OemCodePage(), "CP866");
    EXPECT_EQ(ToOemCodePage(text), QByteArray("\x86?"));

    SetOemCodePage("CP850");
    EXPECT_EQ(ToOemCodePage(text), QByteArray("?\x81"));
    // A code page the converter does not know leaves the one in use.
    EXPECT_THROW(SetOemCodePage("CP-NO-SUCH"), EConvertError);
    EXPECT_EQ(OemCodePage(), "CP850");

    SetOemCodePage({});
    EXPECT_EQ(ToOemCodePage(text), QByteArray("\x86?"));

    // A name in the environment that the converter does not know fails only when text is
    // converted, not when it is set.
    qputenv(OemCodePageVariable, "CP-NO-SUCH");
    EXPECT_THROW(ToOemCodePage(text), EConvertError);
}

} // namespace
