/*
 * Tests the string list in several areas: splitting and joining text, objects attached to lines,
 * assignment, batched change notification, and sorted lists with their duplicate policies. It also
 * covers custom sorting, comma and delimited text, name=value pairs, index errors, property access
 * by name through QObject, and reading and writing files. Most checks compare the list's lines
 * through linesOf, and ChangeSpy counts the two change callbacks so a test can see how many
 * notifications a block of edits produces.
 */
#include "platform/core/Strings.h"

#include "platform/core/Exceptions.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

QStringList linesOf(const TStrings& strings) {
    return strings.ToStringList();
}

// Counts OnChanging and OnChange of a list.
struct ChangeSpy {
    // Both callbacks capture this, so the spy must outlive every change made to the list;
    // senderWasList reflects only the most recent OnChange.
    explicit ChangeSpy(TStrings& strings) {
        strings.SetOnChanging([this](QObject*) { ++changing; });
        strings.SetOnChange([this, &strings](QObject* sender) {
            ++changed;
            senderWasList = sender == &strings;
        });
    }
    int changing = 0;
    int changed = 0;
    bool senderWasList = false;
};

} // namespace

TEST(Strings, TextSplitsOnEveryLineBreakAndJoinsWithCrLf) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // A trailing break adds no empty line, so "" gives no lines while "\r\n" gives one empty line;
    // "\n\r" counts as two breaks, and "\r\r\n" is a lone CR followed by one CRLF.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\r\n", {"", ""}},
        {" x \r\n\ty", {" x ", "\ty"}},
    };
    TStringList list;
    for (const Case& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(linesOf(list), c.lines) << c.text.toStdString();
        // Text must end every line, the last included, with CRLF, whatever break the input used.
        QString joined;
        for (const QString& line : c.lines)
            joined += line + "\r\n";
        EXPECT_EQ(list.Text(), joined);
        // What Text gives, SetText takes back unchanged.
        TStringList again;
        again.SetText(list.Text());
        EXPECT_EQ(linesOf(again), c.lines);
    }
}

TEST(Strings, ObjectsFollowTheirLines) {
    QObject a, b, c;
    TStringList list;
    list.AddObject("a", &a);
    list.Add("none");
    list.InsertObject(0, "b", &b);
    list.AddObject("c", &c);
    // b, a, none, c
    list.Move(0, 3);     // a, none, c, b
    list.Exchange(0, 2); // c, none, a, b
    list.Delete(1);      // c, a, b
    EXPECT_EQ(linesOf(list), QStringList({"c", "a", "b"}));
    EXPECT_EQ(list.Objects(0), &c);
    EXPECT_EQ(list.Objects(1), &a);
    EXPECT_EQ(list.Objects(2), &b);
    EXPECT_EQ(list.IndexOfObject(&b), 2);
    // Every remaining line carries an object, so searching for nullptr finds nothing.
    EXPECT_EQ(list.IndexOfObject(nullptr), -1);
    // Replacing a line's text keeps the object attached to it.
    list.SetStrings(1, "A");
    EXPECT_EQ(list.Objects(1), &a);
    list.SetObjects(1, nullptr);
    // Once its object is cleared, no line refers to a.
    EXPECT_EQ(list.IndexOfObject(&a), -1);
}

TEST(Strings, AssignCopiesLinesAndObjectsIndependently) {
    QObject tag;
    TStringList source;
    source.AddObject("one", &tag);
    source.Add("two");
    TStringList copy;
    copy.Add("old");
    // Assign replaces "old" rather than appending to it, and copies the object pointers along with
    // the text.
    copy.Assign(&source);
    EXPECT_TRUE(copy.Equals(&source));
    EXPECT_EQ(copy.Objects(0), &tag);

    // Both lists are changed after the copy to show they share no storage.
    source.SetStrings(0, "changed");
    source.Add("three");
    copy.Delete(1);
    EXPECT_EQ(linesOf(copy), QStringList({"one"}));
    EXPECT_EQ(linesOf(source), QStringList({"changed", "two", "three"}));
    EXPECT_FALSE(copy.Equals(&source));

    TPersistent notStrings;
    // A TPersistent that is not a string list cannot be assigned, and the failed Assign leaves the
    // copy's lines intact.
    EXPECT_THROW(copy.Assign(&notStrings), EConvertError);
    EXPECT_EQ(linesOf(copy), QStringList({"one"}));
}

TEST(Strings, ChangeNotificationWaitsForTheOutermostEndUpdate) {
    TStringList list;
    ChangeSpy spy(list);
    // Outside an update block, each change sends exactly one OnChanging and one OnChange.
    list.Add("a");
    EXPECT_EQ(spy.changing, 1);
    EXPECT_EQ(spy.changed, 1);
    EXPECT_TRUE(spy.senderWasList);

    list.BeginUpdate();
    list.Add("b");
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    // The inner EndUpdate only lowers the nesting to one level, so nothing is sent yet.
    EXPECT_EQ(spy.changed, 1);
    list.SetText("x\ny");
    list.EndUpdate();
    // Three changes inside the nested block produce just one more pair of notifications, sent at
    // the outermost EndUpdate.
    EXPECT_EQ(spy.changing, 2);
    EXPECT_EQ(spy.changed, 2);

    // A block that changes nothing says nothing; EndUpdate without a
    // BeginUpdate is harmless.
    list.BeginUpdate();
    EXPECT_EQ(list.IndexOf("x"), 0);
    list.EndUpdate();
    list.EndUpdate();
    EXPECT_EQ(spy.changing, 2);
    EXPECT_EQ(spy.changed, 2);
}

TEST(Strings, SortedListKeepsOrderAndAppliesDuplicates) {
    struct Case {
        TDuplicates duplicates;
        QStringList expected;
        bool raises;
    };
    // Comparison ignores case by default, so "banana" counts as a duplicate of "Banana": dupIgnore
    // drops it silently, dupAccept stores both, and dupError raises and leaves the list as it was.
    const Case cases[] = {
        {dupIgnore, {"apple", "Banana", "cherry"}, false},
        {dupAccept, {"apple", "banana", "Banana", "cherry"}, false},
        {dupError, {"apple", "Banana", "cherry"}, true},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetDuplicates(c.duplicates);
        list.SetSorted(true);
        list.Add("cherry");
        list.Add("Banana");
        // Add returns the sorted position, not the end, so "apple" lands at 0.
        EXPECT_EQ(list.Add("apple"), 0);
        if (c.raises) {
            try {
                list.Add("banana");
                ADD_FAILURE() << "duplicate accepted";
            } catch (const EListError& e) {
                EXPECT_EQ(e.Message(), "String list does not allow duplicates");
            }
        } else {
            const int index = list.Add("banana");
            // The returned index may hold either spelling, so only its lowercase form is compared.
            EXPECT_EQ(list[index].toLower(), "banana");
        }
        EXPECT_EQ(linesOf(list), c.expected) << int(c.duplicates);
        int index = -1;
        // Find matches without regard to case and reports the first match, at index 1, even when
        // two spellings are stored.
        EXPECT_TRUE(list.Find("BANANA", index));
        EXPECT_EQ(index, 1);
        EXPECT_FALSE(list.Find("blueberry", index));
        // A miss still sets index to the insertion point: after both bananas under dupAccept (3),
        // otherwise 2.
        EXPECT_EQ(index, c.duplicates == dupAccept ? 3 : 2);
        EXPECT_EQ(list.IndexOf("CHERRY"), int(c.expected.size()) - 1);
    }

    TStringList list;
    list.FromStringList({"b", "C", "a"});
    list.SetSorted(true);
    // Turning on Sorted sorts the existing lines at once, ignoring case: a, b, C.
    EXPECT_EQ(linesOf(list), QStringList({"a", "b", "C"}));
    list.SetCaseSensitive(true);
    // With case sensitivity on, the list re-sorts by code point, which puts uppercase C before the
    // lowercase letters; IndexOf "A" then misses.
    EXPECT_EQ(linesOf(list), QStringList({"C", "a", "b"}));
    EXPECT_EQ(list.IndexOf("A"), -1);
    // Every operation that places a line at a chosen index must raise on a sorted list and change
    // nothing.
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { list.Insert(0, "x"); }, [&] { list.SetStrings(0, "x"); },
             [&] { list.Exchange(0, 1); }, [&] { list.Move(0, 1); }}) {
        try {
            op();
            ADD_FAILURE() << "sorted list accepted a placed line";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted string list");
        }
    }
    EXPECT_EQ(linesOf(list), QStringList({"C", "a", "b"}));
}

TEST(Strings, CustomSortSeesAStableList) {
    TStringList list;
    list.FromStringList({"ccc", "a", "bb", "dd"});
    // The comparer gets the list and two indexes and returns the length difference: negative, zero
    // or positive.
    list.CustomSort([](TStringList* l, int i, int j) {
        return int(l->Strings(i).size()) - int(l->Strings(j).size());
    });
    // Equal lengths keep their order.
    EXPECT_EQ(linesOf(list), QStringList({"a", "bb", "dd", "ccc"}));
    // Sort uses the default order, which ignores case, so "ccc" comes before "dd".
    list.Sort();
    EXPECT_EQ(linesOf(list), QStringList({"a", "bb", "ccc", "dd"}));
}

TEST(Strings, CommaTextQuotesWhatWouldSplitAndRoundTrips) {
    struct Case {
        QStringList lines;
        QString commaText;
    };
    // Items containing the delimiter, a quote, a blank or a tab are quoted, with inner quotes
    // doubled. A lone empty item is written as two quotes, because empty text reads back as no
    // items, while an empty item among others stays bare.
    const Case cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{"two words", "x"}, "\"two words\",x"},
        {{"a,b", "say \"hi\""}, "\"a,b\",\"say \"\"hi\"\"\""},
        {{""}, "\"\""},
        {{"", "a"}, ",a"},
        {{"a", ""}, "a,"},
        {{"a", "", "b"}, "a,,b"},
        {{"tab\there"}, "\"tab\there\""},
    };
    TStringList list;
    for (const Case& c : cases) {
        list.FromStringList(c.lines);
        EXPECT_EQ(list.CommaText(), c.commaText);
        list.SetCommaText(c.commaText);
        EXPECT_EQ(linesOf(list), c.lines) << c.commaText.toStdString();
    }
    // Unquoted blanks separate items; blanks around delimiters vanish.
    list.SetCommaText(" a b , \"c d\" ,e");
    EXPECT_EQ(linesOf(list), QStringList({"a", "b", "c d", "e"}));

    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.FromStringList({"x;y", "it's", "plain"});
    // With ';' and '\'' as delimiter and quote, the item holding ';' and the one holding an
    // apostrophe are quoted, and the apostrophe is doubled.
    EXPECT_EQ(list.DelimitedText(), "'x;y';'it''s';plain");
    list.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(linesOf(list), QStringList({"x;y", "it's", "plain"}));
    // CommaText keeps the comma and double quote whatever delimiter and quote are set, so none of
    // these items needs quoting.
    EXPECT_EQ(list.CommaText(), "x;y,it's,plain");
}

TEST(Strings, NamesAndValues) {
    TStringList list;
    // A line is split at its first '=' only; a line without '=' has an empty name and an empty
    // value.
    list.FromStringList({"Host=db", "noequals", "Port=5432=x", "empty="});
    EXPECT_EQ(list.Names(0), "Host");
    EXPECT_EQ(list.Names(1), "");
    // Name lookup ignores case by default, and the value keeps everything after the first '=':
    // "5432=x".
    EXPECT_EQ(list.Values("port"), "5432=x");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.ValueFromIndex(3), "");
    EXPECT_EQ(list.IndexOfName("EMPTY"), 3);
    EXPECT_EQ(list.Values("missing"), "");

    // Setting an existing name replaces its whole line with the new spelling "HOST", an unknown
    // name is appended, and an empty value deletes the line, so Port disappears and "empty=" moves
    // up to index 2.
    list.SetValues("HOST", "server");
    list.SetValues("User", "me");
    list.SetValues("Port", "");
    EXPECT_EQ(linesOf(list), QStringList({"HOST=server", "noequals", "empty=", "User=me"}));

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOfName("host"), -1);
}

TEST(Strings, IndexOutOfRangeRaisesAndChangesNothing) {
    TStringList list;
    list.FromStringList({"a", "b"});
    // Each pair gives the index the message must name and an operation that uses it; Insert
    // accepts Count, so 3 is its first bad index, while the other operations already fail at 2.
    const std::pair<int, std::function<void()>> ops[] = {
        {2, [&] { list.Strings(2); }},         {-1, [&] { list.Objects(-1); }},
        {2, [&] { list.SetStrings(2, "x"); }}, {5, [&] { list.SetObjects(5, nullptr); }},
        {3, [&] { list.Insert(3, "x"); }},     {2, [&] { list.Delete(2); }},
        {2, [&] { list.Exchange(0, 2); }},     {-1, [&] { list.Move(-1, 0); }},
        {2, [&] { list.Names(2); }},
    };
    for (const auto& [index, op] : ops) {
        try {
            op();
            ADD_FAILURE() << "no error for index " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QString("List index out of bounds (%1)").arg(index));
        }
    }
    EXPECT_EQ(linesOf(list), QStringList({"a", "b"}));
    // Inserting at Count, here 2, appends the line.
    list.Insert(2, "c");
    EXPECT_EQ(list[2], "c");
}

TEST(Strings, PublishedPropertiesWorkByName) {
    TStringList list;
    QObject* object = &list;
    int changes = 0;
    TNotifyEvent handler = [&](QObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    // The handler reaches the list through QObject's property system, wrapped in a QVariant.
    ASSERT_TRUE(object->setProperty("OnChange", QVariant::fromValue(handler)));
    // Setting the whole Text by name sends a single OnChange.
    ASSERT_TRUE(object->setProperty("Text", "one\ntwo"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(object->property("Count").toInt(), 2);
    EXPECT_EQ(object->property("Text").toString(), "one\r\ntwo\r\n");
    // Count is read-only, so setting it by name fails.
    EXPECT_FALSE(object->setProperty("Count", 5));
    ASSERT_TRUE(object->setProperty("CommaText", "x,\"y z\""));
    EXPECT_EQ(linesOf(list), QStringList({"x", "y z"}));
    EXPECT_EQ(changes, 2);

    // The handler read back is still callable and still increments changes.
    TNotifyEvent read = object->property("OnChange").value<TNotifyEvent>();
    ASSERT_TRUE(read);
    read(&list);
    EXPECT_EQ(changes, 3);
    // An empty TNotifyEvent removes the handler, so the following Add goes unnoticed.
    ASSERT_TRUE(object->setProperty("OnChange", QVariant::fromValue(TNotifyEvent())));
    list.Add("quiet");
    EXPECT_EQ(changes, 3);
}

TEST(Strings, FilesAreUtf8WithCrLf) {
    test::TempDir dir;
    TStringList list;
    list.FromStringList({"Grüße", "", "end"});
    const QString path = dir.filePath("lines.txt");
    list.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved bytes begin directly with the text, with no leading marker, and every line, the
    // empty one included, ends with CRLF.
    EXPECT_EQ(file.readAll(), QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e\r\n\r\nend\r\n"));

    TStringList loaded;
    // The three leading bytes written to bom.txt do not appear in the first line, and a bare LF
    // ends a line.
    loaded.LoadFromFile(dir.writeFile("bom.txt", "\xEF\xBB\xBFone\ntwo"));
    EXPECT_EQ(linesOf(loaded), QStringList({"one", "two"}));
    loaded.LoadFromFile(path);
    EXPECT_TRUE(loaded.Equals(&list));

    const QString missing = dir.filePath("missing.txt");
    try {
        loaded.LoadFromFile(missing);
        ADD_FAILURE() << "missing file loaded";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + missing + "\". "))
            << e.Message().toStdString();
    }
    // The failed load leaves the lines loaded earlier in place.
    EXPECT_TRUE(loaded.Equals(&list));
}
