/*
 * Tests that text field sizes count characters in any script, as VARCHAR(n) does. Setting a longer
 * value throws a "Text too long" error and leaves the record unchanged, and a longer value put in
 * as raw bytes is refused at Post with nothing written. A second suite, run on SQLite only, reads
 * rows already stored longer than their column and shows they stay readable and editable. Texts
 * come from ScriptText at a given length for each ScriptSamples entry. ErrorOf yields the message
 * an action throws, and Scalar reads stored values back with SQL.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScriptTexts.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// This is the exact message expected when a value exceeds 20 characters, the size of every column
// checked with it.
QString tooLong(const char* field) {
    return QString("Text too long for field '%1'. At most 20 characters are allowed").arg(field);
}

class TextLengthTest : public EngineFixture {
protected:
    void Open(TTable& t, const QString& table) {
        t.SetDatabaseName(AliasName);
        t.SetTableName(table);
        t.Open();
    }
};

// Sizes count characters, as VARCHAR(n) does: a text of 20 characters in any
// script is stored whole; one more is refused before anything is written.
TEST_P(TextLengthTest, VarcharSizesCountCharacters) {
    Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20), note VARCHAR(5))");
    TTable t;
    Open(t, "people");
    TField* name = t.FieldByName("name");
    struct Text {
        QString label, text, tooLong;
    };
    const QString place = QString::fromUtf8("Gr\xC3\xBCnwald-Sch\xC3\xB6nefeld");
    QList<Text> texts = {{"19 characters", place, place + "er"}};
    for (const ScriptSample& script : ScriptSamples)
        texts.append({script.name, ScriptText(script.unit, 20), ScriptText(script.unit, 21)});
    int id = 0;
    for (const auto& [label, text, over] : texts) {
        SCOPED_TRACE(label.toStdString());
        t.Append();
        t.FieldByName("id")->SetAsInteger(++id);
        name->SetAsString(text);
        t.Post();
        EXPECT_EQ(Scalar(QString("SELECT name FROM people WHERE id = %1").arg(id)).toString(),
                  text);

        t.Edit();
        t.FieldByName("note")->SetAsString("kept");
        // A 21-character text throws inside SetAsString, before any Post, and leaves the record as
        // it was: still in dsEdit, with the old name and the note change kept for the following
        // Post.
        EXPECT_EQ(ErrorOf([&] { name->SetAsString(over); }), tooLong("name"));
        EXPECT_EQ(t.State(), dsEdit);
        EXPECT_EQ(name->AsString(), text);
        EXPECT_EQ(t.FieldByName("note")->AsString(), "kept");
        t.Post();
    }
    t.Close();
    t.Open();
    // Fields are made anew when the table opens, so the pointer taken before Close no longer
    // applies.
    name = t.FieldByName("name"); // fields are made anew at opening
    for (const auto& [label, text, over] : texts) {
        ASSERT_TRUE(t.Locate("name", text)) << label.toStdString();
        EXPECT_EQ(name->AsString(), text) << label.toStdString();
    }
}

// A text that got into the record without the field's check (raw bytes) is
// refused when posting, and the insert stays with the user's values.
TEST_P(TextLengthTest, PostingATextLongerThanTheColumnWritesNothing) {
    Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    TTable t;
    Open(t, "people");
    TField* name = t.FieldByName("name");
    const QByteArray text = ScriptText(ScriptSamples[1].unit, 21).toUtf8();
    // raw is the field's full buffer, zero-filled, with the UTF-8 bytes of the 21-character text
    // at its start. The assertion makes sure those bytes fit with at least one zero after them.
    QByteArray raw(name->DataSize(), '\0');
    ASSERT_LT(text.size(), raw.size());
    std::memcpy(raw.data(), text.constData(), size_t(text.size()));
    t.Append();
    t.FieldByName("id")->SetAsInteger(1);
    // SetData skips the character check that SetAsString makes, so only Post can catch the length.
    name->SetData(raw.constData());
    EXPECT_EQ(ErrorOf([&] { t.Post(); }), tooLong("name"));
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(name->AsString(), QString::fromUtf8(text));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM people").toInt(), 0);
}

NUV_INSTANTIATE_ENGINE_SUITE(TextLengthTest);

// SQLite keeps whatever another program writes, VARCHAR(n) or not.
using LongStoredTextTest = TextLengthTest;

TEST_P(LongStoredTextTest, TextsLongerThanTheColumnAreReadWholeAndStayEditable) {
    Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, title VARCHAR(20), n INTEGER)");
    QStringList titles;
    for (const ScriptSample& script : ScriptSamples)
        for (int length : {25, 100})
            titles << ScriptText(script.unit, length);
    for (qsizetype i = 0; i < titles.size(); ++i)
        Exec(QString("INSERT INTO notes VALUES (%1, '%2', 0)").arg(i + 1).arg(titles[i]));

    TTable t;
    t.SetIndexFieldNames("title"); // paging goes on from the longest texts
    Open(t, "notes");
    TField* title = t.FieldByName("title");
    QStringList read;
    // The size bound stops the loop if paging repeats records, so a fault shows as a mismatch
    // rather than an endless walk.
    for (t.First(); !t.Eof() && read.size() <= titles.size(); t.Next())
        read << title->AsString();
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(read, sorted);

    for (qsizetype i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(t.Locate("id", int(i + 1)));
        EXPECT_EQ(title->AsString(), titles[i]);
        t.Edit();
        // Assigning the same long title again is refused, yet posting a change to n keeps the
        // stored long title intact.
        EXPECT_EQ(ErrorOf([&] { title->SetAsString(titles[i]); }), tooLong("title"));
        t.FieldByName("n")->SetAsInteger(1);
        t.Post();
        EXPECT_EQ(title->AsString(), titles[i]);
        EXPECT_EQ(Scalar(QString("SELECT title FROM notes WHERE id = %1").arg(i + 1)).toString(),
                  titles[i]);
    }
    ASSERT_TRUE(t.Locate("id", 1));
    t.Delete();
    // Every row except the deleted id 1 has n = 1.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM notes WHERE n = 1").toInt(), titles.size() - 1);

    TQuery q;
    q.SetDatabaseName(AliasName);
    q.SQL()->SetText("SELECT title FROM notes ORDER BY id");
    q.Open();
    // The query starts at id 2 because id 1 was deleted, so i starts at 1.
    for (qsizetype i = 1; i < titles.size(); ++i, q.Next())
        EXPECT_EQ(q.FieldByName("title")->AsString(), titles[i]) << i;
}

// Only SQLite runs this suite; per the comment above, it is the driver that keeps texts longer
// than VARCHAR(n).
INSTANTIATE_TEST_SUITE_P(Drivers, LongStoredTextTest, ::testing::Values(TDriverKind::SQLite),
                         DriverParamName());

} // namespace
