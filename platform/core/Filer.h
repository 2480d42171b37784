#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

namespace nuv {

class TCollection;
class TComponentCore;
class TPersistentCore;
class TReader;
class TStream;
class TWriter;

// The value type byte that starts every value of a component stream. All
// integers are little-endian.
enum TValueType : std::uint8_t {
    vaNull = 0,        // also the end of a list
    vaList = 1,        // values up to vaNull
    vaInt8 = 2,        // signed integers of 1, 2, 4 bytes
    vaInt16 = 3,       //
    vaInt32 = 4,       //
    vaExtended = 5,    // 10-byte x87 extended
    vaString = 6,      // length byte + bytes
    vaIdent = 7,       // length byte + bytes
    vaFalse = 8,       //
    vaTrue = 9,        //
    vaBinary = 10,     // 4-byte length + bytes
    vaSet = 11,        // short strings up to an empty one
    vaLString = 12,    // 4-byte length + bytes
    vaNil = 13,        //
    vaCollection = 14, // per item: vaList, properties, vaNull; then vaNull
    vaSingle = 15,     // 4-byte float
    vaCurrency = 16,   // 8-byte integer, value * 10000
    vaDate = 17,       // 8-byte double: days since 1899-12-30, time as fraction
    vaWString = 18,    // 4-byte length in UTF-16 units + UTF-16LE
    vaInt64 = 19,      //
    vaUTF8String = 20, // 4-byte length + UTF-8 bytes
    vaDouble = 21,     // 8-byte double
};

// Lists, collections, sub-objects and components nest at most this deep in
// a stream.
inline constexpr int kMaxStreamNesting = 64;

// The signature that starts a component tree.
inline constexpr char kTreeSignature[] = "TPF0";

// What TWriter and TReader share: the stream, the root component (the form
// or data module being written or read, against which component references
// are named), and custom property definitions, which objects make in
// TPersistentCore::DefineProperties.
class TFiler {
public:
    using TReaderProc = std::function<void(TReader*)>;
    using TWriterProc = std::function<void(TWriter*)>;
    using TStreamProc = std::function<void(TStream*)>;

    explicit TFiler(TStream* stream) : stream_(stream) {}
    virtual ~TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;

    TStream* Stream() const { return stream_; }
    TComponentCore* Root() const { return root_; }
    void SetRoot(TComponentCore* root) { root_ = root; }

    // A property streamed by its own procedures: the writer writes the name
    // and calls writeData when hasData; the reader calls readData when it
    // meets the name (compared without regard to case).
    virtual void DefineProperty(const QString& name, TReaderProc readData, TWriterProc writeData,
                                bool hasData) = 0;
    // The same for raw bytes, written as a vaBinary value: writeData fills a
    // stream, readData gets a stream holding exactly the bytes at position 0.
    virtual void DefineBinaryProperty(const QString& name, TStreamProc readData,
                                      TStreamProc writeData, bool hasData) = 0;

private:
    TStream* stream_;
    TComponentCore* root_ = nullptr;
};

// Writes values and objects' properties at the stream's position. A write
// failure of the stream raises EWriteError; a property of a type that has no
// stream form, or an enumeration or set value that no member names, raises
// EWriteError naming it.
class TWriter : public TFiler {
public:
    explicit TWriter(TStream* stream);
    ~TWriter() override;

    void WriteValue(TValueType value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // In the smallest of vaInt8, vaInt16, vaInt32, vaInt64 that holds it.
    void WriteInteger(qint64 value);
    // As vaExtended.
    void WriteFloat(double value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    // value rounded to four decimals, as vaCurrency.
    void WriteCurrency(double value);
    // Days since 1899-12-30 with the time as fraction, as vaDate.
    void WriteDate(double value);
    // 7-bit ASCII as vaString (up to 255 bytes) or vaLString, text with a
    // lone surrogate as vaWString, anything else as vaUTF8String.
    void WriteString(const QString& value);
    void WriteUTF8Str(const QString& value);
    void WriteWideString(const QString& value);
    // vaIdent; the words False, True, nil and Null as their own value types.
    void WriteIdent(const QString& ident);
    void WriteBoolean(bool value);
    void WriteBinary(const QByteArray& bytes);
    void WriteBinary(const TStreamProc& writeData);
    void WriteSet(const QStringList& members);
    // A short string without value type: length byte + Latin-1 bytes.
    void WritePropName(const QString& name);
    void WriteCollection(TCollection* collection);
    // The published properties that differ from their defaults, then the
    // custom ones (DefineProperties). Writes no end-of-list marker.
    void WriteProperties(TPersistentCore* instance);
    // Null as vaNull; booleans, integers, floating point, texts, byte arrays,
    // dates (vaDate) and lists of variants (vaList). Other types raise
    // EWriteError.
    void WriteVariant(const QVariant& value);
    // vaNil for null, else vaIdent with the name, as "Owner.Name" when the
    // component belongs to another owner than Root.
    void WriteComponentReference(TComponentCore* component);

    // A component tree: the signature, then root as WriteComponent writes
    // it, with references named against root.
    void WriteRootComponent(TComponentCore* root);
    void WriteSignature();
    // One component of the tree of Root: its class name and its name (short
    // strings without value type), its properties but Name, vaNull, then
    // each component its GetChildren(proc, Root()) gives, written the same
    // way, then vaNull.
    void WriteComponent(TComponentCore* component);

    void DefineProperty(const QString& name, TReaderProc readData, TWriterProc writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

private:
    struct Prototypes;
    void writeBytes(const void* data, qint64 count);
    void writeShortString(const QByteArray& bytes);
    void writeLength(qint64 length);
    void writeObject(QObject* object, QObject* prototype, const QString& prefix);
    void writeProperty(QObject* object, const QMetaProperty& property, QObject* prototype,
                       const QString& prefix);

    std::unique_ptr<Prototypes> prototypes_;
    QString prefix_;
    int depth_ = 0;
    // The component whose name the tree carries in its header.
    QObject* namedInHeader_ = nullptr;
};

// Reads what TWriter wrote from the stream's position. Every read checks its
// value type and every length against the bytes left: a short or malformed
// stream raises EReadError ("Stream read error", "Invalid stream format",
// "Invalid property value", "Property %s does not exist") and reads nothing
// outside the stream.
class TReader : public TFiler {
public:
    explicit TReader(TStream* stream);
    ~TReader() override;

    TValueType ReadValue();
    // The next value type without consuming it.
    TValueType NextValue();
    void ReadListBegin();
    void ReadListEnd();
    bool EndOfList() { return NextValue() == vaNull; }
    // vaInt8/16/32.
    int ReadInteger();
    // vaInt8/16/32/64.
    qint64 ReadInt64();
    // Any floating-point value type, and integers.
    double ReadFloat();
    // vaString and vaLString (Latin-1), vaUTF8String, vaWString.
    QString ReadString();
    // vaIdent, or "False", "True", "nil", "Null" for those value types.
    QString ReadIdent();
    bool ReadBoolean();
    QByteArray ReadBinary();
    QStringList ReadSet();
    QString ReadPropName();
    // Empties the collection and reads one item per list into it.
    void ReadCollection(TCollection* collection);
    // Reads name-value pairs into instance up to the end-of-list marker,
    // which it leaves for the caller's ReadListEnd.
    void ReadProperties(TPersistentCore* instance);
    void ReadProperty(TPersistentCore* instance);
    QVariant ReadVariant();
    void SkipValue();
    // Reads a component reference for property of object: nil is assigned at
    // once, a name is resolved by FixupReferences.
    void ReadComponentReference(QObject* object, const QMetaProperty& property);

    // Resolves the references read so far: an unqualified name among Root's
    // components (or Root itself, or a registered global component), "A.B"
    // as component B of the global component A. Assigns what it finds and
    // raises EReadError "Unresolved reference to '%s'" for the first name it
    // cannot resolve or cannot assign. The list is empty afterwards.
    void FixupReferences();
    int FixupCount() const { return int(fixups_.size()); }

    // Raises EReadError "Invalid stream format" unless the tree signature
    // comes next.
    void ReadSignature();
    // Reads a component tree (WriteRootComponent) into root, or, when root is
    // null, into a new component of the stream's class (ClassRegistry.h),
    // which the caller then owns; returns the root. The stream's class must
    // be the root's or one of its bases. The root gets the stream's name and
    // properties; each component inside is created by its class name, owned
    // by the root, named, placed inside its parent (SetParentComponent) and
    // read with ReadState. The root and every component the read creates are
    // loading for the whole read; references are resolved after it; then
    // Loaded runs once on each, the created ones in reading order, the root
    // last. With toEnd, bytes after the tree raise EReadError.
    //
    // Any failure, a Loaded that raises included, frees every component the
    // read created (a created root with everything in it) and leaves no
    // component loading; the root keeps what was read into its own
    // properties. The first error passes on: EReadError for a broken stream
    // or an unknown class ("Class %s not found"), EComponentError for a
    // duplicate name, or what a setter or Loaded raised.
    TComponentCore* ReadRootComponent(TComponentCore* root, bool toEnd = false);

    void DefineProperty(const QString& name, TReaderProc readData, TWriterProc writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

private:
    struct Fixup {
        QPointer<QObject> object;
        QMetaProperty property;
        QString name;
    };
    void readBytes(void* data, qint64 count);
    QByteArray readBytes(qint64 count);
    qint64 readLength();
    QByteArray readShortString();
    void skipBytes(qint64 count);
    void expect(TValueType wanted);
    qint64 readIntegerBody(TValueType type);
    double readFloatBody(TValueType type);
    QString readStringBody(TValueType type);
    void readPropertyValue(QObject* object, const QMetaProperty& property);
    void skipProperties();
    TComponentCore* resolveReference(const QString& name) const;
    QString readHeaderName();
    void checkRootClass(TComponentCore* root, const QString& className) const;
    void readTree(TComponentCore* root, const QString& name, bool toEnd);
    TComponentCore* readComponent(TComponentCore* parent);
    void endLoading(TComponentCore* root);
    void freeCreated();

    QList<Fixup> fixups_;
    // What the tree read being done created, in reading order.
    QList<QPointer<QObject>> created_;
    QString definedName_;
    bool definedFound_ = false;
    int depth_ = 0;
    class DepthGuard;
};

// The tree of root as one stream (TWriter::WriteRootComponent).
QByteArray WriteComponentToBytes(TComponentCore* root);
// Reads what WriteComponentToBytes wrote into root, or into a new root of
// the stream's class when root is null (TReader::ReadRootComponent, to the
// end of the bytes); returns the root.
TComponentCore* ReadComponentFromBytes(const QByteArray& bytes, TComponentCore* root = nullptr);

// The properties of instance as one stream: its properties, then vaNull.
QByteArray WritePropertiesToBytes(TPersistentCore* instance, TComponentCore* root);
// Reads what WritePropertiesToBytes wrote into instance, then resolves the
// references. A component is read between BeginLoading and EndLoading, so
// its Loaded runs after the read (after a failed read too, before the error
// goes on). Bytes after the end marker raise EReadError.
void ReadPropertiesFromBytes(const QByteArray& bytes, TPersistentCore* instance,
                             TComponentCore* root);

} // namespace nuv
