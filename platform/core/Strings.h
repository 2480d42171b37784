#pragma once

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace nuv {

class TStream;

// A list of text lines, each with one object reference (not owned). The
// abstract base implements everything on top of a few storage operations;
// TStringList is the concrete list. Every index is checked: out of range
// raises EListError "List index out of bounds (%d)" and changes nothing.
//
// Change notification: OnChanging fires before a change and OnChange after
// it. Between BeginUpdate and EndUpdate (nested), OnChanging fires once
// before the first change and OnChange once at the outermost EndUpdate, and
// neither fires when nothing changed.
class TStrings : public TPersistent {
    Q_OBJECT
    // Text forms are views of the lines; the lines themselves are streamed
    // through the custom property "Strings".
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(QString CommaText READ CommaText WRITE SetCommaText STORED false)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(nuv::TNotifyEvent OnChanging READ OnChanging WRITE SetOnChanging)
public:
    explicit TStrings(QObject* parent = nullptr) : TPersistent(parent) {}

    int Count() const { return GetCount(); }
    QString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const QString& s) { Put(index, s); }
    QString operator[](int index) const { return Get(index); }
    QObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, QObject* object) { PutObject(index, object); }

    // Index of the new line (its sorted place in a sorted list).
    int Add(const QString& s) { return AddObject(s, nullptr); }
    virtual int AddObject(const QString& s, QObject* object);
    void Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }
    virtual void InsertObject(int index, const QString& s, QObject* object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    // The line keeps its object.
    virtual void Move(int curIndex, int newIndex);
    // Appends the lines and objects of strings.
    void AddStrings(TStrings* strings);

    // -1 when absent. Compares as CaseSensitive says (off by default).
    virtual int IndexOf(const QString& s) const;
    int IndexOfObject(const QObject* object) const;
    // Line whose part before the first "=" equals name.
    int IndexOfName(const QString& name) const;
    bool CaseSensitive() const { return caseSensitive_; }
    virtual void SetCaseSensitive(bool value) { caseSensitive_ = value; }

    // Every line followed by CR LF. Setting splits on CR LF, LF or CR; a
    // final line break does not make an empty last line.
    QString Text() const;
    void SetText(const QString& text);

    // Items separated by Delimiter; an item holding a blank, a control
    // character, the delimiter or the quote is quoted with QuoteChar (the
    // quote doubled inside). Parsing splits unquoted items at blanks too.
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // DelimitedText with "," and '"', whatever Delimiter and QuoteChar are.
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QChar Delimiter() const { return delimiter_; }
    void SetDelimiter(QChar c) { delimiter_ = c; }
    QChar QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(QChar c) { quoteChar_ = c; }

    // "name=value" lines. Names(i) is empty for a line without "=".
    QString Names(int index) const;
    QString Values(const QString& name) const;
    // Replaces the line of name, adds one, or deletes it when value is empty.
    void SetValues(const QString& name, const QString& value);
    QString ValueFromIndex(int index) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }
    TNotifyEvent OnChanging() const { return onChanging_; }
    void SetOnChanging(TNotifyEvent handler) { onChanging_ = std::move(handler); }

    // From another TStrings: copies its lines and objects (the objects stay
    // shared, the lines are this list's own). Anything else raises
    // EConvertError.
    void Assign(TPersistentCore* source) override;
    // Same lines in the same order (case-sensitive); objects are ignored.
    bool Equals(const TStrings* strings) const;

    QStringList ToStringList() const;
    void FromStringList(const QStringList& lines);

    // UTF-8 text with CR LF line ends. Loading replaces the lines, skips a
    // byte order mark and reads from the stream's position to its end;
    // saving writes at the stream's position. File errors raise
    // EStreamError; the list is then unchanged.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

    // Streams the lines as the custom property "Strings" (a list of strings).
    void DefineProperties(TFiler* filer) override;

protected:
    virtual int GetCount() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s);
    virtual QObject* GetObject(int index) const;
    virtual void PutObject(int index, QObject* object);

    // Storage classes call these around every change.
    void Changing();
    void Changed();
    // Raises EListError for an index outside 0..limit-1.
    void CheckIndex(int index, int limit) const;
    int CompareStrings(const QString& a, const QString& b) const;

private:
    QString delimitedText(QChar delimiter, QChar quote) const;
    void setDelimitedText(const QString& text, QChar delimiter, QChar quote);

    TNotifyEvent onChange_;
    TNotifyEvent onChanging_;
    int updateCount_ = 0;
    bool changingSent_ = false;
    bool changedPending_ = false;
    bool caseSensitive_ = false;
    QChar delimiter_ = u',';
    QChar quoteChar_ = u'"';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Lines kept in memory, optionally sorted. A sorted list keeps its lines in
// order: Add inserts at the sorted place, and operations that place a line
// (Insert, SetStrings, Exchange, Move) raise EListError "Operation not
// allowed on sorted string list". Duplicates decides what Add does with a
// line already in a sorted list.
class TStringList : public TStrings {
    Q_OBJECT
public:
    explicit TStringList(QObject* parent = nullptr) : TStrings(parent) {}

    int AddObject(const QString& s, QObject* object) override;
    void InsertObject(int index, const QString& s, QObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString& s) const override;
    void SetCaseSensitive(bool value) override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }

    // Binary search, meaningful on a sorted list: true when s is there (index
    // is its first occurrence), else false with index where it would go.
    bool Find(const QString& s, int& index) const;
    // Sorts by CompareStrings; a stable sort.
    void Sort();
    // Compares the lines at two indexes (negative, 0, positive). The list
    // does not change while sorting, so the indexes stay valid. Does nothing
    // on a Sorted list.
    using TStringListSortCompare = std::function<int(TStringList* list, int index1, int index2)>;
    void CustomSort(const TStringListSortCompare& compare);

protected:
    int GetCount() const override { return int(items_.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    QObject* GetObject(int index) const override;
    void PutObject(int index, QObject* object) override;

private:
    struct Item {
        QString text;
        QObject* object = nullptr;
    };
    void insertItem(int index, const QString& s, QObject* object);
    void sortItems(const TStringListSortCompare& compare);
    void checkNotSorted() const;

    QList<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

} // namespace nuv
