#pragma once

#include "library/lookup/NuvCustomDBLookupCombo.h"

#include <QPointer>

namespace nuv {

class TNuvDbGrid;

// The grid's in-place lookup combo, shown without a frame of its own over
// a lookup cell. Enter and Escape end the edit (the grid takes the focus
// back; Enter then goes on to the grid's Enter-to-Tab), Tab moves to the
// next cell (an open list takes its highlighted entry only with
// foAcceptTab), and a search column chosen here is kept by the grid's
// lookup definition of the column.
class TNuvInplaceLookupCombo : public TNuvCustomDBLookupCombo {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNuvInplaceLookupCombo(TComponentCore* owner = nullptr,
                                                QWidget* parent = nullptr);

    TNuvDbGrid* Grid() const;
    void SetGrid(TNuvDbGrid* grid);

    void SetSearchColumn(int index) override;

protected:
    void DialogKey(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoExit() override;
    // No frame of its own: the cell's lines frame it.
    void paintEvent(QPaintEvent* event) override;

private:
    // Hidden, with the focus back on the grid.
    void EndEdit();

    QPointer<TNuvDbGrid> grid_;
};

} // namespace nuv
