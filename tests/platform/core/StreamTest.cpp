/*
 * Tests the stream classes by running one shared script against a memory stream and a file stream.
 * It then covers file open modes, the errors raised for files that cannot be opened, and copying,
 * loading and saving between streams and files. exerciseStream leaves each stream holding "hel"
 * with its position at 3, which the memory test checks afterwards and the file test reads back
 * from disk. readAll rewinds to position 0 before reading, so calling it moves the position.
 */
#include "platform/core/Stream.h"

#include "platform/core/Exceptions.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// Reads the whole stream by rewinding and asking ReadBuffer for exactly Size bytes; ReadBuffer
// raises rather than return fewer, so a size that disagrees with the content fails the test.
QByteArray readAll(TStream& stream) {
    stream.SetPosition(0);
    QByteArray bytes(qsizetype(stream.Size()), Qt::Uninitialized);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// The same script against any stream: positions, sizes, gaps and short
// reads.
void exerciseStream(TStream& stream) {
    stream.WriteBuffer("hello", 5);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Size(), 5);
    // Seeking -2 from the end of the 5 bytes lands at 3, so two bytes remain for the 8-byte read
    // below, which returns the count it actually read.
    EXPECT_EQ(stream.Seek(-2, soEnd), 3);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), "lo");
    EXPECT_EQ(stream.Read(buffer, 8), 0);

    // Writing past the end fills the gap with zeros.
    stream.SetPosition(7);
    stream.WriteBuffer("!", 1);
    EXPECT_EQ(readAll(stream), QByteArray("hello\0\0!", 8));

    stream.SetPosition(6);
    // Position 6 lies past the new size 3, so the truncation pulls the position back to the new
    // end, as the next check shows.
    stream.SetSize(3);
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(readAll(stream), "hel");

    stream.SetPosition(1);
    try {
        // Only two bytes follow position 1 in "hel", so asking ReadBuffer for 3 must raise instead
        // of returning a short count.
        stream.ReadBuffer(buffer, 3);
        ADD_FAILURE() << "short read accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    // Seeking before the start raises and leaves the position at 3, where the truncation put it.
    EXPECT_THROW(stream.Seek(-1, soBeginning), EStreamError);
    EXPECT_EQ(stream.Position(), 3);
}

} // namespace

TEST(Stream, MemoryStreamBasics) {
    TMemoryStream stream;
    exerciseStream(stream);
    EXPECT_EQ(stream.Bytes(), "hel");
    // Memory gives access to the stream's own buffer, so writing through it changes Bytes without
    // any Write call.
    stream.Memory()[0] = 'H';
    EXPECT_EQ(stream.Bytes(), "Hel");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(Stream, FileStreamBasics) {
    test::TempDir dir;
    const QString path = dir.filePath("data.bin");
    {
        // Each block scope destroys its stream before the next block opens the same path.
        TFileStream stream(path, fmCreate);
        exerciseStream(stream);
    }
    {
        TFileStream stream(path, fmOpenRead);
        EXPECT_EQ(readAll(stream), "hel");
        try {
            stream.WriteBuffer("x", 1);
            ADD_FAILURE() << "wrote to a read-only file";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), "Stream write error");
        }
    }
    {
        TFileStream stream(path, fmOpenReadWrite);
        stream.Seek(0, soEnd);
        // Appending "p" makes the file "help", which the fmCreate block below must discard.
        stream.WriteBuffer("p", 1);
    }
    {
        // Creating over an existing file starts it empty.
        TFileStream stream(path, fmCreate);
        EXPECT_EQ(stream.Size(), 0);
        stream.WriteBuffer("new", 3);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
}

TEST(Stream, FileOpenFailuresNameTheFileAndReason) {
    test::TempDir dir;
    const QString missing = dir.filePath("missing.bin");
    // Each open mode paired with the start its message must have; fmCreate is tried inside a
    // folder that does not exist, since creating a missing file in an existing folder would
    // succeed.
    const std::pair<TFileMode, QString> cases[] = {
        {fmOpenRead, "Cannot open file \"" + missing + "\". "},
        {fmOpenReadWrite, "Cannot open file \"" + missing + "\". "},
        {fmOpenWrite, "Cannot open file \"" + missing + "\". "},
        {fmCreate, "Cannot create file \"" + dir.filePath("no/such/dir.bin") + "\". "},
    };
    for (const auto& [mode, prefix] : cases) {
        const QString name = mode == fmCreate ? dir.filePath("no/such/dir.bin") : missing;
        try {
            TFileStream stream(name, mode);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const EStreamError& e) {
            EXPECT_TRUE(e.Message().startsWith(prefix)) << e.Message().toStdString();
            // The message must run past the prefix, because the text after it gives the reason for
            // the failure.
            EXPECT_GT(e.Message().size(), prefix.size()) << "no reason given";
        }
    }
    // None of the failed opens, fmOpenWrite included, may leave the missing file behind.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(Stream, CopyLoadAndSave) {
    test::TempDir dir;
    TStringStream source(QByteArray("0123456789"));
    source.SetPosition(2);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(&source, 3), 3);
    EXPECT_EQ(part.Bytes(), "234");
    // The source now stands at 5 with only 5 bytes left, so copying 10 raises EReadError.
    EXPECT_THROW(part.CopyFrom(&source, 10), EReadError);

    TStringStream whole;
    // A count of 0 copies the whole source from its start, ignoring its position of 5, so all 10
    // bytes arrive.
    EXPECT_EQ(whole.CopyFrom(&source, 0), 10);
    EXPECT_EQ(whole.DataString(), "0123456789");

    const QString path = dir.filePath("saved.bin");
    whole.SaveToFile(path);
    TMemoryStream loaded;
    loaded.WriteBuffer("old", 3);
    // Loading replaces "old" entirely rather than writing over it, and rewinds to position 0.
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Bytes(), "0123456789");
    EXPECT_EQ(loaded.Position(), 0);
    // A failed load leaves the previous content in place.
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath("missing")), EStreamError);
    EXPECT_EQ(loaded.Bytes(), "0123456789");

    TMemoryStream target;
    target.WriteBuffer("ab", 2);
    // SaveToStream writes at the target's current position, after "ab".
    loaded.SaveToStream(&target);
    EXPECT_EQ(target.Bytes(), "ab0123456789");
}
