#pragma once

#include "platform/db/TextOrder.h"

#include <QString>
#include <QStringList>

namespace nuv::test {

// Names of every kind a prefix search meets: scripts beyond Latin,
// characters beyond U+FFFF (surrogate pairs in UTF-16) and between U+E000
// and U+FFFF (which UTF-16 code units order below them), quotes, SQL
// pattern characters, backslashes, asterisks, and the two letters that fold
// to ASCII (KELVIN SIGN, LONG S). At most 20 characters each.
inline QStringList PrefixSampleNames() {
    return {QString::fromUtf8("ab"),
            "abc",
            "abd",
            "aB",
            "Ab",
            "ABC",
            "aa",
            "a",
            "ac",
            "b",
            QString::fromUtf8("ab\uFF01"),
            QString::fromUtf8("ab\uE000x"),
            QString::fromUtf8("ab\U0001F600"),
            "ab" + HighestTextCharacter(),
            QString::fromUtf8("Иванов"),
            QString::fromUtf8("Иван"),
            QString::fromUtf8("иванова"),
            QString::fromUtf8("Ивлев"),
            QString::fromUtf8("Σίσυφος"),
            QString::fromUtf8("σίσυφος"),
            QString::fromUtf8("Σοφία"),
            QString::fromUtf8("中文"),
            QString::fromUtf8("中国"),
            QString::fromUtf8("中"),
            QString::fromUtf8("日本"),
            QString::fromUtf8("\U0001F600 smile"),
            QString::fromUtf8("\U0001F600\U0001F601"),
            QString::fromUtf8("\U0001F601"),
            QString::fromUtf8("\uE000a"),
            QString::fromUtf8("\uFFFDb"),
            QString::fromUtf8("\uFF01bang"),
            QString::fromUtf8("\uFFEE"),
            "O'Brien",
            "o'brien",
            "O''x",
            "50% off",
            "50%",
            "5_0",
            "500",
            "a_b",
            "a%b",
            "a\\b",
            "a\\\\b",
            "a*b",
            "a*",
            "a**",
            QString::fromUtf8("\u212Aelvin"),
            QString::fromUtf8("\u017Ftop"),
            "stop",
            "kelvin",
            "@home",
            "@Home",
            "[x]"};
}

// Prefixes to search for among them.
inline QStringList PrefixSamplePrefixes() {
    return {"ab",
            "a",
            "aB",
            "A",
            QString::fromUtf8("Иван"),
            QString::fromUtf8("и"),
            QString::fromUtf8("Σ"),
            QString::fromUtf8("σί"),
            QString::fromUtf8("中"),
            QString::fromUtf8("\U0001F600"),
            QString::fromUtf8("\uE000"),
            QString::fromUtf8("\uFF01"),
            QString::fromUtf8("\uFFFD"),
            "O'",
            "o'b",
            "50%",
            "5_",
            "a_",
            "a%",
            "a\\",
            "a*",
            "k",
            "s",
            "st",
            "kel",
            "@",
            "["};
}

// The filter texts that select the texts of field beginning with prefix: a
// trailing wildcard, and the range up to prefix + HighestTextCharacter().
inline QStringList PrefixFilters(const QString& field, const QString& prefix) {
    QString quoted = prefix;
    quoted.replace("'", "''");
    return {field + " = '" + quoted + "*'", field + " >= '" + quoted + "' and " + field + " <= '" +
                                                quoted + HighestTextCharacter() + "'"};
}

// The sample names that begin with prefix.
inline QStringList NamesBeginningWith(const QString& prefix, Qt::CaseSensitivity sensitivity) {
    QStringList names;
    for (const QString& name : PrefixSampleNames())
        if (name.startsWith(prefix, sensitivity)) names << name;
    return names;
}

} // namespace nuv::test
