/*
 * Implements byte streams. TStream supplies size, remaining bytes, all-or-nothing buffer transfers
 * and chunked copying on top of three virtual primitives: Read, Write and Seek. TMemoryStream
 * serves those primitives from a QByteArray and TFileStream from a QFile. Both concrete streams
 * resolve seeks through one shared helper, so offset arithmetic and its checks behave alike.
 * Memory streams load and save files through a temporary TFileStream.
 */
#include "platform/core/Stream.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace nuv {

namespace {

constexpr const char* SInvalidSeek = "Invalid stream position %d";
constexpr const char* SFCreateError = "Cannot create file \"%s\". %s";
constexpr const char* SFOpenError = "Cannot open file \"%s\". %s";
constexpr const char* SSetSizeError = "Cannot change the size of \"%s\". %s";

// Resolves offset against the chosen origin. For example, soEnd with size 100 and offset -10 gives
// 90, while soCurrent at 50 with offset -200 gives -150 and throws. The overflow check catches
// sums beyond the qint64 range, which would otherwise wrap to an arbitrary position.
qint64 seekTarget(qint64 offset, TSeekOrigin origin, qint64 position, qint64 size) {
    const qint64 base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
    qint64 target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw EStreamError(SInvalidSeek, offset);
    return target;
}

} // namespace

// --- TStream ----------------------------------------------------------------

qint64 TStream::Size() {
    // Finds the size through Seek alone and restores the position afterwards; both concrete
    // streams override this with a direct answer.
    const qint64 position = Seek(0, soCurrent);
    const qint64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

qint64 TStream::Remaining() {
    // Clamped because positions past the end are allowed, which would make the difference
    // negative.
    return std::max<qint64>(Size() - Position(), 0);
}

void TStream::ReadBuffer(void* buffer, qint64 count) {
    if (count > 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, qint64 count) {
    if (count > 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

qint64 TStream::CopyFrom(TStream* source, qint64 count) {
    // Zero means the whole source, so the source is rewound first and its earlier position is
    // lost.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    constexpr qint64 chunk = 64 * 1024;
    // The buffer holds at most one 64 KiB chunk and is reused for every chunk instead of
    // allocating count bytes.
    QByteArray buffer(qsizetype(std::min(count, chunk)), Qt::Uninitialized);
    qint64 left = count;
    while (left > 0) {
        const qint64 n = std::min(left, chunk);
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.constData(), n);
        left -= n;
    }
    return count;
}

// --- TMemoryStream ----------------------------------------------------------

qint64 TMemoryStream::Read(void* buffer, qint64 count) {
    // This is negative when the position lies past the end, so the check below returns 0 rather
    // than copying.
    const qint64 n = std::min(count, qint64(bytes_.size()) - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, bytes_.constData() + position_, size_t(n));
    position_ += n;
    return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count) {
    if (count <= 0) return 0;
    const qint64 end = position_ + count;
    // Growing through SetSize zero-fills any gap between the old end and a position past it.
    if (end > bytes_.size()) SetSize(end);
    std::memcpy(bytes_.data() + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin) {
    position_ = seekTarget(offset, origin, position_, bytes_.size());
    return position_;
}

void TMemoryStream::SetSize(qint64 size) {
    if (size < 0) throw EStreamError(SInvalidSeek, size);
    const qint64 old = bytes_.size();
    if (size < old)
        bytes_.truncate(qsizetype(size));
    else if (size > old)
        bytes_.append(QByteArray(qsizetype(size - old), '\0'));
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    // Reads into a local array and only then moves it in, so a throwing ReadBuffer leaves bytes_
    // and position_ untouched.
    QByteArray bytes(qsizetype(stream->Size()), Qt::Uninitialized);
    stream->ReadBuffer(bytes.data(), bytes.size());
    bytes_ = std::move(bytes);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
    // The file stream is a local, so the file closes when loading ends or throws.
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* stream) const {
    stream->WriteBuffer(bytes_.constData(), bytes_.size());
}

void TMemoryStream::SaveToFile(const QString& fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

// --- TFileStream ------------------------------------------------------------

TFileStream::TFileStream(const QString& fileName, TFileMode mode) : file_(fileName) {
    QIODevice::OpenMode flags;
    switch (mode) {
    case fmCreate:
        flags = QIODevice::ReadWrite | QIODevice::Truncate;
        break;
    case fmOpenRead:
        flags = QIODevice::ReadOnly;
        break;
    case fmOpenWrite:
        flags = QIODevice::WriteOnly | QIODevice::ExistingOnly;
        break;
    case fmOpenReadWrite:
        flags = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    }
    // The message names the file with native separators plus QFile's reason; fmCreate gets the
    // create message, and every other mode gets the open message.
    if (!file_.open(flags)) {
        const QString name = QDir::toNativeSeparators(fileName);
        throw EStreamError(mode == fmCreate ? SFCreateError : SFOpenError, name,
                           file_.errorString());
    }
}

qint64 TFileStream::Read(void* buffer, qint64 count) {
    if (count <= 0) return 0;
    const qint64 n = file_.read(static_cast<char*>(buffer), count);
    // QFile returns -1 on error; clamping to 0 turns that into a short count, which ReadBuffer
    // reports.
    return std::max<qint64>(n, 0);
}

qint64 TFileStream::Write(const void* buffer, qint64 count) {
    if (count <= 0) return 0;
    const qint64 n = file_.write(static_cast<const char*>(buffer), count);
    return std::max<qint64>(n, 0);
}

qint64 TFileStream::Seek(qint64 offset, TSeekOrigin origin) {
    const qint64 target = seekTarget(offset, origin, file_.pos(), file_.size());
    if (!file_.seek(target)) throw EStreamError(SInvalidSeek, target);
    return target;
}

void TFileStream::SetSize(qint64 size) {
    // The position is taken before resizing so it can be pulled back to the new end when the file
    // shrank beneath it.
    const qint64 position = file_.pos();
    if (size < 0 || !file_.resize(size))
        throw EStreamError(SSetSizeError, QDir::toNativeSeparators(file_.fileName()),
                           file_.errorString());
    if (position > size) file_.seek(size);
}

} // namespace nuv
