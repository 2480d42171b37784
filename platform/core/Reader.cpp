/*
 * Reads a binary stream in which each value is a one-byte TValueType tag followed by a
 * little-endian body, and applies the values to QObject properties. ReadProperties and
 * ReadProperty take name and value pairs until the end marker. They walk dotted names down to
 * sub-objects and hand each property to readPropertyValue by its streamed kind. A property the
 * meta-object does not publish falls back to the target's DefineProperties, which calls back into
 * DefineProperty or DefineBinaryProperty. definedName_ and definedFound_ carry the name and
 * whether it matched. Component references are only recorded in fixups_, so FixupReferences must
 * be called once every object has been read.
 */
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ExtendedFloat.h"
#include "platform/core/Filer.h"
#include "platform/core/GlobalComponents.h"
#include "platform/core/ReaderDepthGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/StreamedProperty.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace nuv {

namespace {

// Message templates used by FixupReferences for the first reference it fails to apply.
constexpr const char* SUnresolvedReference = "Unresolved reference to '%s'";
constexpr const char* SWrongReferenceClass = "Invalid property value: '%s' is not a %s";

// vaInt64 is included here, although ReadInteger rejects it on its own.
bool isInteger(TValueType value) {
    return value == vaInt8 || value == vaInt16 || value == vaInt32 || value == vaInt64;
}

// Assembles the low sizeof(T) bytes in little-endian order, then reinterprets them as T. For
// qint16, the bytes 01 02 give 0x0201, which is 513. The caller must supply at least sizeof(T)
// bytes, which readBytes ensures.
template <typename T> T fromLE(const QByteArray& bytes) {
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= U(U(std::uint8_t(bytes[qsizetype(i)])) << (8 * i));
    return T(bits);
}

// Assigns an object pointer through the property's own pointer type; a
// target of the wrong class is refused before Qt would reinterpret it.
bool writeObjectProperty(QObject* object, const QMetaProperty& property, QObject* target) {
    const QMetaObject* wanted = property.metaType().metaObject();
    // A non-null target is refused when the property's type has no meta-object to check against.
    // Null is always passed on to write.
    if (target && (!wanted || !target->metaObject()->inherits(wanted))) return false;
    return property.write(object, QVariant(property.metaType(), &target));
}

} // namespace

TReader::TReader(TStream* stream) : TFiler(stream) {}

TReader::~TReader() = default;

// --- raw reads ----------------------------------------------------------------

void TReader::readBytes(void* data, qint64 count) {
    Stream()->ReadBuffer(data, count);
}

QByteArray TReader::readBytes(qint64 count) {
    // A count larger than what remains in the stream is refused before any buffer is allocated. A
    // corrupt length therefore fails as a read error rather than as a huge allocation.
    if (count < 0 || count > Stream()->Remaining()) throw EReadError(SReadError);
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    readBytes(bytes.data(), count);
    return bytes;
}

qint64 TReader::readLength() {
    // Lengths are 4-byte signed little-endian values, and a negative one marks the image as
    // invalid.
    const qint32 length = fromLE<qint32>(readBytes(4));
    if (length < 0) throw EReadError(SInvalidImage);
    return length;
}

QByteArray TReader::readShortString() {
    std::uint8_t length = 0;
    // The length is a single byte, so a short string is at most 255 bytes. A zero length gives an
    // empty array, which ReadSet uses as its terminator.
    readBytes(&length, 1);
    return readBytes(length);
}

void TReader::skipBytes(qint64 count) {
    if (count < 0 || count > Stream()->Remaining()) throw EReadError(SReadError);
    Stream()->Seek(count, soCurrent);
}

// --- value types --------------------------------------------------------------

TValueType TReader::ReadValue() {
    std::uint8_t byte = 0;
    readBytes(&byte, 1);
    // Tags are accepted only up to vaDouble, so a byte outside the enumeration is never cast into
    // a TValueType.
    if (byte > vaDouble) throw EReadError(SInvalidImage);
    return TValueType(byte);
}

TValueType TReader::NextValue() {
    const TValueType value = ReadValue();
    // Peeks at the tag by reading it and stepping back one byte, so that the next ReadValue sees
    // the same tag.
    Stream()->Seek(-1, soCurrent);
    return value;
}

void TReader::expect(TValueType wanted) {
    if (ReadValue() != wanted) throw EReadError(SInvalidPropertyValue);
}

void TReader::ReadListBegin() {
    expect(vaList);
}

void TReader::ReadListEnd() {
    // Lists, property lists and collections all end with a vaNull tag.
    expect(vaNull);
}

qint64 TReader::readIntegerBody(TValueType type) {
    switch (type) {
    case vaInt8:
        // Each width is read into its own signed type, so negative values sign-extend to qint64.
        return fromLE<qint8>(readBytes(1));
    case vaInt16:
        return fromLE<qint16>(readBytes(2));
    case vaInt32:
        return fromLE<qint32>(readBytes(4));
    case vaInt64:
        return fromLE<qint64>(readBytes(8));
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

double TReader::readFloatBody(TValueType type) {
    switch (type) {
    case vaExtended: {
        TExtendedBytes bytes;
        readBytes(bytes.data(), qint64(bytes.size()));
        return ExtendedToDouble(bytes);
    }
    case vaDouble:
    case vaDate:
        // A date is stored as a plain double and converted to a QDateTime only by ReadVariant.
        return std::bit_cast<double>(fromLE<std::uint64_t>(readBytes(8)));
    case vaSingle:
        return double(std::bit_cast<float>(fromLE<std::uint32_t>(readBytes(4))));
    case vaCurrency:
        // Currency is a 64-bit integer scaled by 10000, so a stored 12345 reads as 1.2345.
        return double(fromLE<qint64>(readBytes(8))) / 10000.0;
    default:
        // Integer tags are accepted as floats. Any other tag throws from readIntegerBody.
        return double(readIntegerBody(type));
    }
}

QString TReader::readStringBody(TValueType type) {
    switch (type) {
    case vaString:
        return QString::fromLatin1(readShortString());
    case vaLString:
        return QString::fromLatin1(readBytes(readLength()));
    case vaUTF8String:
        return QString::fromUtf8(readBytes(readLength()));
    case vaWString: {
        const qint64 units = readLength();
        // Checks the number of UTF-16 units against half of what remains before doubling it into a
        // byte count.
        if (units > Stream()->Remaining() / 2) throw EReadError(SReadError);
        const QByteArray bytes = readBytes(units * 2);
        QString text(qsizetype(units), Qt::Uninitialized);
        // Each unit is two bytes, low byte first: 41 00 gives 'A'.
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] =
                QChar(char16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8));
        return text;
    }
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

int TReader::ReadInteger() {
    const TValueType type = ReadValue();
    // Only tags up to 32 bits are accepted, so the int cast never truncates.
    if (type == vaInt64 || !isInteger(type)) throw EReadError(SInvalidPropertyValue);
    return int(readIntegerBody(type));
}

qint64 TReader::ReadInt64() {
    return readIntegerBody(ReadValue());
}

double TReader::ReadFloat() {
    return readFloatBody(ReadValue());
}

QString TReader::ReadString() {
    return readStringBody(ReadValue());
}

QString TReader::ReadIdent() {
    // The boolean, nil and null tags come back as their names, so a value written with one of
    // those tags still reads as an identifier.
    switch (ReadValue()) {
    case vaIdent:
        return QString::fromLatin1(readShortString());
    case vaFalse:
        return QStringLiteral("False");
    case vaTrue:
        return QStringLiteral("True");
    case vaNil:
        return QStringLiteral("nil");
    case vaNull:
        return QStringLiteral("Null");
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

bool TReader::ReadBoolean() {
    const TValueType type = ReadValue();
    if (type != vaTrue && type != vaFalse) throw EReadError(SInvalidPropertyValue);
    return type == vaTrue;
}

QByteArray TReader::ReadBinary() {
    expect(vaBinary);
    return readBytes(readLength());
}

QStringList TReader::ReadSet() {
    expect(vaSet);
    QStringList members;
    // Members are short strings, and the set ends at the first empty one.
    for (;;) {
        const QByteArray member = readShortString();
        if (member.isEmpty()) return members;
        members.append(QString::fromLatin1(member));
    }
}

QString TReader::ReadPropName() {
    return QString::fromLatin1(readShortString());
}

QVariant TReader::ReadVariant() {
    // The guard spans the recursive calls that nested lists make.
    DepthGuard depth(this);
    const TValueType type = ReadValue();
    switch (type) {
    case vaNil:
    case vaNull:
        return QVariant();
    case vaInt8:
    case vaInt16:
    case vaInt32:
        // Tags up to 32 bits become an int variant. Only vaInt64 gives a qint64 variant.
        return QVariant(int(readIntegerBody(type)));
    case vaInt64:
        return QVariant(readIntegerBody(type));
    case vaExtended:
    case vaSingle:
    case vaDouble:
    case vaCurrency:
        return QVariant(readFloatBody(type));
    case vaDate: {
        const QDateTime value = StreamDateToDateTime(readFloatBody(type));
        // A date whose conversion is not valid throws rather than returning an invalid QDateTime.
        if (!value.isValid()) throw EReadError(SInvalidPropertyValue);
        return QVariant(value);
    }
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString:
        return QVariant(readStringBody(type));
    case vaFalse:
    case vaTrue:
        return QVariant(type == vaTrue);
    case vaBinary:
        return QVariant(readBytes(readLength()));
    case vaList: {
        QVariantList list;
        // Reads items until the end marker, then consumes the marker itself.
        while (!EndOfList())
            list.append(ReadVariant());
        ReadListEnd();
        return QVariant(list);
    }
    // vaIdent, vaSet and vaCollection have no variant form here and throw.
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

void TReader::SkipValue() {
    // Consumes exactly one value of any tag without building it, recursing into lists and
    // collections.
    DepthGuard depth(this);
    const TValueType type = ReadValue();
    switch (type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList:
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case vaInt8:
        skipBytes(1);
        return;
    case vaInt16:
        skipBytes(2);
        return;
    case vaInt32:
    case vaSingle:
        skipBytes(4);
        return;
    case vaInt64:
    case vaDouble:
    case vaDate:
    case vaCurrency:
        skipBytes(8);
        return;
    case vaExtended:
        // An extended value is skipped as 10 bytes.
        skipBytes(10);
        return;
    case vaString:
    case vaIdent:
        readShortString();
        return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        skipBytes(readLength());
        return;
    case vaWString: {
        const qint64 units = readLength();
        if (units > Stream()->Remaining() / 2) throw EReadError(SReadError);
        skipBytes(units * 2);
        return;
    }
    case vaSet:
        // Short strings are consumed until the empty one that ends the set.
        while (!readShortString().isEmpty()) {
        }
        return;
    case vaCollection:
        while (!EndOfList()) {
            // Mirrors ReadCollection: an optional integer index, then the item's property list.
            if (isInteger(NextValue())) SkipValue();
            ReadListBegin();
            skipProperties();
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    // Reached only by a tag with no case above.
    throw EReadError(SInvalidImage);
}

void TReader::skipProperties() {
    while (!EndOfList()) {
        // The names are not checked against anything, so skipping accepts any property list.
        ReadPropName();
        SkipValue();
    }
}

// --- objects ------------------------------------------------------------------

void TReader::ReadCollection(TCollection* collection) {
    DepthGuard depth(this);
    expect(vaCollection);
    // Every item is added inside BeginUpdate/EndUpdate. The catch block closes the update even
    // when a read throws, and then rethrows.
    collection->BeginUpdate();
    try {
        // Existing items are discarded, so the stream replaces the collection rather than
        // appending to it.
        collection->Clear();
        while (!EndOfList()) {
            // An item may carry its position in an inherited collection.
            if (isInteger(NextValue())) ReadInt64();
            ReadListBegin();
            ReadProperties(collection->Add());
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::ReadProperties(TPersistentCore* instance) {
    while (!EndOfList())
        ReadProperty(instance);
}

void TReader::ReadProperty(TPersistentCore* instance) {
    DepthGuard depth(this);
    const QString name = ReadPropName();
    // "Font.Name" names property Name of the sub-object in property Font.
    const QStringList path = name.split(u'.');
    QObject* target = instance->AsObject();
    // Every segment but the last must name a property holding a persistent object. For
    // "Font.Name", property Font is read, and Name is then looked up on the object it returns.
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        const QMetaProperty property = FindStreamedProperty(target->metaObject(), path[i]);
        QObject* part = property.isValid() ? ObjectValue(property.read(target)) : nullptr;
        if (!part || !PersistentOf(part)) throw EReadError(SUnknownProperty, name);
        target = part;
    }
    const QMetaProperty property = FindStreamedProperty(target->metaObject(), path.last());
    // A collection is read into the object the property holds, so it need
    // not be writable.
    if (property.isValid() &&
        (property.isWritable() || StreamedKind(property) == TStreamedKind::Object)) {
        readPropertyValue(target, property);
        return;
    }
    TPersistentCore* persistent = PersistentOf(target);
    // The previous definedName_ and definedFound_ are saved, and restored on both the normal and
    // the exception path. A read procedure can read nested objects, and each nested ReadProperty
    // sets these members for its own name.
    const QString savedName = definedName_;
    const bool savedFound = definedFound_;
    definedName_ = path.last();
    definedFound_ = false;
    try {
        if (persistent) persistent->DefineProperties(this);
    } catch (...) {
        definedName_ = savedName;
        definedFound_ = savedFound;
        throw;
    }
    const bool found = definedFound_;
    definedName_ = savedName;
    definedFound_ = savedFound;
    // The property was neither published and readable nor claimed by DefineProperties.
    if (!found) throw EReadError(SUnknownProperty, name);
}

void TReader::readPropertyValue(QObject* object, const QMetaProperty& property) {
    const TStreamedKind kind = StreamedKind(property);
    QVariant value;
    switch (kind) {
    case TStreamedKind::Boolean:
        value = ReadBoolean();
        break;
    case TStreamedKind::Integer: {
        const qint64 n = ReadInt64();
        value = QVariant(n);
        // Refuse values the property's type cannot hold rather than wrap.
        if (!value.convert(property.metaType()) ||
            (property.metaType().id() == QMetaType::ULongLong ? qint64(value.toULongLong())
                                                              : value.toLongLong()) != n)
            throw EReadError(SInvalidPropertyValue);
        break;
    }
    case TStreamedKind::Float:
        value = ReadFloat();
        break;
    case TStreamedKind::String:
        value = ReadString();
        break;
    case TStreamedKind::Char: {
        const QString text = ReadString();
        // A Char property takes a string of exactly one character.
        if (text.size() != 1) throw EReadError(SInvalidPropertyValue);
        value = QVariant::fromValue(text[0]);
        break;
    }
    case TStreamedKind::Enumeration: {
        // A number must be a member too: any other would put a value into
        // the property that its type does not hold.
        qint64 n = 0;
        bool member = false;
        if (isInteger(NextValue())) {
            n = ReadInt64();
            member = IsEnumMember(property.metaType(), property.enumerator(), n);
        } else {
            // The other form is an identifier, looked up among the enumeration's keys.
            member = EnumKeyValue(property.enumerator(), ReadIdent(), n);
        }
        if (!member) throw EReadError(SInvalidPropertyValue);
        value = OrdinalVariant(property.metaType(), n);
        break;
    }
    case TStreamedKind::Set: {
        qint64 bits = 0;
        for (const QString& member : ReadSet()) {
            qint64 bit = 0;
            // Every member name must be a key of the property's enumerator. The set is the bitwise
            // OR of their values.
            if (!EnumKeyValue(property.enumerator(), member, bit))
                throw EReadError(SInvalidPropertyValue);
            bits |= bit;
        }
        value = OrdinalVariant(property.metaType(), bits);
        break;
    }
    case TStreamedKind::Ordinal: {
        const qint64 n = ReadInt64();
        // A raw ordinal must fit the property's type before an ordinal variant is built from it.
        if (!FitsOrdinal(property.metaType(), n)) throw EReadError(SInvalidPropertyValue);
        value = OrdinalVariant(property.metaType(), n);
        break;
    }
    case TStreamedKind::StringList: {
        QStringList lines;
        ReadListBegin();
        while (!EndOfList())
            lines.append(ReadString());
        ReadListEnd();
        value = lines;
        break;
    }
    case TStreamedKind::Bytes:
        value = ReadBinary();
        break;
    case TStreamedKind::Variant:
        value = ReadVariant();
        // A QVariant property takes the value as read. Any other type needs the value to convert.
        if (property.metaType().id() != QMetaType::QVariant && !value.convert(property.metaType()))
            throw EReadError(SInvalidPropertyValue);
        break;
    case TStreamedKind::Event:
        // A handler name stored by another writer: handlers are assigned in
        // code, so the value is passed over.
        SkipValue();
        return;
    case TStreamedKind::Object:
        switch (NextValue()) {
        case vaCollection: {
            // A collection is read into the object the property already holds, which must be a
            // TCollection.
            auto* collection = qobject_cast<TCollection*>(ObjectValue(property.read(object)));
            if (!collection) throw EReadError(SInvalidPropertyValue);
            ReadCollection(collection);
            return;
        }
        case vaNil:
        case vaIdent:
            // References are assigned through write, so the property must be writable even though
            // collections need not be.
            if (!property.isWritable()) throw EReadError(SInvalidPropertyValue);
            ReadComponentReference(object, property);
            return;
        default:
            throw EReadError(SInvalidPropertyValue);
        }
    case TStreamedKind::Other:
        throw EReadError(SInvalidPropertyValue);
    }
    // Reached by every kind that builds a value. A write that Qt refuses becomes a read error.
    if (!property.write(object, value)) throw EReadError(SInvalidPropertyValue);
}

void TReader::ReadComponentReference(QObject* object, const QMetaProperty& property) {
    switch (ReadValue()) {
    case vaNil:
        // nil clears the reference at once, and the class check in writeObjectProperty lets null
        // through.
        if (!writeObjectProperty(object, property, nullptr))
            throw EReadError(SInvalidPropertyValue);
        return;
    case vaIdent:
        // A named reference is only recorded. It is resolved by FixupReferences, so it may name a
        // component that appears later in the stream.
        fixups_.append(Fixup{object, property, QString::fromLatin1(readShortString())});
        return;
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

TComponentCore* TReader::resolveReference(const QString& name) const {
    TComponentCore* root = Root();
    auto isRoot = [root](const QString& n) {
        return root && root->Name().compare(n, Qt::CaseInsensitive) == 0;
    };
    // With "Owner.Name", the owner is the root when the names match and otherwise a registered
    // global component. Name is then searched inside that owner.
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        const QString ownerName = name.left(dot);
        TComponentCore* owner = isRoot(ownerName) ? root : FindGlobalComponent(ownerName);
        return owner ? owner->FindComponent(name.mid(dot + 1)) : nullptr;
    }
    // A bare name is tried first as a component of the root, then as the root itself, then among
    // the global components.
    if (root) {
        if (TComponentCore* c = root->FindComponent(name)) return c;
        if (isRoot(name)) return root;
    }
    return FindGlobalComponent(name);
}

void TReader::FixupReferences() {
    // Pending fixups are moved out first, so fixups_ is empty afterwards even when this throws.
    const QList<Fixup> pending = std::move(fixups_);
    fixups_.clear();
    QString error;
    for (const Fixup& fixup : pending) {
        // A fixup whose object is null is skipped.
        if (!fixup.object) continue;
        TComponentCore* component = resolveReference(fixup.name);
        QObject* target = component ? component->AsObject() : nullptr;
        if (target && writeObjectProperty(fixup.object, fixup.property, target)) continue;
        // All fixups are still attempted, but only the first failure is reported, after the loop.
        if (!error.isEmpty()) continue;
        const QMetaObject* wanted = fixup.property.metaType().metaObject();
        error = target ? FormatArgs(SWrongReferenceClass, fixup.name,
                                    QString::fromLatin1(wanted ? wanted->className() : "?"))
                       : FormatArgs(SUnresolvedReference, fixup.name);
    }
    if (!error.isEmpty()) throw EReadError(error);
}

void TReader::DefineProperty(const QString& name, TReaderProc readData, TWriterProc, bool) {
    // The first definition that matches the pending name (case-insensitively) and has a read
    // procedure is used. Later ones are ignored, and the writer procedures are never called here.
    if (definedFound_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedFound_ = true;
    readData(this);
}

void TReader::DefineBinaryProperty(const QString& name, TStreamProc readData, TStreamProc, bool) {
    if (definedFound_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedFound_ = true;
    // The binary value is copied into a memory stream so that the read procedure sees only its own
    // bytes.
    TMemoryStream data(ReadBinary());
    readData(&data);
}

} // namespace nuv
