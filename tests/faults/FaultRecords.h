#pragma once

#include <QString>

namespace nuv::test {

// The label the crash test's writer gives record id: non-ASCII, so a torn
// UTF-8 text would show.
inline QString FaultRecordLabel(int id) {
    return QStringLiteral("Zeile №%1 — ünïcødé").arg(id);
}

} // namespace nuv::test
