/*
 * Builds the messages of database errors. DatabasePlace names a connection's database,
 * EngineMessage prefixes that name to the engine's text, and both EngineError overloads wrap the
 * result in an EDatabaseError. The QSqlError overload prefers the driver's own text over Qt's and
 * passes it on to the string overload, which decides whether the connection was lost.
 */
#include "platform/engine/EngineError.h"

#include "platform/engine/SqliteHandle.h"

namespace nuv {

namespace {

const char* const SConnectionLost = "The connection to the database was lost";
const char* const SReopen = "; close the database and open it again";
const char* const SNoEngineText = "The database engine reported an error without a message";

} // namespace

QString DatabasePlace(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QSQLITE")) {
        const QString file = SqliteFilePath(db);
        // If SqliteFilePath finds no path, the connection's database name is used.
        return file.isEmpty() ? db.databaseName() : file;
    }
    return QStringLiteral("database '%1' on '%2'").arg(db.databaseName(), db.hostName());
}

QString EngineMessage(const QString& place, const QString& text, bool connectionLost) {
    QString message = text.trimmed();
    if (connectionLost) {
        // Only the first line becomes the reason, with its whitespace collapsed. For example,
        // "server closed\n  abnormally" gives "(server closed)".
        const QString reason = message.section(u'\n', 0, 0).simplified();
        message = QString::fromLatin1(SConnectionLost);
        if (!reason.isEmpty()) message += " (" + reason + ")";
        message += QLatin1String(SReopen);
    }
    // A text of only whitespace is empty after trimming, so the message never ends in a bare ": ".
    if (message.isEmpty()) message = QString::fromLatin1(SNoEngineText);
    return place + QStringLiteral(": ") + message;
}

EDatabaseError EngineError(const QSqlDatabase& db, const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    return EngineError(db, text);
}

EDatabaseError EngineError(const QSqlDatabase& db, const QString& engineText) {
    // Qt's PostgreSQL driver reports itself closed once libpq has seen the
    // connection break; an SQLite connection closes only when we close it.
    const bool lost = db.isValid() && !db.isOpen() && db.driverName() == QLatin1String("QPSQL");
    return EDatabaseError(EngineMessage(DatabasePlace(db), engineText, lost));
}

} // namespace nuv
