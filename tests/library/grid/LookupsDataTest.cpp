/*
 * Checks at the byte level how lookup definitions are written and read, both alone and through the
 * grid's "LookupsData" property. The helpers build the expected bytes: a one-byte length before
 * each name, and a value tag before each value. The fixture gives the form a grid and a source,
 * and gives data module "DM1" a second source. The module is registered globally, so a definition
 * can refer to its source as "DM1.SrcCountry". Reading resolves those references only after the
 * whole collection is in, so the tests read and then fix up.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/GlobalComponents.h"
#include "platform/core/Stream.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataModule.h"
#include "tests/library/grid/GridOwner.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The length fits in one byte, so the text must be under 256 bytes. "Lang" becomes the byte 4
// followed by the four letters.
QByteArray shortString(const QByteArray& text) {
    return char(text.size()) + text;
}

// text("KeyField", "Id") gives the name, then the vaString tag, then "Id" with its length byte.
QByteArray text(const char* name, const QByteArray& value) {
    return shortString(name) + char(vaString) + shortString(value);
}

// Each value is cut to one byte, which holds the value tags and the small numbers used here.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The root decides how references are written: a source on the form appears as "SrcLang", a source
// on the module as "DM1.SrcCountry".
QByteArray lookupsData(TNuvLookupCol& lookups, TComponentCore* root) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.SetRoot(root);
    WriteLookupsData(writer, lookups);
    return stream.Bytes();
}

// The stream is rewound to 0 after filling. FixupReferences then turns the stored source names
// into components, which is why ListSource is set after this call.
void readLookupsData(const QByteArray& bytes, TNuvLookupCol& lookups, TComponentCore* root) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.SetRoot(root);
    ReadLookupsData(reader, lookups);
    reader.FixupReferences();
}

// The grid "Grid1" on form "Form1" with two definitions: languages from a
// source of the form, countries from a source of data module "DM1" with
// every other setting away from its default.
struct LookupsStream : ::testing::Test {
    // Members are built in order, so form and module exist before the initializers below make
    // components owned by them.
    TComponent form;
    TDataModule module;
    GridOwner* grid = new GridOwner(&form);
    TDataSource* langSource = new TDataSource(&form);
    TDataSource* countrySource = new TDataSource(&module);

    void SetUp() override {
        form.SetName("Form1");
        module.SetName("DM1");
        // The registration lets references to "DM1" be written and resolved from a root on another
        // component. TearDown undoes it before the module dies.
        RegisterGlobalComponent(&module);
        grid->SetName("Grid1");
        langSource->SetName("SrcLang");
        countrySource->SetName("SrcCountry");
    }
    void TearDown() override { UnregisterGlobalComponent(&module); }

    // Besides its source, this definition sets only ListFieldIndex away from its default.
    void AddLanguage() {
        TNuvLookupItem* lang = grid->Add();
        lang->SetDataField("Lang");
        lang->SetListSource(langSource);
        lang->SetKeyField("Id");
        lang->SetResultFields("Id;Name");
        lang->SetListFieldIndex(1);
    }
    // The handlers set here must not show up in the bytes.
    void AddCountry() {
        TNuvLookupItem* country = grid->Add();
        country->SetDataField("Country");
        country->SetListSource(countrySource);
        country->SetKeyField("Code");
        country->SetHeadLine(false);
        country->SetHeadColor(255);
        country->SetHeadLineCount(2);
        country->SetFilterField("Continent");
        country->SetLevelUp("Up");
        country->SetLevelDown("Down");
        country->SetFilterKey("Cont");
        country->SetOptions(foAcceptTab | foKeyFieldShow);
        // Handlers are assigned in code; none is stored.
        country->SetOnEditData([](QObject*, TTypeShow, TFieldReturn*) {});
        country->SetOnFilter([](QObject*) { return QString(); });
    }

    // Settings at their defaults are left out, and the list ends with vaNull. The source is
    // written as a vaIdent name.
    static QByteArray LanguageItem() {
        return bytesOf({vaList}) + text("DataField", "Lang") + shortString("ListSource") +
               char(vaIdent) + shortString("SrcLang") + text("KeyField", "Id") +
               text("ResultFields", "Id;Name") + shortString("ListFieldIndex") +
               bytesOf({vaInt8, 1, vaNull});
    }
    // The set lists its member names and ends with a zero-length name. ListFieldIndex is written
    // although it is 0.
    static QByteArray CountryItem() {
        return bytesOf({vaList}) + text("DataField", "Country") + shortString("ListSource") +
               char(vaIdent) + shortString("DM1.SrcCountry") + text("KeyField", "Code") +
               shortString("HeadLine") + char(vaFalse) + shortString("HeadColor") +
               bytesOf({vaInt16, 255, 0}) + shortString("HeadLineCount") + bytesOf({vaInt8, 2}) +
               text("FilterField", "Continent") + text("LevelUp", "Up") +
               text("LevelDown", "Down") + text("FilterKey", "Cont") +
               shortString("ListFieldIndex") + bytesOf({vaInt8, 0}) + shortString("Options") +
               char(vaSet) + shortString("foAcceptTab") + shortString("foKeyFieldShow") +
               bytesOf({0, vaNull});
    }
};

// An empty collection still writes its two tags, but DefineProperties leaves LookupsData out
// entirely. Once there is a definition, LookupsData follows Name and the properties end with
// vaNull.
TEST_F(LookupsStream, TheDefinitionsAreWrittenAsACollectionOfTheirSettings) {
    EXPECT_EQ(lookupsData(grid->lookups, &form), bytesOf({vaCollection, vaNull}));
    EXPECT_FALSE(WritePropertiesToBytes(grid, &form).contains("LookupsData"));

    AddLanguage();
    const QByteArray one = char(vaCollection) + LanguageItem() + char(vaNull);
    EXPECT_EQ(lookupsData(grid->lookups, &form), one);
    EXPECT_EQ(WritePropertiesToBytes(grid, &form),
              text("Name", "Grid1") + shortString("LookupsData") + one + char(vaNull));

    AddCountry();
    EXPECT_EQ(lookupsData(grid->lookups, &form),
              char(vaCollection) + LanguageItem() + CountryItem() + char(vaNull));
}

TEST_F(LookupsStream, ReadingReplacesTheDefinitionsAndWritesTheSameBytesAgain) {
    AddLanguage();
    AddCountry();
    const QByteArray bytes = WritePropertiesToBytes(grid, &form);

    // The copy starts with a definition of its own, to show that reading replaces the definitions
    // instead of adding to them: there are two afterwards, not three.
    GridOwner copy;
    copy.Add()->SetDataField("Replaced");
    // A handler's name stored by another writer is passed over.
    QByteArray withHandler = bytes;
    // "Options" first occurs in the country item, so the handler name lands inside that item.
    withHandler.insert(withHandler.indexOf(shortString("Options")),
                       shortString("OnEditData") + char(vaIdent) + shortString("Form1EditData"));
    ReadPropertiesFromBytes(withHandler, &copy, &form);
    // The stored handler name is dropped, so the copy writes exactly the original bytes.
    EXPECT_EQ(WritePropertiesToBytes(&copy, &form), bytes);
    ASSERT_EQ(copy.lookups.Count(), 2);
    EXPECT_EQ(copy.lookups.Lookup(0)->ListSource(), langSource);
    EXPECT_EQ(copy.lookups.Lookup(1)->ListSource(), countrySource);
    EXPECT_EQ(copy.lookups.Lookup(1)->ListFieldIndex(), 0);
    EXPECT_FALSE(copy.lookups.Lookup(1)->OnEditData());

    // The copy is told when a source read for it goes away.
    TComponentCore* const removed = countrySource;
    // Deleting the source takes it out of the module, and the copy that read it is told.
    delete countrySource;
    EXPECT_EQ(copy.removed, QList<TComponentCore*>{removed});
    EXPECT_EQ(copy.lookups.Lookup(1)->ListSource(), nullptr);
    EXPECT_EQ(copy.lookups.Lookup(0)->ListSource(), langSource);
}

// Every damaged stream must raise EReadError and leave the target as it was: the same one
// definition, the same object and the same bytes.
TEST_F(LookupsStream, ADamagedStreamRaisesAndLeavesTheDefinitionsAsTheyWere) {
    AddLanguage();
    AddCountry();
    const QByteArray good = lookupsData(grid->lookups, &form);
    QList<QByteArray> damaged;
    // Cuts run from 0 to size - 1, so every prefix short of the whole stream is tried, the empty
    // one included.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        damaged << good.left(cut);
    auto garbled = [&](const QByteArray& from, const QByteArray& to) {
        // A failed assertion here ends only the lambda, and the test goes on.
        ASSERT_TRUE(good.contains(from));
        damaged << QByteArray(good).replace(from, to);
    };
    // The collection's opening tag becomes a list tag.
    garbled(bytesOf({vaCollection, vaList}), bytesOf({vaList, vaList}));
    garbled(shortString("Options"), shortString("Bogus"));
    garbled(shortString("foKeyFieldShow"), shortString("foBogus"));
    // An integer setting gets a string tag.
    garbled(shortString("ListFieldIndex") + char(vaInt8),
            shortString("ListFieldIndex") + char(vaString));
    // KeyField's vaString tag becomes another byte.
    garbled(text("KeyField", "Code"), shortString("KeyField") + bytesOf({99, 4}) + "Code");
    // HeadLineCount's one-byte integer becomes a four-byte one.
    garbled(shortString("HeadLineCount") + bytesOf({vaInt8, 2}),
            shortString("HeadLineCount") + bytesOf({vaInt32, 0, 0, 1, 0}));

    GridOwner target;
    TNuvLookupItem* old = target.Add();
    old->SetDataField("Old");
    old->SetListSource(langSource);
    // Settings away from their defaults make the old definition show up in before, so any partial
    // change would be caught.
    old->SetListFieldIndex(-1);
    const QByteArray before = lookupsData(target.lookups, &form);
    for (const QByteArray& stream : damaged) {
        SCOPED_TRACE(stream.toHex().toStdString());
        EXPECT_THROW(readLookupsData(stream, target.lookups, &form), EReadError);
        EXPECT_EQ(lookupsData(target.lookups, &form), before);
        ASSERT_EQ(target.lookups.Count(), 1);
        EXPECT_EQ(target.lookups.Lookup(0), old);
    }
    // After all the failures, the intact stream still reads and writes back the same bytes.
    readLookupsData(good, target.lookups, &form);
    EXPECT_EQ(lookupsData(target.lookups, &form), good);
}

// A grid's own item class adds its own setting to each item.
TEST_F(LookupsStream, AGridsOwnItemClassIsWrittenAndReadWithItsSettings) {
    GridOwner tagged(nullptr, &TaggedLookupItem::staticMetaObject);
    auto* item = static_cast<TaggedLookupItem*>(tagged.lookups.Add());
    item->SetDataField("Lang");
    item->SetHint("wide");
    const QByteArray bytes = lookupsData(tagged.lookups, &form);
    // Hint is written after the base settings, and ListFieldIndex is written at 0 as usual.
    EXPECT_EQ(bytes, bytesOf({vaCollection, vaList}) + text("DataField", "Lang") +
                         shortString("ListFieldIndex") + bytesOf({vaInt8, 0}) +
                         text("Hint", "wide") + bytesOf({vaNull, vaNull}));

    // Only a collection of the same item class reads Hint back.
    GridOwner copy(nullptr, &TaggedLookupItem::staticMetaObject);
    readLookupsData(bytes, copy.lookups, &form);
    auto* read = qobject_cast<TaggedLookupItem*>(copy.lookups.Lookup(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Hint(), "wide");
    // A plain grid knows no such setting.
    EXPECT_THROW(readLookupsData(bytes, grid->lookups, &form), EReadError);
}

} // namespace
