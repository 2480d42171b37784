#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace nuv {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write move as many bytes as
// they can and say how many; ReadBuffer and WriteBuffer insist on all of
// them.
class TStream {
public:
    TStream() = default;
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Bytes read (0 at the end or for count <= 0).
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    // Bytes written.
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // The new position. Positions past the end are allowed (writing there
    // fills the gap with zeros); a negative one raises EStreamError and the
    // position stays.
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;

    qint64 Position() { return Seek(0, soCurrent); }
    void SetPosition(qint64 position) { Seek(position, soBeginning); }
    virtual qint64 Size();
    // Truncates or extends (with zeros); the position is kept unless it
    // would lie past the new end. Raises EStreamError when it cannot.
    virtual void SetSize(qint64 size) = 0;
    // Bytes between the position and the end (0 when past the end).
    qint64 Remaining();

    // Raise EReadError "Stream read error" / EWriteError "Stream write
    // error" when fewer than count bytes move; the bytes that did move stay
    // moved.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);
    // Copies count bytes from source's position (count 0: the whole source
    // from its start) and returns the number copied.
    qint64 CopyFrom(TStream* source, qint64 count);
};

// Bytes in memory. Memory() stays valid until the size changes.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray& bytes) : bytes_(bytes) {}

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return bytes_.size(); }
    void SetSize(qint64 size) override;

    char* Memory() { return bytes_.data(); }
    const QByteArray& Bytes() const { return bytes_; }
    void Clear();

    // Replace the content with the whole of stream (from its start) or file,
    // position 0. On failure the content is unchanged.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const QString& fileName);
    // Write the whole content at the other stream's position, or to a new
    // file.
    void SaveToStream(TStream* stream) const;
    void SaveToFile(const QString& fileName) const;

private:
    QByteArray bytes_;
    qint64 position_ = 0;
};

// A memory stream set from and read out as a byte string.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const QByteArray& data = QByteArray()) : TMemoryStream(data) {}
    QByteArray DataString() const { return Bytes(); }
};

enum TFileMode {
    fmCreate,        // a new empty file (an existing one is truncated), read-write
    fmOpenRead,      // an existing file, read only
    fmOpenWrite,     // an existing file, write only
    fmOpenReadWrite, // an existing file, read-write
};

// A file on disk. The constructor raises EStreamError naming the file and
// the system's reason when it cannot create or open it.
class TFileStream : public TStream {
public:
    TFileStream(const QString& fileName, TFileMode mode);

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return file_.size(); }
    void SetSize(qint64 size) override;

    QString FileName() const { return file_.fileName(); }

private:
    QFile file_;
};

} // namespace nuv
