#pragma once

#include "platform/core/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace nuv {

// Errors of the database engines name the database they concern, so a
// message read far from its cause (a page read long after opening, a post
// in a dialog) still says where it happened.

// The database of a connection as messages name it: the SQLite file's path,
// or "database 'name' on 'host'" for PostgreSQL.
QString DatabasePlace(const QSqlDatabase& db);

// "place: text". text is never empty; a connection the server has closed
// is reported as such, with the engine's first line as the reason (libpq
// gives nothing or a multi-line farewell once the connection is gone).
QString EngineMessage(const QString& place, const QString& text, bool connectionLost = false);

// The error of a failed statement on db: the engine's own words, or Qt's
// when the engine has none, named by DatabasePlace.
EDatabaseError EngineError(const QSqlDatabase& db, const QSqlError& error);
EDatabaseError EngineError(const QSqlDatabase& db, const QString& engineText);

} // namespace nuv
