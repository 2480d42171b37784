#pragma once

#include <QString>
#include <QStringView>

namespace nuv::test {

// Texts in scripts whose characters take 1 to 4 bytes in UTF-8 (emoji also
// take two UTF-16 units), for checking that sizes count characters.
struct ScriptSample {
    const char* name;
    const char* unit; // UTF-8; cycled through to make texts of any length
};

inline constexpr ScriptSample ScriptSamples[] = {
    {"ASCII", "Abcdefg"},
    {"umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
    {"Cyrillic", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
    {"CJK", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD"},
    {"emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D"},
};

// A text of exactly count characters (code points) made of unit's.
inline QString ScriptText(const char* unit, int count) {
    const QString source = QString::fromUtf8(unit);
    const QList<uint> codePoints = source.toUcs4();
    QList<uint> result;
    for (int i = 0; i < count; ++i)
        result << codePoints[i % codePoints.size()];
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(result.constData()), result.size());
}

} // namespace nuv::test
