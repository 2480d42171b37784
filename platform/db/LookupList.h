#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace nuv {

// The key -> value pairs a lookup field caches from its lookup dataset.
// Keys are a value or an array of values (several key fields); they match
// the way the dataset compares values: 2 and 2.0 are the same key, texts
// match case-sensitively, a date-time matches by its moment.
//
// Each value may carry the form its field prepared of it (bytes the field
// copies into a record instead of converting the value again); a scan asks
// the list once per record, so finding a whole-number key touches little
// memory: an index of small integers, then the entry.
class TLookupList {
public:
    // Adds a pair, and the field's prepared form of the value (or none); a
    // key that is already there keeps its first value, as a search from the
    // first record would find.
    void Add(const QVariant& key, const QVariant& value, QByteArrayView prepared = {});
    // The value for key, or Null when there is none.
    QVariant ValueOfKey(const QVariant& key) const;
    // The value for key as held (valid until the list changes), or nullptr;
    // prepared, when asked for, is what Add was given with it.
    const QVariant* Find(const QVariant& key, QByteArrayView* prepared = nullptr) const;
    void Clear();
    // Number of distinct keys.
    int Count() const { return int(values_.size()); }

private:
    // Each key's record in records_: this header, then the prepared bytes,
    // so finding a key and taking its prepared form reads one place.
    struct TRecordHead {
        qint64 Number;   // the key, for a whole-number key
        qint32 Entry;    // index in values_
        qint32 Prepared; // bytes that follow
    };

    TRecordHead HeadAt(qint64 record) const;
    // The slot of a whole-number key: its own, or the empty one where it
    // would go.
    size_t NumberSlot(qint64 number) const;
    void GrowNumberSlots();

    std::vector<QVariant> values_; // in the order they were added
    std::vector<char> records_;
    // Whole-number keys (the usual codes): open addressing by the number,
    // each slot a record offset + 1 (0: empty); its size a power of two.
    std::vector<qint64> numberSlots_;
    QHash<QString, qint64> texts_; // every other key by its text: record offset
};

} // namespace nuv
