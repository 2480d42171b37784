/*
 * Tests how a lookup field's and a combo's levels pass through the property stream. The fixture
 * puts a TMemTable named QCont and a lookup field with one level on that table into data module
 * DM1. The tests write properties to bytes and search them for exact byte runs built with
 * shortString, then read them into fresh objects whose level dataset must resolve to QCont. They
 * also check that an empty level list writes nothing, and that a damaged stream leaves an existing
 * level list untouched. The last test round-trips a whole data module holding a list field and a
 * lookup field.
 */
#include "library/Initialization.h"
#include "library/data/NuvTable.h"
#include "library/list/NuvListField.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Strings.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DataModule.h"

#include <gtest/gtest.h>
#include <memory>

using namespace nuv;

namespace {

// A data module with the continents query and a lookup field whose one
// level is that query.
class LookupLevelsStream : public ::testing::Test {
protected:
    void SetUp() override {
        module.SetName("DM1");
        cont = new TMemTable(&module);
        cont->SetName("QCont");
        field = new TNuvLookField(&module);
        field->SetName("CountryName1");
        // The fixture's only level: key Id and result fields Id;Name on QCont, with no filter
        // field.
        auto* level = static_cast<TNuvLookupLevelItem*>(field->LookupLevels()->Add());
        level->SetDataSet(cont);
        level->SetKeyField("Id");
        level->SetResultFields("Id;Name");
    }
    // Read into a field of no owner, so the names read do not collide.
    static std::unique_ptr<TNuvLookField> NewField() { return std::make_unique<TNuvLookField>(); }
    // Writes each level as dataset name (or "-" with none), filter field, key field and result
    // fields, joined by "|"; the fixture's level gives "QCont||Id|Id;Name".
    static QStringList Levels(TNuvLookField* f) {
        QStringList levels;
        for (int i = 0; i < f->LookupLevels()->Count(); ++i)
            levels << QString("%1|%2|%3|%4")
                          .arg(f->LookupLevels()->DataSet(i) ? f->LookupLevels()->DataSet(i)->Name()
                                                             : "-")
                          .arg(f->LookupLevels()->FilterField(i), f->LookupLevels()->KeyField(i),
                               f->LookupLevels()->ResultFields(i));
        return levels;
    }

    TDataModule module;
    TMemTable* cont = nullptr;
    TNuvLookField* field = nullptr;
};

// Puts the length in one byte before the text, so "Id" becomes the byte 2 then "Id"; this only
// holds for text up to 255 bytes.
QByteArray shortString(const QByteArray& text) {
    return char(text.size()) + text;
}

TEST_F(LookupLevelsStream, IsWrittenInTheStreamsOwnEncodingAndReadBack) {
    const QByteArray bytes = WritePropertiesToBytes(field, &module);
    // The levels have to appear under the name LookupLevelsData with each item's DataSet, KeyField
    // and ResultFields; the single bytes between names are taken as the writer emits them.
    const QByteArray levels =
        shortString("LookupLevelsData") + char(14) + char(1) + shortString("DataSet") + char(7) +
        shortString("QCont") + shortString("KeyField") + char(6) + shortString("Id") +
        shortString("ResultFields") + char(6) + shortString("Id;Name") + char(0) + char(0);
    EXPECT_TRUE(bytes.contains(levels)) << bytes.toHex().toStdString();
    // The levels must not also be written under the plain name LookupLevels.
    EXPECT_FALSE(bytes.contains("LookupLevels" + QByteArray(1, char(14))));

    auto copy = NewField();
    // Reading with module as root lets the stored name QCont resolve back to the fixture's table.
    ReadPropertiesFromBytes(bytes, copy.get(), &module);
    EXPECT_EQ(Levels(copy.get()), QStringList{"QCont||Id|Id;Name"});
    // The copy hears of the dataset's removal too.
    delete cont;
    EXPECT_EQ(Levels(copy.get()), QStringList{"-||Id|Id;Name"});
}

TEST_F(LookupLevelsStream, AComboWritesAndReadsItsLevelsAsTheFieldDoes) {
    TNuvDBLookupCombo combo(&module);
    combo.SetName("Combo1");
    // Assign gives the combo the same level settings as the field, so the two should write
    // identical level bytes.
    combo.LookupLevels()->Assign(field->LookupLevels());
    const QByteArray fieldBytes = WritePropertiesToBytes(field, &module);
    // From the property's name to the end of its list (after "Id;Name").
    const qsizetype start = fieldBytes.indexOf("\x10LookupLevelsData");
    // Seven is the length of "Id;Name", and the two bytes that follow it close the list, as the
    // expected bytes of the first test end.
    const qsizetype end = fieldBytes.indexOf("Id;Name", start) + 7 + 2;
    ASSERT_GT(start, 0);
    const QByteArray levels = fieldBytes.mid(start, end - start);
    const QByteArray bytes = WritePropertiesToBytes(&combo, &module);
    EXPECT_TRUE(bytes.contains(levels)) << bytes.toHex().toStdString();

    TNuvDBLookupCombo copy;
    ReadPropertiesFromBytes(bytes, &copy, &module);
    ASSERT_EQ(copy.LookupLevels()->Count(), 1);
    EXPECT_EQ(copy.LookupLevels()->DataSet(0), cont);
    EXPECT_EQ(copy.LookupLevels()->ResultFields(0), "Id;Name");
    // The copy hears of the dataset's removal too.
    delete cont;
    EXPECT_EQ(copy.LookupLevels()->DataSet(0), nullptr);
    // With no levels left the property must not be written at all.
    combo.LookupLevels()->Clear();
    EXPECT_FALSE(WritePropertiesToBytes(&combo, &module).contains("LookupLevelsData"));
}

TEST_F(LookupLevelsStream, IsLeftOutWithoutLevels) {
    field->LookupLevels()->Clear();
    EXPECT_FALSE(WritePropertiesToBytes(field, &module).contains("LookupLevelsData"));
}

TEST_F(LookupLevelsStream, ADamagedStreamRaisesAndLeavesTheLevelsAsTheyWere) {
    const QByteArray bytes = WritePropertiesToBytes(field, &module);
    const qsizetype start = bytes.indexOf("LookupLevelsData");
    ASSERT_GT(start, 0);
    QByteArray garbled = bytes;
    // start + 16 is the byte right after the 16-character name, where the first test expects the
    // byte 14.
    garbled[start + 16] = char(6); // a text where the collection should be
    QList<QByteArray> damaged{garbled};
    // Besides the garbled copy, every prefix is tried, cut anywhere from the start of the name up
    // to two bytes before the end.
    for (qsizetype cut = start; cut < bytes.size() - 1; ++cut)
        damaged << bytes.left(cut);
    auto target = NewField();
    // The target already holds one level keyed Old, so any partly read list would show up as a
    // change.
    auto* old = static_cast<TNuvLookupLevelItem*>(target->LookupLevels()->Add());
    old->SetKeyField("Old");
    for (const QByteArray& stream : damaged) {
        EXPECT_THROW(ReadPropertiesFromBytes(stream, target.get(), &module), EReadError)
            << stream.size();
        // Every failed read must leave exactly the old level in place.
        EXPECT_EQ(Levels(target.get()), QStringList{"-||Old|"}) << stream.size();
    }
}

} // namespace

namespace {

// A data module file holds the lookup and list fields inside their dataset,
// with their own and custom properties.
TEST(LookupDataModuleFile, ReadsBackWithEveryFieldSetting) {
    // The library is set up before the block and finalized after it, so that module and copy are
    // destroyed while it is still initialized.
    InitializeNuvLibrary();
    {
        TDataModule module;
        module.SetName("DM1");
        auto* langs = new TMemTable(&module);
        langs->SetName("QLang");
        auto* cont = new TMemTable(&module);
        cont->SetName("QCont");
        auto* people = new TNuvTable(&module);
        people->SetName("TbPeople");
        auto* sex = new TNuvListField(&module);
        sex->SetName("TbPeopleSex");
        sex->SetFieldName("Sex");
        TStringList lines;
        // The text gives three lines, the first of them empty.
        lines.SetText("\nMale\nFemale");
        sex->SetValues(&lines);
        sex->SetDataSet(people);
        auto* lang = new TNuvLookField(&module);
        lang->SetName("TbPeopleLangName");
        lang->SetFieldName("LangName");
        lang->SetFieldKind(fkLookup);
        lang->SetLookupDataSet(langs);
        lang->SetKeyFields("Lang");
        lang->SetLookupKeyFields("Id");
        lang->SetLookupResultField("id;Name");
        lang->SetLookupAddFields("Font");
        lang->SetListFieldIndex(1);
        lang->SetOptions(DefaultLookFieldOptions | foValueNotInLookup);
        lang->SetSearchLimitList(slUseFilterRange);
        auto* level = static_cast<TNuvLookupLevelItem*>(lang->LookupLevels()->Add());
        level->SetDataSet(cont);
        level->SetKeyField("Id");
        level->SetResultFields("Id;Name");
        lang->SetDataSet(people);
        // The whole module is written with its children, so the fields are stored inside TbPeople.
        const QByteArray bytes = WriteComponentToBytes(&module);

        TDataModule copy;
        ReadComponentFromBytes(bytes, &copy);
        auto* readPeople = qobject_cast<TNuvTable*>(copy.FindComponent("TbPeople")->AsObject());
        ASSERT_TRUE(readPeople);
        // TbPeople was never opened and got no fields from definitions, so only Sex and LangName
        // are expected.
        ASSERT_EQ(readPeople->FieldCount(), 2);
        auto* readSex = qobject_cast<TNuvListField*>(readPeople->FieldByName("Sex"));
        ASSERT_TRUE(readSex);
        EXPECT_EQ(readSex->Values()->Text(), lines.Text());
        EXPECT_EQ(readSex->MaxValue(), 2);
        auto* readLang = qobject_cast<TNuvLookField*>(readPeople->FieldByName("LangName"));
        ASSERT_TRUE(readLang);
        EXPECT_EQ(readLang->LookupResultField(), "id;Name");
        EXPECT_EQ(readLang->LookupAddFields(), "Font");
        EXPECT_EQ(readLang->ListFieldIndex(), 1);
        EXPECT_EQ(readLang->Options(), DefaultLookFieldOptions | foValueNotInLookup);
        EXPECT_EQ(readLang->SearchLimitList(), slUseFilterRange);
        // Lookup and level datasets must resolve to the copy's own tables, not the original
        // module's.
        EXPECT_EQ(readLang->LookupDataSet(), copy.FindComponent("QLang")->AsObject());
        EXPECT_EQ(readLang->LookupLevels()->DataSet(0), copy.FindComponent("QCont")->AsObject());
        EXPECT_EQ(readLang->LookupLevels()->ResultFields(0), "Id;Name");
        // Writing the copy again must give the very same bytes, so nothing is lost or added on the
        // way back.
        EXPECT_EQ(WriteComponentToBytes(&copy), bytes);
    }
    FinalizeNuvLibrary();
}

} // namespace
