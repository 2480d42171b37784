#pragma once

#include <Qt>

class QCursor;

namespace nuv {

// Cursor numbers as the library stores them: 0 is the control's default,
// the standard shapes are negative.
enum TCursor : int {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
};

// The Qt shape of a cursor number; unknown numbers and crDefault give the
// arrow.
Qt::CursorShape QtCursorShapeOf(int cursor);

} // namespace nuv
