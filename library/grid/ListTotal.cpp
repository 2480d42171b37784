/*
 * Both methods scan the items in order and act on the first whose field name matches. SetValue
 * appends a new item when none matches.
 */
#include "library/grid/ListTotal.h"

namespace nuv {

void TListTotal::SetValue(const QString& fieldName, const QString& value) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldName == fieldName) {
            Items(i)->Value = value;
            return;
        }
    Add(new TItemTotal(fieldName, value));
}

QString TListTotal::Text(const QString& fieldName) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldName == fieldName) return Items(i)->Value;
    return {};
}

} // namespace nuv
