/*
 * Implements a list of text lines, each with an attached object pointer. TStrings builds indexing,
 * searching, name=value access, text and delimited-text conversion, stream and file I/O and filer
 * streaming on top of the virtual storage calls Get, GetCount, InsertObject, Delete and Clear.
 * TStringList provides that storage as a QList of text/object items. Every storage change is
 * bracketed by Changing and Changed, and nested BeginUpdate/EndUpdate calls, counted in
 * updateCount_, fold a batch into one OnChanging and one OnChange. Composite operations open an
 * UpdateScope so the batch closes even when a step throws.
 */
#include "platform/core/Strings.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <algorithm>
#include <numeric>

namespace nuv {

namespace {

// Keeps BeginUpdate/EndUpdate balanced when an operation raises halfway.
class UpdateScope {
public:
    // The constructor opens the batch and the destructor closes it, so every exit path, including
    // an exception, runs exactly one EndUpdate.
    explicit UpdateScope(TStrings* strings) : strings_(strings) { strings_->BeginUpdate(); }
    ~UpdateScope() { strings_->EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings* strings_;
};

// Treats every code unit at or below the space as blank, so tabs, line breaks and other control
// characters count too; both directions of delimited text rely on this.
bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

} // namespace

// --- TStrings ---------------------------------------------------------------

int TStrings::AddObject(const QString& s, QObject* object) {
    // The new line goes after the last one, so the old count is its index; TStringList overrides
    // this to find a sorted place.
    const int index = Count();
    InsertObject(index, s, object);
    return index;
}

void TStrings::Put(int index, const QString& s) {
    // The base Put has no slot to overwrite, so it deletes and reinserts the line; the scope makes
    // that one change instead of two notifications.
    UpdateScope scope(this);
    QObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

QObject* TStrings::GetObject(int index) const {
    // The base class keeps no objects: it only validates the index and reports null, and PutObject
    // below discards what it is given.
    CheckIndex(index, Count());
    return nullptr;
}

void TStrings::PutObject(int index, QObject*) {
    CheckIndex(index, Count());
}

void TStrings::Exchange(int index1, int index2) {
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    // Both indexes are checked before the batch opens, so a bad index raises with nothing changed.
    UpdateScope scope(this);
    // The first line's text and object are copied out before Put overwrites index1, because they
    // are needed afterwards for index2.
    const QString s1 = Get(index1);
    QObject* o1 = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s1);
    PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    if (curIndex == newIndex) return;
    UpdateScope scope(this);
    const QString s = Get(curIndex);
    QObject* object = GetObject(curIndex);
    // After the delete, newIndex counts positions in the shortened list: moving 0 to 2 in [a,b,c]
    // gives [b,c] and then [b,c,a].
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

void TStrings::AddStrings(TStrings* strings) {
    if (!strings) return;
    UpdateScope scope(this);
    // Snapshot first: strings may be this list.
    const int n = strings->Count();
    QList<std::pair<QString, QObject*>> lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.append({strings->Get(i), strings->GetObject(i)});
    for (const auto& [s, object] : lines)
        AddObject(s, object);
}

// Linear scan using CompareStrings, so the match follows CaseSensitive; the first match wins when
// lines repeat.
int TStrings::IndexOf(const QString& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(const QObject* object) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

int TStrings::IndexOfName(const QString& name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        const QString line = Get(i);
        // Only the first "=" splits, so "a=b=c" has name "a"; lines without "=" are skipped, and
        // "=x" has an empty name.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && CompareStrings(line.left(eq), name) == 0) return i;
    }
    return -1;
}

QString TStrings::Text() const {
    QString result;
    for (int i = 0, n = Count(); i < n; ++i) {
        result += Get(i);
        // The last line also gets CR LF, so two lines give "a\r\nb\r\n", and an empty list gives
        // empty text.
        result += QLatin1String("\r\n");
    }
    return result;
}

void TStrings::SetText(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        // A CR followed by LF is consumed as one break, so "a\r\n\r\nb" gives "a", "", "b" rather
        // than an extra empty line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes a final line; a trailing break adds none, so "a\n" gives
    // just ["a"] and empty text gives no lines.
    if (start < n) lines.append(text.mid(start));
    FromStringList(lines);
}

QString TStrings::delimitedText(QChar delimiter, QChar quote) const {
    const int n = Count();
    // A single empty line would otherwise produce empty text, which parses back as no lines; two
    // quotes parse back as one empty item.
    if (n == 1 && Get(0).isEmpty()) return QString(2, quote);
    QString result;
    for (int i = 0; i < n; ++i) {
        const QString s = Get(i);
        // Quoting is decided per item: with "," and '"', the lines "a b" and "c" give "\"a b\",c".
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return isBlank(c) || c == delimiter || c == quote;
        });
        if (i > 0) result += delimiter;
        if (!needsQuotes) {
            result += s;
            continue;
        }
        result += quote;
        for (QChar c : s) {
            // An embedded quote is doubled, so a"b becomes "a""b" inside its quotes, and the
            // parser below collapses the pair again.
            if (c == quote) result += quote;
            result += c;
        }
        result += quote;
    }
    return result;
}

void TStrings::setDelimitedText(const QString& text, QChar delimiter, QChar quote) {
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // Quoted item: a doubled quote adds one quote character, a single quote closes the item,
        // and a missing closing quote takes the rest of the text.
        if (text[i] == quote) {
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item ends at the delimiter or at any blank, so "a b" parses as two
            // items, and "a,,b" gives "a", "", "b" because the middle item stops at once.
            const qsizetype start = i;
            while (i < n && text[i] != delimiter && !isBlank(text[i]))
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        skipBlanks();
        // The delimiter is optional between items; blanks alone also separate them, and the
        // skipBlanks after it lets "a, b" parse as "a" and "b".
        if (i < n && text[i] == delimiter) {
            ++i;
            // A delimiter at the very end stands before an empty last item.
            if (i == n) items.append(QString());
            skipBlanks();
        }
    }
    FromStringList(items);
}

QString TStrings::DelimitedText() const {
    return delimitedText(delimiter_, quoteChar_);
}

void TStrings::SetDelimitedText(const QString& text) {
    setDelimitedText(text, delimiter_, quoteChar_);
}

QString TStrings::CommaText() const {
    return delimitedText(u',', u'"');
}

void TStrings::SetCommaText(const QString& text) {
    setDelimitedText(text, u',', u'"');
}

QString TStrings::Names(int index) const {
    const QString line = Get(index);
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? line.left(eq) : QString();
}

QString TStrings::Values(const QString& name) const {
    const int index = IndexOfName(name);
    return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStrings::SetValues(const QString& name, const QString& value) {
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0) Delete(index);
    } else if (index >= 0) {
        // The rewritten line uses the name as passed, so with the default case-insensitive match
        // its spelling may differ from the replaced line.
        Put(index, name + u'=' + value);
    } else {
        Add(name + u'=' + value);
    }
}

QString TStrings::ValueFromIndex(int index) const {
    const QString line = Get(index);
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? line.mid(eq + 1) : QString();
}

void TStrings::BeginUpdate() {
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored; only the call that brings the count
    // to zero resets the batch flags and, if a change happened, fires OnChange.
    if (updateCount_ == 0 || --updateCount_ > 0) return;
    const bool changed = changedPending_;
    changingSent_ = false;
    changedPending_ = false;
    if (changed && onChange_) onChange_(this);
}

void TStrings::Changing() {
    // Inside a batch, changingSent_ lets only the first change fire OnChanging; outside a batch
    // every change fires it.
    if (updateCount_ > 0) {
        if (changingSent_) return;
        changingSent_ = true;
    }
    if (onChanging_) onChanging_(this);
}

void TStrings::Changed() {
    // Inside a batch the change is only recorded, and EndUpdate delivers it once.
    if (updateCount_ > 0) {
        changedPending_ = true;
        return;
    }
    if (onChange_) onChange_(this);
}

void TStrings::Assign(TPersistentCore* source) {
    auto* strings = dynamic_cast<TStrings*>(source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this early return, Clear would empty the source before AddStrings could copy it.
    if (strings == this) return;
    UpdateScope scope(this);
    Clear();
    AddStrings(strings);
}

bool TStrings::Equals(const TStrings* strings) const {
    if (!strings) return false;
    const int n = Count();
    if (strings->Count() != n) return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

QStringList TStrings::ToStringList() const {
    QStringList lines;
    const int n = Count();
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.append(Get(i));
    return lines;
}

void TStrings::FromStringList(const QStringList& lines) {
    UpdateScope scope(this);
    // Lines go in through Add and so through AddObject: a sorted list places them in order and
    // applies its Duplicates rule.
    Clear();
    for (const QString& line : lines)
        Add(line);
}

void TStrings::LoadFromStream(TStream* stream) {
    // Reads everything from the current position to the end; a position past the end clamps to an
    // empty read.
    const qint64 left = stream->Size() - stream->Position();
    QByteArray bytes(qsizetype(std::max<qint64>(left, 0)), Qt::Uninitialized);
    stream->ReadBuffer(bytes.data(), bytes.size());
    // A leading UTF-8 byte order mark is dropped so it does not become part of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    SetText(QString::fromUtf8(bytes));
}

void TStrings::SaveToStream(TStream* stream) const {
    const QByteArray bytes = Text().toUtf8();
    stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TStrings::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const QString& fileName) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TStrings::DefineProperties(TFiler* filer) {
    auto read = [this](TReader* reader) {
        reader->ReadListBegin();
        QStringList lines;
        while (!reader->EndOfList())
            lines.append(reader->ReadString());
        reader->ReadListEnd();
        FromStringList(lines);
    };
    auto write = [this](TWriter* writer) {
        writer->WriteListBegin();
        for (int i = 0, n = Count(); i < n; ++i)
            writer->WriteString(Get(i));
        writer->WriteListEnd();
    };
    // An empty list passes false as hasData, so the writer stores nothing for it.
    filer->DefineProperty(QStringLiteral("Strings"), read, write, Count() > 0);
}

void TStrings::CheckIndex(int index, int limit) const {
    // Callers pass Count() to check an existing line and Count() + 1 where an index one past the
    // end is allowed.
    if (index < 0 || index >= limit) throw EListError(SListIndexError, index);
}

int TStrings::CompareStrings(const QString& a, const QString& b) const {
    return a.compare(b, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// --- TStringList ------------------------------------------------------------

QString TStringList::Get(int index) const {
    CheckIndex(index, Count());
    return items_[index].text;
}

void TStringList::Put(int index, const QString& s) {
    // The sorted check comes before the index check, so a sorted list refuses even an out-of-range
    // index with the sorted-list error.
    checkNotSorted();
    CheckIndex(index, Count());
    Changing();
    items_[index].text = s;
    Changed();
}

QObject* TStringList::GetObject(int index) const {
    CheckIndex(index, Count());
    return items_[index].object;
}

void TStringList::PutObject(int index, QObject* object) {
    CheckIndex(index, Count());
    Changing();
    items_[index].object = object;
    Changed();
}

int TStringList::AddObject(const QString& s, QObject* object) {
    int index = Count();
    // For an unsorted list index stays at Count() and the line is appended; for a sorted one Find
    // moves it to the first equal line or the insertion point.
    if (sorted_ && Find(s, index)) {
        // dupIgnore returns the existing line's index without adding; dupAccept falls through and
        // inserts before the first equal line.
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EListError(SDuplicateString);
    }
    insertItem(index, s, object);
    return index;
}

void TStringList::InsertObject(int index, const QString& s, QObject* object) {
    checkNotSorted();
    // Count() + 1 allows inserting at the end; the position is taken as given because the list is
    // unsorted.
    CheckIndex(index, Count() + 1);
    insertItem(index, s, object);
}

void TStringList::insertItem(int index, const QString& s, QObject* object) {
    Changing();
    items_.insert(index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index, Count());
    Changing();
    items_.removeAt(index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list sends no notifications.
    if (items_.isEmpty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    checkNotSorted();
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    Changing();
    items_.swapItemsAt(index1, index2);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
    checkNotSorted();
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    if (curIndex == newIndex) return;
    Changing();
    items_.move(curIndex, newIndex);
    Changed();
}

int TStringList::IndexOf(const QString& s) const {
    // A sorted list is searched by binary search; otherwise the base linear scan runs.
    if (!sorted_) return TStrings::IndexOf(s);
    int index = -1;
    return Find(s, index) ? index : -1;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == CaseSensitive()) return;
    TStrings::SetCaseSensitive(value);
    // The order depends on how CompareStrings treats case, so a sorted list must be re-sorted
    // under the new rule.
    if (sorted_) Sort();
}

void TStringList::SetSorted(bool value) {
    if (value == sorted_) return;
    // The lines are sorted before the flag is set; switching sorting off leaves them in their
    // current order.
    if (value) Sort();
    sorted_ = value;
}

bool TStringList::Find(const QString& s, int& index) const {
    int low = 0;
    int high = Count();
    while (low < high) {
        // Lower-bound search: for [a,c,c,d], looking up c stops at index 1, the first c, and b
        // ends with index 1 and false.
        const int mid = low + (high - low) / 2;
        if (CompareStrings(items_[mid].text, s) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return low < Count() && CompareStrings(items_[low].text, s) == 0;
}

void TStringList::Sort() {
    sortItems([](TStringList* list, int a, int b) {
        // std::stable_sort in sortItems keeps equal lines in their previous relative order.
        return list->CompareStrings(list->items_[a].text, list->items_[b].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // A Sorted list keeps its own order, so a custom order is not applied to it.
    if (!sorted_) sortItems(compare);
}

void TStringList::sortItems(const TStringListSortCompare& compare) {
    if (items_.size() < 2) return;
    // Sort a permutation so that compare sees the list unchanged.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(this, a, b) < 0; });
    // An identity permutation means the list was already in order, and it is left untouched
    // without notifications.
    if (std::is_sorted(order.begin(), order.end())) return;
    QList<Item> sorted;
    sorted.reserve(items_.size());
    // Items are copied in permutation order into a new list, which replaces the old one in a
    // single change.
    for (int i : order)
        sorted.append(items_[i]);
    Changing();
    items_ = std::move(sorted);
    Changed();
}

void TStringList::checkNotSorted() const {
    // Raised by every operation that places a line at a chosen position.
    if (sorted_) throw EListError(SSortedListError);
}

} // namespace nuv
