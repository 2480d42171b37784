#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace nuv {

// The key -> value pairs a lookup field caches from its lookup dataset.
// Keys are a value or an array of values (several key fields); they match
// the way the dataset compares values: 2 and 2.0 are the same key, texts
// match case-sensitively, a date-time matches by its moment.
class TLookupList {
public:
    // Adds a pair; a key that is already there keeps its first value, as a
    // search from the first record would find.
    void Add(const QVariant& key, const QVariant& value);
    // The value for key, or Null when there is none.
    QVariant ValueOfKey(const QVariant& key) const;
    void Clear() { items_.clear(); }
    // Number of distinct keys.
    int Count() const { return int(items_.size()); }

private:
    QHash<QString, QVariant> items_;
};

} // namespace nuv
