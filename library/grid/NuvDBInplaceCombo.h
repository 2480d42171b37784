#pragma once

#include "library/list/NuvCustomDBCombo.h"

#include <QPointer>

namespace nuv {

class TNuvDbGrid;

// The grid's in-place list combo over a list field's cell. Enter and
// Escape end the edit (the grid takes the focus back; Enter then goes on
// to the grid's Enter-to-Tab) and Tab moves to the next cell.
class TNuvDBInplaceCombo : public TNuvCustomDBCombo {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNuvDBInplaceCombo(TComponentCore* owner = nullptr,
                                            QWidget* parent = nullptr);

    TNuvDbGrid* Grid() const;
    void SetGrid(TNuvDbGrid* grid);

protected:
    void DialogKey(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoExit() override;

private:
    QPointer<TNuvDbGrid> grid_;
};

} // namespace nuv
