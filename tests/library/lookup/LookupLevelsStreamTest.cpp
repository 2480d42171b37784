#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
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
        auto* level = static_cast<TNuvLookupLevelItem*>(field->LookupLevels()->Add());
        level->SetDataSet(cont);
        level->SetKeyField("Id");
        level->SetResultFields("Id;Name");
    }
    // Read into a field of no owner, so the names read do not collide.
    static std::unique_ptr<TNuvLookField> NewField() { return std::make_unique<TNuvLookField>(); }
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

QByteArray shortString(const QByteArray& text) {
    return char(text.size()) + text;
}

TEST_F(LookupLevelsStream, IsWrittenInTheStreamsOwnEncodingAndReadBack) {
    const QByteArray bytes = WritePropertiesToBytes(field, &module);
    const QByteArray levels =
        shortString("LookupLevelsData") + char(14) + char(1) + shortString("DataSet") + char(7) +
        shortString("QCont") + shortString("KeyField") + char(6) + shortString("Id") +
        shortString("ResultFields") + char(6) + shortString("Id;Name") + char(0) + char(0);
    EXPECT_TRUE(bytes.contains(levels)) << bytes.toHex().toStdString();
    EXPECT_FALSE(bytes.contains("LookupLevels" + QByteArray(1, char(14))));

    auto copy = NewField();
    ReadPropertiesFromBytes(bytes, copy.get(), &module);
    EXPECT_EQ(Levels(copy.get()), QStringList{"QCont||Id|Id;Name"});
    // The copy hears of the dataset's removal too.
    delete cont;
    EXPECT_EQ(Levels(copy.get()), QStringList{"-||Id|Id;Name"});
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
    garbled[start + 16] = char(6); // a text where the collection should be
    QList<QByteArray> damaged{garbled};
    for (qsizetype cut = start; cut < bytes.size() - 1; ++cut)
        damaged << bytes.left(cut);
    auto target = NewField();
    auto* old = static_cast<TNuvLookupLevelItem*>(target->LookupLevels()->Add());
    old->SetKeyField("Old");
    for (const QByteArray& stream : damaged) {
        EXPECT_THROW(ReadPropertiesFromBytes(stream, target.get(), &module), EReadError)
            << stream.size();
        EXPECT_EQ(Levels(target.get()), QStringList{"-||Old|"}) << stream.size();
    }
}

} // namespace
