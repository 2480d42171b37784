/*
 * Writes objects to a stream in a tagged binary format: each value starts with a TValueType byte
 * followed by its little-endian payload, short strings carry a one-byte length and longer data a
 * 32-bit length. writeObject walks an object's streamed properties, skipping values equal to a
 * per-class prototype, writing sub-objects inline with a dotted name prefix and other components
 * by name, then lets the object add custom properties through DefineProperties. depth_ limits
 * nesting and prefix_ carries the current dotted prefix into DefineProperty and
 * DefineBinaryProperty.
 */
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ExtendedFloat.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/core/StreamedProperty.h"
#include "platform/core/Variants.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

namespace nuv {

namespace {

constexpr const char* SUnstreamableProperty = "Property %s of type %s cannot be streamed";
constexpr const char* SNameTooLong = "'%s' is too long for the stream (255 bytes at most)";
constexpr const char* SUnnamedReference = "A reference to a %s without a name cannot be streamed";
constexpr const char* SNoMemberValue = "Property %s holds %d, which is not a value of %s";

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

template <typename T> void putLE(QByteArray& out, T value) {
    using U = std::make_unsigned_t<T>;
    // The value is cast to unsigned and emitted low byte first, so qint16 -2 becomes FE FF.
    const auto bits = U(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.append(char(std::uint8_t(bits >> (8 * i))));
}

// Sub-objects are compared as their own properties, collections by their
// items; everything else by value.
bool sameValue(TStreamedKind kind, const QVariant& a, const QVariant& b) {
    switch (kind) {
    case TStreamedKind::Enumeration:
    case TStreamedKind::Set:
    case TStreamedKind::Ordinal:
        // Enumerations, sets and ordinals compare by their numeric value, so variants of different
        // types holding the same number count as equal.
        return OrdinalValue(a) == OrdinalValue(b);
    case TStreamedKind::Float:
        return a.toDouble() == b.toDouble();
    default:
        return a == b;
    }
}

} // namespace

// Default values come from a prototype of each class: an instance made
// through the class's Q_INVOKABLE constructor (an item inside a scratch
// collection of its own class). Classes without one compare against a
// default-constructed value of each property's type.
struct TWriter::Prototypes {
    struct Entry {
        // Filled only for collection-item classes, which are created inside a collection of their
        // own class.
        std::unique_ptr<TCollection> collection;
        QObject* object = nullptr;
    };
    std::map<const QMetaObject*, Entry> entries;

    ~Prototypes() {
        for (auto& [metaObject, entry] : entries) {
            auto* item = qobject_cast<TCollectionItem*>(entry.object);
            // Items that still belong to their scratch collection are skipped; every other
            // prototype is deleted directly.
            if (!item || item->Collection() != entry.collection.get()) delete entry.object;
        }
    }

    QObject* For(const QMetaObject* metaObject) {
        auto found = entries.find(metaObject);
        // One prototype per class is created on first use and reused for the writer's lifetime.
        if (found != entries.end()) return found->second.object;
        Entry entry;
        if (metaObject->inherits(&TCollectionItem::staticMetaObject))
            entry.collection = std::make_unique<TCollection>(metaObject);
        entry.object = CreateInvokable(metaObject, entry.collection.get());
        return entries.emplace(metaObject, std::move(entry)).first->second.object;
    }
};

TWriter::TWriter(TStream* stream) : TFiler(stream), prototypes_(std::make_unique<Prototypes>()) {}

TWriter::~TWriter() = default;

void TWriter::writeBytes(const void* data, qint64 count) {
    Stream()->WriteBuffer(data, count);
}

void TWriter::writeShortString(const QByteArray& bytes) {
    // The length must fit its single prefix byte; the error message quotes only the first 40 bytes
    // of the name.
    if (bytes.size() > 255) throw EWriteError(SNameTooLong, QString::fromLatin1(bytes.left(40)));
    QByteArray out;
    out.append(char(bytes.size()));
    out.append(bytes);
    writeBytes(out.constData(), out.size());
}

void TWriter::writeLength(qint64 length) {
    // Lengths are written as 32-bit values, so anything larger cannot be represented and raises.
    if (length > std::numeric_limits<qint32>::max()) throw EWriteError(SWriteError);
    QByteArray out;
    putLE(out, qint32(length));
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteValue(TValueType value) {
    const auto byte = std::uint8_t(value);
    writeBytes(&byte, 1);
}

void TWriter::WriteInteger(qint64 value) {
    QByteArray out;
    // The smallest signed width that holds the value is chosen: 100 is vaInt8 plus one byte, 1000
    // is vaInt16 plus E8 03.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        out.append(char(vaInt8));
        putLE(out, qint8(value));
    } else if (value >= std::numeric_limits<qint16>::min() &&
               value <= std::numeric_limits<qint16>::max()) {
        out.append(char(vaInt16));
        putLE(out, qint16(value));
    } else if (value >= std::numeric_limits<qint32>::min() &&
               value <= std::numeric_limits<qint32>::max()) {
        out.append(char(vaInt32));
        putLE(out, qint32(value));
    } else {
        out.append(char(vaInt64));
        putLE(out, qint64(value));
    }
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteFloat(double value) {
    WriteValue(vaExtended);
    // Written in the extended format, a tag and then the bytes DoubleToExtended produces.
    const TExtendedBytes bytes = DoubleToExtended(value);
    writeBytes(bytes.data(), qint64(bytes.size()));
}

void TWriter::WriteSingle(float value) {
    QByteArray out;
    out.append(char(vaSingle));
    putLE(out, std::bit_cast<std::uint32_t>(value));
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteDouble(double value) {
    QByteArray out;
    out.append(char(vaDouble));
    putLE(out, std::bit_cast<std::uint64_t>(value));
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteCurrency(double value) {
    QByteArray out;
    out.append(char(vaCurrency));
    // Stored as a 64-bit integer in ten-thousandths: 1.5 is written as 15000.
    putLE(out, qint64(std::llround(value * 10000.0)));
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteDate(double value) {
    QByteArray out;
    out.append(char(vaDate));
    putLE(out, std::bit_cast<std::uint64_t>(value));
    writeBytes(out.constData(), out.size());
}

void TWriter::WriteString(const QString& value) {
    // UTF-8 cannot hold a lone surrogate (it would become '?'); UTF-16 keeps
    // every unit as it is.
    if (!value.isValidUtf16()) {
        WriteWideString(value);
        return;
    }
    // Non-ASCII text goes out as UTF-8 with a 32-bit byte length.
    if (!isAscii(value)) {
        WriteUTF8Str(value);
        return;
    }
    const QByteArray bytes = value.toLatin1();
    // ASCII text up to 255 bytes uses the short form with a one-byte length; longer text uses
    // vaLString with a 32-bit length.
    if (bytes.size() <= 255) {
        WriteValue(vaString);
        writeShortString(bytes);
    } else {
        WriteValue(vaLString);
        writeLength(bytes.size());
        writeBytes(bytes.constData(), bytes.size());
    }
}

void TWriter::WriteUTF8Str(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    WriteValue(vaUTF8String);
    writeLength(bytes.size());
    writeBytes(bytes.constData(), bytes.size());
}

void TWriter::WriteWideString(const QString& value) {
    QByteArray bytes;
    bytes.reserve(value.size() * 2);
    for (QChar c : value)
        putLE(bytes, c.unicode());
    WriteValue(vaWString);
    // The length counts UTF-16 units, not bytes: three units are written as length 3 followed by
    // six bytes.
    writeLength(value.size());
    writeBytes(bytes.constData(), bytes.size());
}

void TWriter::WriteIdent(const QString& ident) {
    static const std::pair<const char*, TValueType> words[] = {
        {"False", vaFalse}, {"True", vaTrue}, {"nil", vaNil}, {"Null", vaNull}};
    for (const auto& [word, value] : words) {
        // The four reserved words match regardless of case and are written as their own value
        // bytes, with no text.
        if (ident.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            WriteValue(value);
            return;
        }
    }
    WriteValue(vaIdent);
    writeShortString(ident.toLatin1());
}

void TWriter::WriteBoolean(bool value) {
    WriteValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteBinary(const QByteArray& bytes) {
    WriteValue(vaBinary);
    writeLength(bytes.size());
    writeBytes(bytes.constData(), bytes.size());
}

void TWriter::WriteBinary(const TStreamProc& writeData) {
    TMemoryStream data;
    writeData(&data);
    WriteBinary(data.Bytes());
}

void TWriter::WriteSet(const QStringList& members) {
    WriteValue(vaSet);
    for (const QString& member : members)
        if (!member.isEmpty()) writeShortString(member.toLatin1());
    writeShortString(QByteArray());
}

void TWriter::WritePropName(const QString& name) {
    writeShortString(name.toLatin1());
}

void TWriter::WriteCollection(TCollection* collection) {
    WriteValue(vaCollection);
    if (collection) {
        for (int i = 0; i < collection->Count(); ++i) {
            // Each item is wrapped in its own list begin/end, and the final WriteListEnd closes
            // the collection; a null collection is written as an empty one.
            WriteListBegin();
            WriteProperties(collection->Items(i));
            WriteListEnd();
        }
    }
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistentCore* instance) {
    QObject* object = instance->AsObject();
    writeObject(object, prototypes_->For(object->metaObject()), QString());
}

void TWriter::writeObject(QObject* object, QObject* prototype, const QString& prefix) {
    // The check comes before depth_ rises, so nesting is refused at kMaxStreamNesting without
    // changing state.
    if (depth_ >= kMaxStreamNesting) throw EWriteError(SNestedTooDeep, prefix);
    ++depth_;
    const QString savedPrefix = prefix_;
    try {
        // A prototype of another class cannot supply defaults, so every property is written.
        if (prototype && prototype->metaObject() != object->metaObject()) prototype = nullptr;
        for (const QMetaProperty& property : StreamedProperties(object->metaObject()))
            writeProperty(object, property, prototype, prefix);
        // prefix_ is set only for DefineProperties, so custom properties of a sub-object get its
        // dotted prefix; the saved prefix is restored on both normal and exceptional exit.
        prefix_ = prefix;
        if (TPersistentCore* persistent = PersistentOf(object)) persistent->DefineProperties(this);
    } catch (...) {
        prefix_ = savedPrefix;
        --depth_;
        throw;
    }
    prefix_ = savedPrefix;
    --depth_;
}

void TWriter::writeProperty(QObject* object, const QMetaProperty& property, QObject* prototype,
                            const QString& prefix) {
    const TStreamedKind kind = StreamedKind(property);
    // Handlers are assigned in code, never stored with the object.
    if (kind == TStreamedKind::Event) return;
    // A tree carries the component's name in the component's header.
    if (object == namedInHeader_ && prefix.isEmpty() && qstrcmp(property.name(), "Name") == 0)
        return;

    const QString name = prefix + QLatin1String(property.name());
    const QVariant value = property.read(object);
    // Without a prototype, the default is a default-constructed value of the property's type.
    const QVariant fallback = prototype ? property.read(prototype) : QVariant(property.metaType());

    if (kind == TStreamedKind::Object) {
        QObject* target = ObjectValue(value);
        if (auto* collection = qobject_cast<TCollection*>(target)) {
            // An empty collection is not written at all.
            if (collection->Count() == 0) return;
            WritePropName(name);
            WriteCollection(collection);
            return;
        }
        if (target && !ComponentOf(target) && PersistentOf(target)) {
            QObject* subPrototype = ObjectValue(fallback);
            if (!subPrototype || subPrototype->metaObject() != target->metaObject())
                subPrototype = prototypes_->For(target->metaObject());
            // A persistent sub-object that is not a component is written inline, so property Size
            // of sub-object Font is written as "Font.Size".
            writeObject(target, subPrototype, name + u'.');
            return;
        }
        // A reference equal to the prototype's is skipped; otherwise a null reference is written
        // as nil.
        if (target == ObjectValue(fallback)) return;
        if (target && !ComponentOf(target))
            throw EWriteError(SUnstreamableProperty, name,
                              QString::fromLatin1(property.typeName()));
        WritePropName(name);
        WriteComponentReference(ComponentOf(target));
        return;
    }

    if (kind == TStreamedKind::Other)
        throw EWriteError(SUnstreamableProperty, name, QString::fromLatin1(property.typeName()));
    // A value equal to its default is omitted unless the class marks the property as always
    // stored.
    if (sameValue(kind, value, fallback) && !IsStoredAlways(object->metaObject(), property)) return;
    // The reader takes only members, so a value it would refuse (or a set
    // bit no member names) is not written.
    if ((kind == TStreamedKind::Enumeration &&
         !IsEnumMember(property.metaType(), property.enumerator(), OrdinalValue(value))) ||
        (kind == TStreamedKind::Set && UnnamedSetBits(property.enumerator(), OrdinalValue(value))))
        throw EWriteError(SNoMemberValue, name, OrdinalValue(value),
                          QString::fromLatin1(property.typeName()));

    WritePropName(name);
    switch (kind) {
    case TStreamedKind::Boolean:
        WriteBoolean(value.toBool());
        break;
    case TStreamedKind::Integer:
        // ULongLong values are read unsigned and then converted to qint64 for WriteInteger.
        WriteInteger(property.metaType().id() == QMetaType::ULongLong ? qint64(value.toULongLong())
                                                                      : value.toLongLong());
        break;
    case TStreamedKind::Float:
        WriteFloat(value.toDouble());
        break;
    case TStreamedKind::String:
        WriteString(value.toString());
        break;
    case TStreamedKind::Char:
        WriteString(QString(value.value<QChar>()));
        break;
    case TStreamedKind::Enumeration:
        // The value's enumerator key is written as an identifier.
        WriteIdent(QString::fromLatin1(property.enumerator().valueToKey(int(OrdinalValue(value)))));
        break;
    case TStreamedKind::Set:
        WriteSet(SetMemberNames(property.enumerator(), OrdinalValue(value)));
        break;
    case TStreamedKind::Ordinal:
        WriteInteger(OrdinalValue(value));
        break;
    case TStreamedKind::StringList:
        WriteListBegin();
        for (const QString& s : value.toStringList())
            WriteString(s);
        WriteListEnd();
        break;
    case TStreamedKind::Bytes:
        WriteBinary(value.toByteArray());
        break;
    case TStreamedKind::Variant:
        WriteVariant(value);
        break;
    default:
        break;
    }
}

void TWriter::WriteVariant(const QVariant& value) {
    if (VarIsNull(value)) {
        WriteValue(vaNull);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        WriteBoolean(value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        WriteInteger(value.toLongLong());
        return;
    case QMetaType::ULongLong:
        // A ULongLong above the largest qint64 leaves the switch and raises the invalid-cast
        // error.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) break;
        WriteInteger(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        WriteFloat(value.toDouble());
        return;
    case QMetaType::QString:
    case QMetaType::QChar:
        WriteString(value.toString());
        return;
    case QMetaType::QByteArray:
        WriteBinary(value.toByteArray());
        return;
    case QMetaType::QDate:
        // A date is written as its midnight in UTC.
        WriteDate(DateTimeToStreamDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)));
        return;
    case QMetaType::QTime:
        // A time alone is placed on the fixed date 1899-12-30 before conversion.
        WriteDate(DateTimeToStreamDate(QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC)));
        return;
    case QMetaType::QDateTime:
        WriteDate(DateTimeToStreamDate(value.toDateTime()));
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        WriteListBegin();
        for (const QVariant& element : value.toList())
            WriteVariant(element);
        WriteListEnd();
        return;
    default:
        break;
    }
    // Reached by any type without a case above.
    throw EWriteError(SInvalidVarCast);
}

void TWriter::WriteComponentReference(TComponentCore* component) {
    if (!component) {
        WriteValue(vaNil);
        return;
    }
    if (component->Name().isEmpty()) throw EWriteError(SUnnamedReference, component->ClassName());
    QString name = component->Name();
    TComponentCore* owner = component->Owner();
    // References to components owned by something other than the root are qualified by the owner's
    // name, as in "Panel.Edit"; the root and its direct children use the bare name.
    if (component != Root() && owner && owner != Root()) {
        if (owner->Name().isEmpty()) throw EWriteError(SUnnamedReference, owner->ClassName());
        name = owner->Name() + u'.' + name;
    }
    WriteValue(vaIdent);
    writeShortString(name.toLatin1());
}

void TWriter::DefineProperty(const QString& name, TReaderProc, TWriterProc writeData,
                             bool hasData) {
    // Nothing is written without data or a writer callback, so the reader sees no name for a
    // property that is absent.
    if (!hasData || !writeData) return;
    WritePropName(prefix_ + name);
    writeData(this);
}

void TWriter::DefineBinaryProperty(const QString& name, TStreamProc, TStreamProc writeData,
                                   bool hasData) {
    if (!hasData || !writeData) return;
    WritePropName(prefix_ + name);
    // The callback fills a memory stream, whose bytes are then written as one binary value with
    // its length.
    WriteBinary(writeData);
}

} // namespace nuv
