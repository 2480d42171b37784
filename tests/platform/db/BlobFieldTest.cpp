/*
 * Tests blob fields of the three blob types on the fresh record of an AllTypesTable. It checks
 * byte-exact loading and saving through files and streams, that a failed load keeps the old value
 * and its Modified flag, how blob and memo fields convert text, and that values stay with their
 * records across post, navigation and cancel.
 */
#include "platform/db/BlobField.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "tests/platform/db/AllTypesTable.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nuv;
using nuv::test::AllTypesTable;
using nuv::test::TempDir;

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// Every byte value, so that no conversion on the way goes unnoticed.
QByteArray allBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

TEST(BlobField, FilesAndStreamsCarryTheBytesUnchanged) {
    TempDir dir;
    AllTypesTable t;
    for (TFieldType type : {ftBlob, ftMemo, ftGraphic}) {
        auto* f = static_cast<TBlobField*>(t.Field(type));
        SCOPED_TRACE(FieldTypeName(type).toStdString());
        // Every byte value three times over, 768 bytes, checked both by size and by content.
        const QByteArray bytes = allBytes().repeated(3);

        // Modified is cleared first, so the check after the load shows that the load itself set
        // it.
        f->SetModified(false);
        f->LoadFromFile(dir.writeFile("in.bin", bytes));
        EXPECT_EQ(f->BlobSize(), bytes.size());
        EXPECT_TRUE(f->Modified());
        f->SaveToFile(dir.filePath("out.bin"));
        EXPECT_EQ(readFile(dir.filePath("out.bin")), bytes);

        TMemoryStream in(QByteArray("xyz"));
        in.SetPosition(2); // a whole stream is loaded, wherever it stands
        f->LoadFromStream(&in);
        TMemoryStream out(QByteArray("12"));
        out.SetPosition(2); // saving writes at the stream's position
        f->SaveToStream(&out);
        // The field held all of "xyz", and that was written after the two bytes already in out.
        EXPECT_EQ(out.Bytes(), "12xyz");

        // An empty content is Null.
        f->LoadFromFile(dir.writeFile("empty.bin", QByteArray()));
        // Loading an empty file makes the field Null.
        EXPECT_TRUE(f->IsNull());
        EXPECT_EQ(f->BlobSize(), 0);
        f->SaveToFile(dir.filePath("none.bin"));
        EXPECT_EQ(readFile(dir.filePath("none.bin")), QByteArray());
    }
}

TEST(BlobField, AFailedLoadKeepsTheValue) {
    TempDir dir;
    AllTypesTable t;
    auto* f = static_cast<TBlobField*>(t.Field(ftBlob));
    f->SetAsString("kept");
    f->SetModified(false);
    // Neither a missing file nor a null stream changes the value or sets Modified.
    EXPECT_THROW(f->LoadFromFile(dir.filePath("missing.bin")), EStreamError);
    EXPECT_THROW(f->LoadFromStream(nullptr), EStreamError);
    EXPECT_EQ(f->AsString(), "kept");
    EXPECT_FALSE(f->Modified());
    EXPECT_THROW(f->SaveToFile(dir.filePath("no/such/folder/out.bin")), EStreamError);
}

TEST(BlobField, BlobTextIsByteForByteMemoTextIsUtf8) {
    AllTypesTable t;
    auto* blob = static_cast<TBlobField*>(t.Field(ftBlob));
    auto* memo = static_cast<TBlobField*>(t.Field(ftMemo));
    const QString text = QString::fromUtf8("Grüße");

    blob->SetAsString(text);
    // A blob stores each character as one Latin-1 byte, so this text round-trips because all its
    // characters fit in Latin-1.
    EXPECT_EQ(blob->Bytes(), text.toLatin1());
    EXPECT_EQ(blob->AsString(), text);
    memo->SetAsString(text);
    EXPECT_EQ(memo->Bytes(), text.toUtf8());
    EXPECT_EQ(memo->Text(), text);
    // DisplayText shows a placeholder instead of the content: "(MEMO)" while the memo has content,
    // "(Memo)" once it is Null.
    EXPECT_EQ(memo->DisplayText(), "(MEMO)");

    memo->SetText("");
    // Setting empty text makes the memo Null.
    EXPECT_TRUE(memo->IsNull());
    EXPECT_EQ(memo->DisplayText(), "(Memo)");
}

TEST(BlobField, ValuesStayWithTheirRecord) {
    AllTypesTable t;
    t.Field(ftMemo)->SetAsString("first");
    t.table.Post();
    t.table.Append();
    t.Field(ftMemo)->SetAsString("second");
    t.table.Post();
    t.table.First();
    EXPECT_EQ(t.Field(ftMemo)->AsString(), "first");
    t.table.Next();
    EXPECT_EQ(t.Field(ftMemo)->AsString(), "second");
    t.table.Edit();
    t.Field(ftMemo)->Clear();
    // Cancel restores the value the memo had before the edit cleared it.
    t.table.Cancel();
    EXPECT_EQ(t.Field(ftMemo)->AsString(), "second");
}

} // namespace
