#include "library/lookup/LookupSlots.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// A text slot holds the text's UTF-8 and a terminator, cut to the slot at
// the start of a character, and reads back as the text it holds; a text
// with a surrogate (paired or not) is encoded as Qt encodes it.
TEST(LookupSlots, TextsAreStoredAsUtf8CutAtACharacterStart) {
    const QString emoji = QString::fromUtf8("👍🏽");
    const QString loneHigh = QString(QChar(0xD83D)) + "x";
    const QString loneLow = "x" + QString(QChar(0xDC4D));
    const struct {
        QString text;
        int width;
        QByteArray stored;
    } cases[] = {
        {"Lang", 5, "Lang"},
        {"Lang", 4, "Lan"},
        {"Bäcker", 20, "Bäcker"},
        {"Bäcker", 4, "Bä"},
        {"Bäcker", 3, "B"},
        {"技術", 7, "技術"}, // exactly three bytes per character and the terminator
        {"技術", 6, "技"},
        {"", 1, ""},
        {emoji, 20, emoji.toUtf8()},
        {"a" + emoji, 5, "a"},
        {loneHigh, 20, loneHigh.toUtf8()},
        {loneLow, 20, loneLow.toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        const TLookupSlot slot{0, c.width, ftString};
        // Two bytes of type code, the slot, and a guard byte after it.
        QByteArray data(2 + c.width + 1, '\x55');
        WriteLookupSlot(data.data(), slot, c.text);
        EXPECT_EQ(QByteArray(data.constData() + 2, c.stored.size() + 1), c.stored + '\0');
        EXPECT_EQ(data.back(), '\x55');
        EXPECT_EQ(ReadLookupSlot(data.constData(), slot), QString::fromUtf8(c.stored));
    }
}

} // namespace
