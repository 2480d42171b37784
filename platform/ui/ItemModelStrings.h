#pragma once

#include "platform/core/Strings.h"

#include <QList>

class QAbstractItemModel;

namespace nuv {

// The lines of a combo or list box, stored in the widget's own item model:
// what the widget shows and what Items says cannot drift apart, whichever
// side changes. Each row keeps its object (not owned) in a role of its own.
//
// Sorted places added lines in order (stable, compared as CompareStrings
// does); turning it on sorts the rows and emits Reordered so the control can
// carry its selection along. Operations that place a line themselves
// (Insert, SetStrings, Exchange, Move) raise EListError on a sorted list.
class TItemModelStrings : public TStrings {
    Q_OBJECT
public:
    explicit TItemModelStrings(QAbstractItemModel* model, QObject* parent = nullptr);

    int AddObject(const QString& s, QObject* object) override;
    void InsertObject(int index, const QString& s, QObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    // True while Items itself changes the model, so controls can tell their
    // own changes from the user's.
    bool Modifying() const { return modifying_ > 0; }

signals:
    // After sorting: newRowOf[old row] is the row the line moved to.
    void Reordered(const QList<int>& newRowOf);

protected:
    int GetCount() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    QObject* GetObject(int index) const override;
    void PutObject(int index, QObject* object) override;

private:
    struct ModifyScope;
    void insertRow(int index, const QString& s, QObject* object);
    void checkNotSorted() const;

    QAbstractItemModel* model_;
    bool sorted_ = false;
    int modifying_ = 0;
};

} // namespace nuv
