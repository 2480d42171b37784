/*
 * Declares test-only types whose published properties give the component streaming code many value
 * kinds to read and write: integers of several widths, texts, enums with unusual member values, a
 * flag set, string lists, bytes, times, owned sub-objects, component references and an event.
 * TTestComponent owns a string list, a TTestFont and a TTestCollection of TTestItem. Its setters
 * for these three copy into the owned objects through Assign instead of swapping pointers. Extra
 * and Blob travel through DefineProperties rather than as published properties, and Loaded records
 * how often it ran and what Link held at that moment. TTestColumnItem, TTestControl and
 * TTestRedeclared cover a stored-always field, a widget-based component and properties that a
 * subclass declares again.
 */
#pragma once

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

// Classes whose published properties cover every kind the component stream
// knows.
namespace nuv::test {

// A lookup-level-like item: a component reference, texts, and a number whose
// default (64) only the prototype knows.
class TTestItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(nuv::TComponent* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString FilterField READ FilterField WRITE SetFilterField)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ResultFields READ ResultFields WRITE SetResultFields)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    // Q_INVOKABLE makes this constructor callable through the meta-object system, with the owning
    // collection as its one argument.
    Q_INVOKABLE explicit TTestItem(nuv::TCollection* collection) : TCollectionItem(collection) {}

    TComponent* DataSet() const { return dataSet_; }
    void SetDataSet(TComponent* value) { dataSet_ = value; }
    QString FilterField() const { return filterField_; }
    void SetFilterField(const QString& value) { filterField_ = value; }
    QString KeyField() const { return keyField_; }
    void SetKeyField(const QString& value) { keyField_ = value; }
    QString ResultFields() const { return resultFields_; }
    void SetResultFields(const QString& value) { resultFields_ = value; }
    int Width() const { return width_; }
    // Only this setter calls Changed(false); the DataSet and text setters store their value
    // without any notification.
    void SetWidth(int value) {
        width_ = value;
        Changed(false);
    }

private:
    // Not owned: the item only keeps the pointer to the referenced component.
    TComponent* dataSet_ = nullptr;
    QString filterField_;
    QString keyField_;
    QString resultFields_;
    // Starts at 64, so a Width of 0 differs from the starting value.
    int width_ = 64;
};

// An item whose Column has no stored default: written even at 0. Its
// subclass adds a property of its own and inherits the rule.
class TTestColumnItem : public TCollectionItem {
    Q_OBJECT
    Q_CLASSINFO("StoredAlways", "Column")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Column READ Column WRITE SetColumn)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    Q_INVOKABLE explicit TTestColumnItem(nuv::TCollection* collection)
        : TCollectionItem(collection) {}
    QString Name() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    int Column() const { return column_; }
    void SetColumn(int value) { column_ = value; }
    int Width() const { return width_; }
    void SetWidth(int value) { width_ = value; }

private:
    QString name_;
    int column_ = 0;
    int width_ = 0;
};

class TTestColumnItemPlus : public TTestColumnItem {
    Q_OBJECT
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
public:
    Q_INVOKABLE explicit TTestColumnItemPlus(nuv::TCollection* collection)
        : TTestColumnItem(collection) {}
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }

private:
    bool flag_ = false;
};

// A collection that records its Update calls.
class TTestCollection : public TCollection {
    Q_OBJECT
public:
    // Registers TTestItem's meta-object as the item class; the static_cast in Item relies on every
    // item in this collection being a TTestItem.
    explicit TTestCollection(TPersistentCore* owner = nullptr)
        : TCollection(&TTestItem::staticMetaObject, owner) {}
    TTestItem* Item(int index) const { return static_cast<TTestItem*>(Items(index)); }
    // Appended to in call order, one entry per Update call, and never cleared by the class itself.
    QList<TCollectionItem*> updates;

protected:
    // Replaces the base Update without calling TCollection::Update, so only the recording happens.
    void Update(TCollectionItem* item) override { updates.append(item); }
};

// A persistent sub-object published by TTestComponent as "Font".
class TTestFont : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
public:
    Q_INVOKABLE explicit TTestFont(QObject* parent = nullptr) : TPersistent(parent) {}
    QString Name() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    int Size() const { return size_; }
    void SetSize(int value) { size_ = value; }
    // Copies both fields only when the source is another TTestFont; any other type, and null,
    // which dynamic_cast turns into null, is handed to TPersistent::Assign.
    void Assign(TPersistentCore* source) override {
        auto* font = dynamic_cast<TTestFont*>(source);
        if (!font) return TPersistent::Assign(source);
        name_ = font->name_;
        size_ = font->size_;
    }

private:
    QString name_ = QStringLiteral("Sans");
    int size_ = 8;
};

class TTestComponent : public TComponent {
    Q_OBJECT
public:
    enum TAlign { alNone, alLeft, alRight, alClient };
    Q_ENUM(TAlign)
    // Members with a gap and below zero, in a type that holds other numbers.
    enum TLevel : qint8 { lvLow = -2, lvMid = 0, lvHigh = 5 };
    Q_ENUM(TLevel)
    // An enumeration without keys: streamed as its number.
    enum TShade : quint8 {};
    // opAll is 7, the union of the single bits 1, 2 and 4, so the value 7 equals both opAll and
    // opFirst | opSecond | opThird.
    enum TOption { opFirst = 1, opSecond = 2, opThird = 4, opAll = 7 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

private:
    // moc reads Q_PROPERTY declarations regardless of access specifier, so these properties are
    // published even though they sit under private.
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int Number READ Number WRITE SetNumber)
    Q_PROPERTY(qint16 Small READ Small WRITE SetSmall)
    Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QChar Mark READ Mark WRITE SetMark)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(TLevel Level READ Level WRITE SetLevel)
    Q_PROPERTY(TShade Shade READ Shade WRITE SetShade)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QByteArray Data READ Data WRITE SetData)
    Q_PROPERTY(QDateTime Stamp READ Stamp WRITE SetStamp)
    Q_PROPERTY(nuv::TStrings* SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(nuv::test::TTestFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(nuv::test::TTestCollection* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(nuv::TComponent* Link READ Link WRITE SetLink)
    Q_PROPERTY(nuv::test::TTestComponent* Partner READ Partner WRITE SetPartner)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(QString Hidden READ Hidden WRITE SetHidden STORED false)

public:
    Q_INVOKABLE explicit TTestComponent(nuv::TComponentCore* owner = nullptr) : TComponent(owner) {}
    ~TTestComponent() override { delete lines_; }

    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    int Number() const { return number_; }
    void SetNumber(int value) { number_ = value; }
    qint16 Small() const { return small_; }
    void SetSmall(qint16 value) { small_ = value; }
    qint64 Big() const { return big_; }
    void SetBig(qint64 value) { big_ = value; }
    double Ratio() const { return ratio_; }
    void SetRatio(double value) { ratio_ = value; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }
    QChar Mark() const { return mark_; }
    void SetMark(QChar value) { mark_ = value; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value) { align_ = value; }
    TLevel Level() const { return level_; }
    void SetLevel(TLevel value) { level_ = value; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade value) { shade_ = value; }
    TOptions Options() const { return options_; }
    void SetOptions(TOptions value) { options_ = value; }
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& value) { items_ = value; }
    QByteArray Data() const { return data_; }
    void SetData(const QByteArray& value) { data_ = value; }
    QDateTime Stamp() const { return stamp_; }
    void SetStamp(const QDateTime& value) { stamp_ = value; }
    TStrings* SQL() const { return sql_; }
    // This setter, SetFont and SetLines copy the given object's contents into the object created
    // with the component, so SQL, Font and Lines keep returning the same pointers.
    void SetSQL(TStrings* value) { sql_->Assign(value); }
    TTestFont* Font() const { return font_; }
    void SetFont(TTestFont* value) { font_->Assign(value); }
    TTestCollection* Lines() const { return lines_; }
    void SetLines(TTestCollection* value) { lines_->Assign(value); }
    TComponent* Link() const { return link_; }
    void SetLink(TComponent* value) { link_ = value; }
    TTestComponent* Partner() const { return partner_; }
    void SetPartner(TTestComponent* value) { partner_ = value; }
    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent value) { onChange_ = std::move(value); }
    QString Hidden() const { return hidden_; }
    void SetHidden(const QString& value) { hidden_ = value; }

    // Streamed through DefineProperties only.
    QList<qint64> extra;
    QByteArray blob;
    int loadedCount = 0;
    TComponent* linkWhenLoaded = nullptr;

    // Chains to TComponent first so the base's own defined properties are still declared alongside
    // Extra and Blob.
    void DefineProperties(TFiler* filer) override {
        TComponent::DefineProperties(filer);
        // The final argument is !extra.isEmpty(), true only when the list has at least one
        // element.
        filer->DefineProperty(
            QStringLiteral("Extra"),
            [this](TReader* reader) {
                // Clears first so a load replaces the list instead of appending to values the
                // component already held.
                extra.clear();
                reader->ReadListBegin();
                // Reads values until the end-of-list marker, so an empty streamed list leaves
                // extra empty.
                while (!reader->EndOfList())
                    extra.append(reader->ReadInt64());
                reader->ReadListEnd();
            },
            [this](TWriter* writer) {
                writer->WriteListBegin();
                for (qint64 n : extra)
                    writer->WriteInteger(n);
                writer->WriteListEnd();
            },
            !extra.isEmpty());
        filer->DefineBinaryProperty(
            QStringLiteral("Blob"),
            [this](TStream* stream) {
                // Takes the stream's total Size as the blob length; Qt::Uninitialized skips
                // zero-filling because ReadBuffer then overwrites every byte of the buffer.
                blob = QByteArray(qsizetype(stream->Size()), Qt::Uninitialized);
                stream->ReadBuffer(blob.data(), blob.size());
            },
            [this](TStream* stream) { stream->WriteBuffer(blob.constData(), blob.size()); },
            !blob.isEmpty());
    }

    // Counts each call, so a test can tell whether Loaded ran once, several times or not at all,
    // and keeps link_ as it stood when Loaded ran.
    void Loaded() override {
        TComponent::Loaded();
        ++loadedCount;
        linkWhenLoaded = link_;
    }

private:
    bool active_ = false;
    int number_ = 0;
    qint16 small_ = 0;
    qint64 big_ = 0;
    double ratio_ = 0;
    QString caption_;
    QChar mark_;
    // Starts at alLeft rather than the first key alNone, so the starting value is not the enum's
    // zero value.
    TAlign align_ = alLeft;
    TLevel level_ = lvMid;
    TShade shade_ = TShade(0);
    // Starts with opFirst set, so an empty set differs from the starting value.
    TOptions options_ = opFirst;
    QStringList items_;
    QByteArray data_;
    QDateTime stamp_;
    // All three sub-objects are created with this component as parent when the component is
    // constructed.
    TStringList* sql_ = new TStringList(this);
    TTestFont* font_ = new TTestFont(this);
    TTestCollection* lines_ = new TTestCollection(this);
    TComponent* link_ = nullptr;
    TTestComponent* partner_ = nullptr;
    TNotifyEvent onChange_;
    QString hidden_;
};

// A control: a widget carrying the component core.
class TTestControl : public QWidget, public TComponentCore {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    // The owner goes only to TComponentCore; the QWidget base gets no parent widget.
    explicit TTestControl(TComponentCore* owner = nullptr) : TComponentCore(owner) {}
    // Runs in the destructor body, while both the QWidget and the TComponentCore bases are still
    // intact.
    ~TTestControl() override { NotifyDestroying(); }
    // Hands the component core the QObject side of this object, which is the QWidget base.
    QObject* AsObject() override { return this; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }

private:
    QString caption_;
};

// A subclass that declares two of its base's properties again: Caption
// with a type of its own, Number as not stored.
class TTestRedeclared : public TTestComponent {
    Q_OBJECT
    Q_PROPERTY(int Caption READ CaptionCode WRITE SetCaptionCode)
    Q_PROPERTY(int Number READ Number WRITE SetNumber STORED false)
public:
    Q_INVOKABLE explicit TTestRedeclared(nuv::TComponentCore* owner = nullptr)
        : TTestComponent(owner) {}
    // Maps the int property onto the base's text Caption: SetCaptionCode(42) stores "42", and
    // CaptionCode reads it back through toInt, which yields 0 for non-numeric text such as "abc".
    int CaptionCode() const { return Caption().toInt(); }
    void SetCaptionCode(int value) { SetCaption(QString::number(value)); }
};

} // namespace nuv::test

// Defines operator| on TOption values, so that for example opFirst | opThird yields a TOptions
// holding 5.
Q_DECLARE_OPERATORS_FOR_FLAGS(nuv::test::TTestComponent::TOptions)
