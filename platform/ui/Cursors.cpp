/*
 * Translates the library's integer cursor codes into Qt cursor shapes, in one switch with no
 * state.
 */
#include "platform/ui/Cursors.h"

namespace nuv {

Qt::CursorShape QtCursorShapeOf(int cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    // Pairs of codes share one Qt shape here and below: splitters use the plain resize arrows,
    // both drag codes the move cursor, both wait codes the wait cursor.
    case crSizeNS:
    case crVSplit:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
    case crHSplit:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    // Any code not listed, including unknown values, yields the ordinary arrow instead of failing.
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace nuv
