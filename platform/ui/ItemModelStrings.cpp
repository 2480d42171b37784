/*
 * Exposes column 0 of a QAbstractItemModel as a TStrings list. The text lives in DisplayRole, and
 * the object pointer is stored as an integer under a private role. Every change goes through
 * ModifyScope, which wraps it in Changing/Changed and raises the count that Modifying reports. In
 * sorted mode a new line's place is found by binary search. Switching sorting on rewrites the rows
 * in order and emits Reordered.
 */
#include "platform/ui/ItemModelStrings.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <numeric>

namespace nuv {

namespace {
// A role of our own, so nothing Qt keeps in the user role collides with it.
constexpr int ObjectRole = Qt::UserRole + 0x4E55;
} // namespace

// A counter rather than a flag, so nested scopes keep Modifying true. Changed runs before the
// decrement, so handlers of Changed still see Modifying as true.
struct TItemModelStrings::ModifyScope {
    TItemModelStrings* strings;
    explicit ModifyScope(TItemModelStrings* s) : strings(s) {
        ++strings->modifying_;
        strings->Changing();
    }
    ~ModifyScope() {
        strings->Changed();
        --strings->modifying_;
    }
};

TItemModelStrings::TItemModelStrings(QAbstractItemModel* model, QObject* parent)
    : TStrings(parent), model_(model) {}

int TItemModelStrings::GetCount() const {
    return model_->rowCount();
}

QString TItemModelStrings::Get(int index) const {
    CheckIndex(index, Count());
    return model_->index(index, 0).data(Qt::DisplayRole).toString();
}

QObject* TItemModelStrings::GetObject(int index) const {
    CheckIndex(index, Count());
    // The pointer round-trips through quintptr. A row never given an object holds no value under
    // the role, which reads back as 0 and so as a null pointer.
    return reinterpret_cast<QObject*>(model_->index(index, 0).data(ObjectRole).value<quintptr>());
}

void TItemModelStrings::Put(int index, const QString& s) {
    checkNotSorted();
    CheckIndex(index, Count());
    ModifyScope scope(this);
    model_->setData(model_->index(index, 0), s, Qt::DisplayRole);
}

void TItemModelStrings::PutObject(int index, QObject* object) {
    CheckIndex(index, Count());
    ModifyScope scope(this);
    model_->setData(model_->index(index, 0),
                    QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
}

// Inserts the row first and then fills both roles. It does no bounds check, so callers validate
// the index.
void TItemModelStrings::insertRow(int index, const QString& s, QObject* object) {
    model_->insertRow(index);
    const QModelIndex row = model_->index(index, 0);
    model_->setData(row, s, Qt::DisplayRole);
    model_->setData(row, QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
}

int TItemModelStrings::AddObject(const QString& s, QObject* object) {
    // Finds the upper bound among equal lines. Example: with "a","b","b","c" and "b" added, mid=2
    // moves low to 3, then mid=3 ("c") sets index to 3. The new line lands after both "b"s.
    int index = Count();
    if (sorted_) {
        // After equal lines, so sorting stays stable.
        int low = 0;
        while (low < index) {
            const int mid = (low + index) / 2;
            if (CompareStrings(Get(mid), s) <= 0)
                low = mid + 1;
            else
                index = mid;
        }
    }
    ModifyScope scope(this);
    insertRow(index, s, object);
    return index;
}

void TItemModelStrings::InsertObject(int index, const QString& s, QObject* object) {
    checkNotSorted();
    // Count() is accepted as an append position; any other index must name an existing row.
    if (index != Count()) CheckIndex(index, Count());
    ModifyScope scope(this);
    insertRow(index, s, object);
}

void TItemModelStrings::Delete(int index) {
    CheckIndex(index, Count());
    ModifyScope scope(this);
    model_->removeRow(index);
}

void TItemModelStrings::Clear() {
    // An already empty list returns without any Changing/Changed pair.
    if (Count() == 0) return;
    ModifyScope scope(this);
    model_->removeRows(0, model_->rowCount());
}

void TItemModelStrings::Exchange(int index1, int index2) {
    checkNotSorted();
    ModifyScope scope(this);
    // The whole base operation runs inside this scope, so listeners see it wrapped by one outer
    // Changing/Changed.
    TStrings::Exchange(index1, index2);
}

void TItemModelStrings::Move(int curIndex, int newIndex) {
    checkNotSorted();
    ModifyScope scope(this);
    TStrings::Move(curIndex, newIndex);
}

void TItemModelStrings::SetSorted(bool on) {
    if (on == sorted_) return;
    sorted_ = on;
    // Turning sorting off leaves the rows as they are. Lists under two rows need no sort, but the
    // flag is still set.
    if (!on || Count() < 2) return;
    struct Line {
        QString text;
        QObject* object;
    };
    // The rows are copied first because the rewrite below overwrites them. Example: old texts
    // "c","a","b" give order [1,2,0] and newRowOf [2,0,1].
    const int count = Count();
    QList<Line> lines;
    for (int i = 0; i < count; ++i)
        lines.append({Get(i), GetObject(i)});
    QList<int> order(count); // order[new row] = old row
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareStrings(lines[a].text, lines[b].text) < 0;
    });
    QList<int> newRowOf(count);
    for (int row = 0; row < count; ++row)
        newRowOf[order[row]] = row;
    // Rows already in order cause no writes and no signal.
    if (std::is_sorted(order.begin(), order.end())) return;
    {
        ModifyScope scope(this);
        // Rows are rewritten in place rather than moved, so the row count never changes. Reordered
        // is emitted inside the scope, so its handlers still see Modifying as true.
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = model_->index(row, 0);
            const Line& line = lines[order[row]];
            model_->setData(index, line.text, Qt::DisplayRole);
            model_->setData(index, QVariant::fromValue(reinterpret_cast<quintptr>(line.object)),
                            ObjectRole);
        }
        emit Reordered(newRowOf);
    }
}

void TItemModelStrings::checkNotSorted() const {
    if (sorted_) throw EListError(SSortedListError);
}

} // namespace nuv
