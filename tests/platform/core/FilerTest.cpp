/*
 * Tests the component stream format. TWriter and TReader are checked for each value type, known
 * encodings are checked byte by byte, and whole property sets of TTestComponent and of collections
 * are written and read back. Helpers build expected bytes by hand, and Scene supplies a root form
 * and a globally registered data module so references can be written by name and resolved on
 * reading. Further tests cover which properties are left out, custom and redeclared properties,
 * and references across owners. Malformed, truncated or out-of-range input must raise EReadError,
 * and values the reader would refuse must raise EWriteError when written.
 */
#include "platform/core/Filer.h"

#include "platform/core/Exceptions.h"
#include "platform/core/GlobalComponents.h"
#include "platform/core/StreamedProperty.h"
#include "tests/platform/core/FilerTestClasses.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace nuv;
using namespace nuv::test;

namespace {

// Each int is narrowed to one byte, so a value such as 0xFF keeps its bit pattern even though it
// exceeds the range of char.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A short string as the stream writes names: length byte + characters.
QByteArray shortString(const QByteArray& text) {
    // The length goes into a single byte, so the texts passed here must stay below 256 bytes.
    return char(text.size()) + text;
}

// Runs the given writes on a fresh memory stream and returns every byte written.
QByteArray writeWith(const std::function<void(TWriter&)>& write) {
    TMemoryStream stream;
    TWriter writer(&stream);
    write(writer);
    return stream.Bytes();
}

// Owners and components shared by the reference tests: a form that is the
// root and a data module registered as a global component.
struct Scene {
    Scene() {
        form->SetName("Form1");
        module->SetName("DM1");
        qcont->SetName("QCont");
        sibling->SetName("Sibling");
        RegisterGlobalComponent(module);
    }
    ~Scene() {
        // The module is unregistered before it is deleted; form and module then take their owned
        // sibling and qcont with them.
        UnregisterGlobalComponent(module);
        delete form;
        delete module;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    TComponent* form = new TComponent;
    TComponent* module = new TComponent;
    TComponent* qcont = new TComponent(module);
    TTestComponent* sibling = new TTestComponent(form);
};

// A component with every kind of property set away from its default.
TTestComponent* makeRichComponent(Scene& scene) {
    // The values sit at edges where a wrong width or encoding would show: -70000 needs 32 bits,
    // -300 needs 16, the qint64 minimum needs 64, and the ratio is tiny. The test also uses
    // non-ASCII text, an empty list entry, bytes including zero, and a blob longer than 255 bytes.
    auto* c = new TTestComponent(scene.form);
    c->SetName("Rich");
    c->SetActive(true);
    c->SetNumber(-70000);
    c->SetSmall(-300);
    c->SetBig(std::numeric_limits<qint64>::min());
    c->SetRatio(-2.5e-300);
    c->SetCaption("Grüße");
    c->SetMark(u'•');
    c->SetAlign(TTestComponent::alClient);
    c->SetLevel(TTestComponent::lvLow);
    c->SetShade(TTestComponent::TShade(200));
    c->SetOptions(TTestComponent::opSecond | TTestComponent::opThird);
    c->SetItems({"x", "y y", ""});
    c->SetData(QByteArray("\0\1\2", 3));
    c->SetStamp(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250), Qt::UTC));
    c->SQL()->FromStringList({"select *", "from People", ""});
    c->Font()->SetName("Mono");
    c->Lines()->Add();
    auto* item = static_cast<TTestItem*>(c->Lines()->Add());
    item->SetKeyField("Id");
    item->SetDataSet(scene.qcont);
    // A width of 0 differs from the default of 64, so it must be written.
    item->SetWidth(0);
    c->SetLink(scene.qcont);
    c->SetPartner(scene.sibling);
    // OnChange and Hidden get values only so the round trip can show that neither is written.
    c->SetOnChange([](QObject*) {});
    c->SetHidden("not stored");
    c->extra = {1, -1, 1LL << 40};
    c->blob = QByteArray(300, 'b');
    return c;
}

// Compares all state the stream should carry, including references by identity and the custom
// extra and blob data; Name and unstored properties are not compared.
void expectSameState(TTestComponent* a, TTestComponent* b) {
    EXPECT_EQ(a->Active(), b->Active());
    EXPECT_EQ(a->Number(), b->Number());
    EXPECT_EQ(a->Small(), b->Small());
    EXPECT_EQ(a->Big(), b->Big());
    EXPECT_EQ(a->Ratio(), b->Ratio());
    EXPECT_EQ(a->Caption(), b->Caption());
    EXPECT_EQ(a->Mark(), b->Mark());
    EXPECT_EQ(a->Align(), b->Align());
    EXPECT_EQ(a->Level(), b->Level());
    EXPECT_EQ(a->Shade(), b->Shade());
    EXPECT_EQ(a->Options(), b->Options());
    EXPECT_EQ(a->Items(), b->Items());
    EXPECT_EQ(a->Data(), b->Data());
    EXPECT_EQ(a->Stamp(), b->Stamp());
    EXPECT_TRUE(a->SQL()->Equals(b->SQL()));
    EXPECT_EQ(a->Font()->Name(), b->Font()->Name());
    EXPECT_EQ(a->Font()->Size(), b->Font()->Size());
    ASSERT_EQ(a->Lines()->Count(), b->Lines()->Count());
    for (int i = 0; i < a->Lines()->Count(); ++i) {
        EXPECT_EQ(a->Lines()->Item(i)->KeyField(), b->Lines()->Item(i)->KeyField());
        EXPECT_EQ(a->Lines()->Item(i)->Width(), b->Lines()->Item(i)->Width());
        EXPECT_EQ(a->Lines()->Item(i)->DataSet(), b->Lines()->Item(i)->DataSet());
    }
    EXPECT_EQ(a->Link(), b->Link());
    EXPECT_EQ(a->Partner(), b->Partner());
    EXPECT_EQ(a->extra, b->extra);
    EXPECT_EQ(a->blob, b->blob);
}

// Expects an EReadError and, when a message is given, exactly that message; exceptions of other
// types are not caught here.
void expectReadError(const QByteArray& bytes, TPersistentCore* into, TComponentCore* root,
                     const QString& message = QString()) {
    try {
        ReadPropertiesFromBytes(bytes, into, root);
        ADD_FAILURE() << "read succeeded: " << bytes.toHex().toStdString();
    } catch (const EReadError& e) {
        if (!message.isEmpty()) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

} // namespace

TEST(Filer, EveryValueTypeRoundTripsAndSkips) {
    struct Case {
        const char* what;
        std::function<void(TWriter&)> write;
        TValueType type;
        std::function<void(TReader&)> read;
    };
    const QString longAscii(256, 'L');
    const QString ascii255(255, 's');
    // Each case writes one value, names the type its first byte must carry, and reads the value
    // back. Integers take the smallest type that holds them: -128 fits int8, -129 needs int16, and
    // 32768 needs int32. A 256-character string needs the long string type while 255 characters
    // still fit the short one.
    const Case cases[] = {
        {"int8", [](TWriter& w) { w.WriteInteger(-128); }, vaInt8,
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -128); }},
        {"int16 low", [](TWriter& w) { w.WriteInteger(-129); }, vaInt16,
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), -129); }},
        {"int16 high", [](TWriter& w) { w.WriteInteger(32767); }, vaInt16,
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), 32767); }},
        {"int32", [](TWriter& w) { w.WriteInteger(32768); }, vaInt32,
         [](TReader& r) { EXPECT_EQ(r.ReadInteger(), 32768); }},
        {"int64", [](TWriter& w) { w.WriteInteger(1LL << 31); }, vaInt64,
         [](TReader& r) { EXPECT_EQ(r.ReadInt64(), 1LL << 31); }},
        {"extended", [](TWriter& w) { w.WriteFloat(std::numbers::pi); }, vaExtended,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), std::numbers::pi); }},
        {"extended subnormal", [](TWriter& w) { w.WriteFloat(-4.9e-324); }, vaExtended,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -4.9e-324); }},
        {"extended max", [](TWriter& w) { w.WriteFloat(1.7976931348623157e308); }, vaExtended,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 1.7976931348623157e308); }},
        {"extended infinity", [](TWriter& w) { w.WriteFloat(-HUGE_VAL); }, vaExtended,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -HUGE_VAL); }},
        {"extended nan", [](TWriter& w) { w.WriteFloat(std::nan("")); }, vaExtended,
         [](TReader& r) { EXPECT_TRUE(std::isnan(r.ReadFloat())); }},
        {"single", [](TWriter& w) { w.WriteSingle(0.5f); }, vaSingle,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 0.5); }},
        {"double", [](TWriter& w) { w.WriteDouble(0.1); }, vaDouble,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 0.1); }},
        {"currency", [](TWriter& w) { w.WriteCurrency(-12.3456); }, vaCurrency,
         [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -12.3456); }},
        {"date", [](TWriter& w) { w.WriteDate(-1.25); }, vaDate,
         [](TReader& r) {
             // The whole part -1 is one day back from 30 December 1899, and the fraction 0.25 adds
             // a quarter day forward, giving 6:00 on 29 December.
             EXPECT_EQ(r.ReadVariant().toDateTime(),
                       QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
         }},
        {"string 255", [&](TWriter& w) { w.WriteString(ascii255); }, vaString,
         [&](TReader& r) { EXPECT_EQ(r.ReadString(), ascii255); }},
        {"lstring", [&](TWriter& w) { w.WriteString(longAscii); }, vaLString,
         [&](TReader& r) { EXPECT_EQ(r.ReadString(), longAscii); }},
        {"utf8", [](TWriter& w) { w.WriteString("Ünïcödé ✓"); }, vaUTF8String,
         [](TReader& r) { EXPECT_EQ(r.ReadString(), "Ünïcödé ✓"); }},
        {"wstring", [](TWriter& w) { w.WriteWideString("Wide ✓"); }, vaWString,
         [](TReader& r) { EXPECT_EQ(r.ReadString(), "Wide ✓"); }},
        {"ident", [](TWriter& w) { w.WriteIdent("alClient"); }, vaIdent,
         [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "alClient"); }},
        {"false", [](TWriter& w) { w.WriteBoolean(false); }, vaFalse,
         [](TReader& r) { EXPECT_FALSE(r.ReadBoolean()); }},
        {"true ident", [](TWriter& w) { w.WriteIdent("True"); }, vaTrue,
         [](TReader& r) { EXPECT_TRUE(r.ReadBoolean()); }},
        {"nil", [](TWriter& w) { w.WriteIdent("nil"); }, vaNil,
         [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "nil"); }},
        {"null", [](TWriter& w) { w.WriteVariant(QVariant()); }, vaNull,
         [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "Null"); }},
        {"binary", [](TWriter& w) { w.WriteBinary(QByteArray("\0\xff", 2)); }, vaBinary,
         [](TReader& r) { EXPECT_EQ(r.ReadBinary(), QByteArray("\0\xff", 2)); }},
        {"set",
         [](TWriter& w) {
             w.WriteSet({"opFirst", "opThird"});
         },
         vaSet,
         [](TReader& r) {
             EXPECT_EQ(r.ReadSet(), QStringList({"opFirst", "opThird"}));
         }},
        {"empty set", [](TWriter& w) { w.WriteSet({}); }, vaSet,
         [](TReader& r) { EXPECT_TRUE(r.ReadSet().isEmpty()); }},
        {"variant list",
         [](TWriter& w) {
             w.WriteVariant(QVariantList{1, "two", QVariantList{true}});
         },
         vaList,
         [](TReader& r) {
             EXPECT_EQ(r.ReadVariant(), QVariant(QVariantList{1, "two", QVariantList{true}}));
         }},
        {"collection",
         [](TWriter& w) {
             TTestCollection items;
             static_cast<TTestItem*>(items.Add())->SetKeyField("K");
             items.Add();
             w.WriteCollection(&items);
         },
         vaCollection,
         [](TReader& r) {
             // The target starts with one item and the read replaces its items, so the count is
             // two rather than three.
             TTestCollection items;
             items.Add();
             r.ReadCollection(&items);
             ASSERT_EQ(items.Count(), 2);
             EXPECT_EQ(items.Item(0)->KeyField(), "K");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker after the value shows that reading and skipping stop
        // exactly at its end.
        const QByteArray bytes = writeWith(c.write) + char(vaNull);
        ASSERT_EQ(TValueType(bytes[0]), c.type);
        TMemoryStream stream(bytes);
        TReader reader(&stream);
        EXPECT_EQ(reader.NextValue(), c.type);
        c.read(reader);
        EXPECT_EQ(stream.Position(), bytes.size() - 1);
        // SkipValue reads the type tag itself, so the stream is rewound to the start of the value.
        stream.SetPosition(0);
        reader.SkipValue();
        EXPECT_EQ(stream.Position(), bytes.size() - 1);
    }
}

// Text that UTF-8 cannot hold (a lone surrogate, which a UTF-16 value may
// bring) is written so that it comes back unit for unit.
TEST(Filer, TextWithLoneSurrogatesSurvivesWriting) {
    // Found by fuzzing: Items with one UTF-16 line "fro\uDF6D People".
    const QByteArray fuzzed =
        bytesOf({0x05, 0x49, 0x74, 0x65, 0x6d, 0x73, 0x01, 0x12, 0x0b, 0x00, 0x00, 0x00,
                 0x66, 0x00, 0x72, 0x00, 0x6f, 0x00, 0x6d, 0xdf, 0x20, 0x00, 0x50, 0x00,
                 0x65, 0x00, 0x6f, 0x00, 0x70, 0x00, 0x6c, 0x00, 0x65, 0x00, 0x00, 0x00});
    TTestComponent source;
    ReadPropertiesFromBytes(fuzzed, &source, nullptr);
    ASSERT_EQ(source.Items().size(), 1);
    EXPECT_EQ(source.Items()[0][3], QChar(char16_t(0xDF6D)));
    // A high surrogate at the end of Caption adds a second unpaired unit, this time in a plain
    // string property.
    source.SetCaption(QStringLiteral("end") + QChar(char16_t(0xD800)));

    TTestComponent copy;
    // Writes and reads back in one step; the equality checks below show that both unpaired units
    // survived.
    ReadPropertiesFromBytes(WritePropertiesToBytes(&source, nullptr), &copy, nullptr);
    EXPECT_EQ(copy.Items(), source.Items());
    EXPECT_EQ(copy.Caption(), source.Caption());
}

TEST(Filer, KnownEncodings) {
    // Extended: significand with explicit integer bit, then sign + exponent.
    EXPECT_EQ(writeWith([](TWriter& w) { w.WriteFloat(1.0); }),
              bytesOf({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    EXPECT_EQ(writeWith([](TWriter& w) { w.WriteFloat(-2.5); }),
              bytesOf({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}));
    // Integers take the smallest type: -2 fits one byte as 0xFE, while 0x1234 needs two bytes,
    // stored low byte first.
    EXPECT_EQ(writeWith([](TWriter& w) { w.WriteInteger(-2); }), bytesOf({2, 0xFE}));
    EXPECT_EQ(writeWith([](TWriter& w) { w.WriteInteger(0x1234); }), bytesOf({3, 0x34, 0x12}));

    // A collection item as a lookup level writes it: reference by name, two
    // short strings, the default Width left out.
    Scene scene;
    // This QCont belongs to the form that is the writer's root, so the item refers to it by its
    // bare name.
    auto* qcont = new TComponent(scene.form);
    qcont->SetName("QCont");
    TTestCollection levels;
    auto* level = static_cast<TTestItem*>(levels.Add());
    level->SetDataSet(qcont);
    level->SetKeyField("Id");
    level->SetResultFields("Id;Name");
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.SetRoot(scene.form);
    writer.WriteCollection(&levels);
    // Each stored property appears as its short-string name, a one-byte value type and its value
    // as a short string; the two closing zero bytes end the item and the collection.
    const QByteArray expected = bytesOf({14, 1}) + shortString("DataSet") + char(7) +
                                shortString("QCont") + shortString("KeyField") + char(6) +
                                shortString("Id") + shortString("ResultFields") + char(6) +
                                shortString("Id;Name") + bytesOf({0, 0});
    EXPECT_EQ(stream.Bytes(), expected);
}

TEST(Filer, PublishedPropertiesRoundTrip) {
    Scene scene;
    TTestComponent* source = makeRichComponent(scene);
    const QByteArray bytes = WritePropertiesToBytes(source, scene.form);
    // Properties of nested objects are written under dotted names, one entry per changed property.
    EXPECT_TRUE(bytes.contains(shortString("SQL.Strings")));
    EXPECT_TRUE(bytes.contains(shortString("Font.Name")));
    EXPECT_FALSE(bytes.contains("Font.Size")); // still the font's default
    // The link to the module's QCont belongs to another owner, so it is written with the module's
    // name in front.
    EXPECT_TRUE(bytes.contains(shortString("DM1.QCont")));
    EXPECT_FALSE(bytes.contains("OnChange"));
    EXPECT_FALSE(bytes.contains("Hidden"));
    EXPECT_FALSE(bytes.contains("objectName"));

    // The source is renamed after writing, which shows that the target's name Rich comes from the
    // stream.
    source->SetName("Source");
    auto* target = new TTestComponent(scene.form);
    target->Lines()->Add(); // replaced by what the stream holds
    ReadPropertiesFromBytes(bytes, target, scene.form);
    EXPECT_EQ(target->Name(), "Rich");
    expectSameState(source, target);
    EXPECT_FALSE(target->OnChange());
    EXPECT_EQ(target->loadedCount, 1);
    // Loaded ran once and already saw the resolved link, so references are fixed up before Loaded
    // is called.
    EXPECT_EQ(target->linkWhenLoaded, scene.qcont);
    EXPECT_FALSE(target->IsLoading());
}

TEST(Filer, DefaultsAreLeftOut) {
    TTestComponent fresh;
    // With every property at its default, only the closing zero byte is written.
    EXPECT_EQ(WritePropertiesToBytes(&fresh, nullptr), bytesOf({0}));

    // Align and Options have defaults only the prototype knows: alNone and
    // the empty set differ from them and are written.
    fresh.SetAlign(TTestComponent::alNone);
    fresh.SetOptions({});
    // One item whose properties are all at their defaults still writes an empty item inside the
    // collection.
    fresh.Lines()->Add();
    const QByteArray expected = shortString("Align") + char(vaIdent) + shortString("alNone") +
                                shortString("Options") + bytesOf({vaSet, 0}) +
                                shortString("Lines") + bytesOf({vaCollection, 1, 0, 0, 0});
    EXPECT_EQ(WritePropertiesToBytes(&fresh, nullptr), expected);

    TTestComponent target;
    ReadPropertiesFromBytes(expected, &target, nullptr);
    EXPECT_EQ(target.Align(), TTestComponent::alNone);
    EXPECT_EQ(target.Options(), TTestComponent::TOptions());
    ASSERT_EQ(target.Lines()->Count(), 1);
    // The item read back has no stored Width, so it keeps the default of 64.
    EXPECT_EQ(target.Lines()->Item(0)->Width(), 64);
}

TEST(Filer, PropertiesWithoutStoredDefaultAreAlwaysWritten) {
    // Column sits between two properties left out at their defaults, and keeps
    // its place in declaration order when it is written.
    for (const QMetaObject* itemClass :
         {&TTestColumnItem::staticMetaObject, &TTestColumnItemPlus::staticMetaObject}) {
        SCOPED_TRACE(itemClass->className());
        TCollection source(itemClass);
        source.Add();
        static_cast<TTestColumnItem*>(source.Add())->SetName("B");
        const QByteArray bytes = writeWith([&](TWriter& w) { w.WriteCollection(&source); });
        // Column is written in each item, including the first one, for which nothing else is
        // written.
        const QByteArray column = shortString("Column") + bytesOf({vaInt8, 0});
        EXPECT_EQ(bytes, bytesOf({vaCollection, vaList}) + column + bytesOf({vaNull, vaList}) +
                             shortString("Name") + char(vaString) + shortString("B") + column +
                             bytesOf({vaNull, vaNull}));
    }
    const QMetaObject* item = &TTestColumnItem::staticMetaObject;
    // IsStoredAlways tells the two apart: Column must always be written, while Width is written
    // only when it differs from its default.
    EXPECT_TRUE(IsStoredAlways(item, item->property(item->indexOfProperty("Column"))));
    EXPECT_FALSE(IsStoredAlways(item, item->property(item->indexOfProperty("Width"))));
}

TEST(Filer, WidgetPropertiesOfQtAreNotStreamed) {
    TTestControl control;
    control.setGeometry(5, 6, 70, 80);
    control.setToolTip("tip");
    control.setEnabled(false);
    control.SetCaption("Hi");
    const QByteArray bytes = WritePropertiesToBytes(&control, nullptr);
    // Only Caption is written; geometry, tool tip and enabled state belong to QWidget and are not
    // streamed.
    EXPECT_EQ(bytes, shortString("Caption") + char(vaString) + shortString("Hi") + bytesOf({0}));
    // Reading refuses a Qt widget property by name, just like any other name that is not streamed.
    expectReadError(shortString("toolTip") + char(vaString) + shortString("x") + bytesOf({0}),
                    &control, nullptr, "Property toolTip does not exist");
}

TEST(Filer, ASubclassDeclarationHidesItsBasesProperty) {
    TTestRedeclared source;
    source.SetCaptionCode(42);
    source.SetNumber(7);
    const QByteArray bytes = WritePropertiesToBytes(&source, nullptr);
    // Once, as the subclass's integer; the unstored Number not at all.
    EXPECT_EQ(bytes, shortString("Caption") + bytesOf({vaInt8, 42, 0}));

    TTestRedeclared target;
    ReadPropertiesFromBytes(bytes, &target, nullptr);
    // The integer 42 is read into the subclass's Caption, which returns it as text.
    EXPECT_EQ(target.Caption(), "42");
}

TEST(Filer, CustomPropertiesUseTheirOwnProcedures) {
    TTestComponent source;
    source.extra = {7, 300};
    source.blob = "raw";
    const QByteArray bytes = WritePropertiesToBytes(&source, nullptr);
    // Extra is a list of integers: 7 in one byte, and 300 in two bytes stored low byte first, 44 +
    // 1 × 256. Blob is written as binary with a four-byte length of 3 before the raw bytes.
    const QByteArray expected =
        shortString("Extra") + bytesOf({vaList, vaInt8, 7, vaInt16, 44, 1, 0}) +
        shortString("Blob") + bytesOf({vaBinary, 3, 0, 0, 0}) + "raw" + bytesOf({0});
    EXPECT_EQ(bytes, expected);

    // Names of custom properties match without regard to case.
    QByteArray shouted = bytes;
    // Only letter case changes, so the lengths and the short strings stay valid.
    shouted.replace("Extra", "EXTRA").replace("Blob", "bLOB");
    TTestComponent target;
    ReadPropertiesFromBytes(shouted, &target, nullptr);
    EXPECT_EQ(target.extra, source.extra);
    EXPECT_EQ(target.blob, "raw");

    // An unknown name fails with its full dotted path, whether it is unknown at the top, inside
    // Font, or below a property that is not an object.
    expectReadError(shortString("Bogus") + bytesOf({vaNull, 0}), &target, nullptr,
                    "Property Bogus does not exist");
    expectReadError(shortString("Font.Bogus") + bytesOf({vaNull, 0}), &target, nullptr,
                    "Property Font.Bogus does not exist");
    expectReadError(shortString("Caption.Length") + bytesOf({vaNull, 0}), &target, nullptr,
                    "Property Caption.Length does not exist");
}

TEST(Filer, CollectionsRoundTripThroughSetters) {
    Scene scene;
    TTestCollection source;
    auto* first = static_cast<TTestItem*>(source.Add());
    first->SetKeyField("Id");
    first->SetDataSet(scene.qcont);
    auto* second = static_cast<TTestItem*>(source.Add());
    second->SetWidth(10);

    TMemoryStream stream;
    TWriter writer(&stream);
    writer.SetRoot(scene.form);
    writer.WriteCollection(&source);
    // Width is written only once, for the second item, because the first keeps its default.
    EXPECT_EQ(stream.Bytes().count("Width"), 1);

    TTestCollection target;
    for (int i = 0; i < 3; ++i)
        target.Add();
    // The three existing items are replaced by the two read, and updates is cleared so only the
    // read's notifications are counted.
    target.updates.clear();
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.SetRoot(scene.form);
    reader.ReadCollection(&target);
    // The DataSet reference waits as one pending fixup until FixupReferences resolves it against
    // the root.
    EXPECT_EQ(reader.FixupCount(), 1);
    reader.FixupReferences();
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Item(0)->KeyField(), "Id");
    EXPECT_EQ(target.Item(0)->DataSet(), scene.qcont);
    EXPECT_EQ(target.Item(0)->Width(), 64);
    EXPECT_EQ(target.Item(1)->Width(), 10);
    // The whole read is one update.
    EXPECT_EQ(target.updates, QList<TCollectionItem*>({nullptr}));
}

TEST(Filer, ReferencesResolveAcrossOwners) {
    Scene scene;
    auto* source = new TTestComponent(scene.form);
    source->SetLink(scene.qcont);      // another owner: "DM1.QCont"
    source->SetPartner(scene.sibling); // same root: "Sibling"
    const QByteArray bytes = WritePropertiesToBytes(source, scene.form);
    EXPECT_TRUE(bytes.contains(char(vaIdent) + shortString("DM1.QCont")));
    EXPECT_TRUE(bytes.contains(char(vaIdent) + shortString("Sibling")));

    // Read on another form: the sibling is found there, the module globally.
    TComponent otherForm;
    otherForm.SetName("Form2");
    auto* otherSibling = new TTestComponent(&otherForm);
    // Names resolve without regard to case, so SIBLING matches the stored Sibling.
    otherSibling->SetName("SIBLING");
    auto* target = new TTestComponent(&otherForm);
    ReadPropertiesFromBytes(bytes, target, &otherForm);
    EXPECT_EQ(target->Link(), scene.qcont);
    EXPECT_EQ(target->Partner(), otherSibling);

    // A reference to a component of the wrong class is refused.
    delete otherSibling;
    auto* plain = new TComponent(&otherForm);
    plain->SetName("Sibling");
    // The component named Sibling is now a plain TComponent, so the Partner reference is refused.
    expectReadError(bytes, new TTestComponent(&otherForm), &otherForm,
                    "Invalid property value: 'Sibling' is not a nuv::test::TTestComponent");

    UnregisterGlobalComponent(scene.module);
    auto* orphan = new TTestComponent(&otherForm);
    // With the module unregistered, DM1.QCont cannot be found anywhere.
    expectReadError(bytes, orphan, &otherForm, "Unresolved reference to 'DM1.QCont'");
    // Loading still ends after a failed fixup: Loaded ran once and the target left the loading
    // state.
    EXPECT_EQ(orphan->loadedCount, 1);
    EXPECT_FALSE(orphan->IsLoading());
}

TEST(Filer, MalformedStreamsRaiseReadErrors) {
    Scene scene;
    TTestComponent* rich = makeRichComponent(scene);
    const QByteArray valid = WritePropertiesToBytes(rich, scene.form);
    ASSERT_GT(valid.size(), 300);
    // Every proper prefix of a valid stream, including the empty one, must fail with EReadError
    // rather than read as a complete stream.
    for (qsizetype cut = 0; cut < valid.size(); ++cut) {
        TComponent root;
        TTestComponent target(&root);
        try {
            ReadPropertiesFromBytes(valid.left(cut), &target, &root);
            ADD_FAILURE() << "truncated at " << cut << " read without error";
        } catch (const EReadError&) {
        }
    }

    TTestComponent target;
    const QByteArray end = bytesOf({0});
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Lengths larger than the bytes left give a stream read error, and a negative binary length
    // gives a format error. Values of the wrong type or outside the property's range give an
    // invalid value error. The deep nesting case accepts any message.
    const Case cases[] = {
        {"unknown value type", shortString("Caption") + char(0x40) + end, "Invalid stream format"},
        {"huge length",
         shortString("Caption") + bytesOf({vaLString, 0xFF, 0xFF, 0xFF, 0x7F}) + "abc" + end,
         "Stream read error"},
        {"negative length", shortString("Data") + bytesOf({vaBinary, 0xF0, 0xFF, 0xFF, 0xFF}) + end,
         "Invalid stream format"},
        {"huge wide string",
         shortString("Caption") + bytesOf({vaWString, 0x00, 0x00, 0x00, 0x40}) + "ab" + end,
         "Stream read error"},
        {"short string past the end", shortString("Caption") + bytesOf({vaString, 200}) + "ab",
         "Stream read error"},
        {"wrong value type", shortString("Active") + char(vaString) + shortString("yes") + end,
         "Invalid property value"},
        {"two characters for one", shortString("Mark") + char(vaString) + shortString("**") + end,
         "Invalid property value"},
        {"unknown enum key", shortString("Align") + char(vaIdent) + shortString("alMiddle") + end,
         "Invalid property value"},
        {"unknown set member", shortString("Options") + char(vaSet) + shortString("opNone") + end,
         "Invalid property value"},
        {"integer too large", shortString("Small") + bytesOf({vaInt32, 0, 0, 1, 0}) + end,
         "Invalid property value"},
        {"trailing bytes", end + end, "Invalid stream format"},
        {"deep nesting", shortString("Stamp") + QByteArray(100000, char(vaList)), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without a message accept any EReadError.
        expectReadError(c.bytes, &target, nullptr, c.message ? c.message : QString());
    }

    // Skipping and variants refuse nesting beyond reason too.
    TMemoryStream deep(QByteArray(100000, char(vaList)));
    TReader reader(&deep);
    EXPECT_THROW(reader.SkipValue(), EReadError);
    deep.SetPosition(0);
    // ReadVariant refuses the same deep nesting that SkipValue refuses.
    EXPECT_THROW(reader.ReadVariant(), EReadError);
}

// An enumeration takes only its members, by key or by number; a set only its
// members' names; an enumeration without keys only numbers its type holds.
// A refused value leaves the property as it was.
TEST(Filer, EnumerationsAndSetsTakeOnlyTheirMembers) {
    auto integer = [](qint64 n) { return writeWith([n](TWriter& w) { w.WriteInteger(n); }); };
    auto set = [](const QStringList& names) {
        return writeWith([names](TWriter& w) { w.WriteSet(names); });
    };
    // The qint64 minimum marks cases that must be refused; no accepted case expects that value.
    constexpr qint64 refused = std::numeric_limits<qint64>::min();
    struct Case {
        const char* property;
        QByteArray value;
        qint64 expected; // `refused` for a read error
    };
    // Shade accepts exactly 0 to 255. Options accepts member names such as opAll, but refuses a
    // numeric name like "8" and a bare integer.
    const Case cases[] = {
        {"Align", integer(TTestComponent::alClient), TTestComponent::alClient},
        {"Align", integer(-1), refused},
        {"Align", integer(TTestComponent::alClient + 1), refused},
        {"Align", integer(24840), refused},
        {"Align", integer(1LL << 32), refused}, // would wrap onto alNone
        {"Level", integer(TTestComponent::lvLow), TTestComponent::lvLow},
        {"Level", integer(-3), refused},
        {"Level", integer(1), refused}, // between members
        {"Level", integer(TTestComponent::lvHigh + 1), refused},
        {"Level", integer(256 + TTestComponent::lvHigh), refused}, // would wrap onto lvHigh
        {"Shade", integer(255), 255},
        {"Shade", integer(256), refused},
        {"Shade", integer(-1), refused},
        {"Options", set({"opAll"}), TTestComponent::opAll},
        {"Options", set({"opFirst", "8"}), refused},
        {"Options", integer(8), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.property, c.value.toHex()).toStdString());
        TTestComponent target;
        const QByteArray bytes = shortString(c.property) + c.value + bytesOf({0});
        // The value before reading is kept so a refused read can be shown to change nothing.
        const qint64 before = OrdinalValue(target.property(c.property));
        if (c.expected == refused) {
            expectReadError(bytes, &target, nullptr, "Invalid property value");
            EXPECT_EQ(OrdinalValue(target.property(c.property)), before);
        } else {
            ReadPropertiesFromBytes(bytes, &target, nullptr);
            EXPECT_EQ(OrdinalValue(target.property(c.property)), c.expected);
        }
    }
}

// What the reader would refuse is not written either: a number no member
// has, or set bits no member names (which the set's names would lose).
TEST(Filer, ValuesOutsideTheMembersAreNotWritten) {
    // Level 1 lies between members, and bit 8 is named by no option, so writing either one raises
    // EWriteError.
    const std::function<void(TTestComponent&)> setters[] = {
        [](TTestComponent& c) { c.SetLevel(TTestComponent::TLevel(1)); },
        [](TTestComponent& c) {
            c.SetOptions(TTestComponent::TOptions::fromInt(TTestComponent::opFirst | 8));
        },
    };
    for (const auto& set : setters) {
        TTestComponent source;
        set(source);
        EXPECT_THROW(WritePropertiesToBytes(&source, nullptr), EWriteError);
    }
}
