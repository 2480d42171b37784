#pragma once

#include <QList>
#include <utility>

namespace nuv {

// A list that owns the objects it holds: Clear frees every one of them and
// then empties the list; destroying the list clears it.
template <class T> class TListObj {
public:
    TListObj() = default;
    TListObj(const TListObj&) = delete;
    TListObj& operator=(const TListObj&) = delete;
    ~TListObj() { Clear(); }

    int Count() const { return int(items_.size()); }
    T* Items(int index) const { return items_.at(index); }
    // Takes ownership.
    void Add(T* item) { items_.append(item); }
    void Clear() {
        const QList<T*> items = std::exchange(items_, {});
        for (T* item : items)
            delete item;
    }

private:
    QList<T*> items_;
};

} // namespace nuv
