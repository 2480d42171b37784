/*
 * Queries over the recorded drawing operations, which are kept in the order they were added. Each
 * query walks that list and filters it by operation kind or by text. TextOut and TextRect records
 * both count as text.
 */
#include "platform/ui/CanvasRecorder.h"

namespace nuv {

namespace {

bool IsText(const TCanvasRecord& record) {
    return record.operation == TCanvasOperation::TextOut ||
           record.operation == TCanvasOperation::TextRect;
}

} // namespace

QList<TCanvasRecord> TCanvasRecorder::OfKind(TCanvasOperation operation) const {
    QList<TCanvasRecord> result;
    for (const TCanvasRecord& record : records_)
        if (record.operation == operation) result.append(record);
    return result;
}

QList<TCanvasRecord> TCanvasRecorder::Texts() const {
    QList<TCanvasRecord> result;
    for (const TCanvasRecord& record : records_)
        if (IsText(record)) result.append(record);
    return result;
}

// The pointer points into the recorder's own list, so a later Add or Clear may leave it dangling.
const TCanvasRecord* TCanvasRecorder::FindText(const QString& text) const {
    for (const TCanvasRecord& record : records_)
        if (IsText(record) && record.text == text) return &record;
    return nullptr;
}

} // namespace nuv
