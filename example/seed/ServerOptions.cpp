/*
 * Scans the command line for --pg- options and maps each one to a PostgreSQL alias parameter. It
 * stores the value in params and reports whether a database was named. Any argument not starting
 * with --pg- is skipped, so a folder argument passes untouched.
 */
#include "example/seed/ServerOptions.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"

#include <QMap>

namespace nuv::example {

bool PostgresParamsFromArguments(const QStringList& arguments, TStrings* params) {
    static const QMap<QString, QString> kParams = {{"--pg-host", "SERVER NAME"},
                                                   {"--pg-port", "PORT"},
                                                   {"--pg-database", "DATABASE NAME"},
                                                   {"--pg-user", "USER NAME"}};
    bool named = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (!option.startsWith("--pg-")) continue;
        QString value;
        // An option written with = splits at the first '='. Otherwise the next argument is taken
        // as the value, even when it starts with "--".
        const qsizetype equals = option.indexOf('=');
        if (equals >= 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        // This is tested before the lookup below because --pg-password is not in kParams and would
        // otherwise be reported as unknown.
        if (option == "--pg-password")
            throw EDatabaseError("A password is not taken on the command line: set NUV_PGPASSWORD "
                                 "or use the PostgreSQL password file");
        if (!kParams.contains(option)) throw EDatabaseError("Unknown option %s", option);
        // This also catches "--pg-host=" and an option that comes last with no value after it.
        if (value.isEmpty()) throw EDatabaseError("The option %s needs a value", option);
        params->SetValues(kParams[option], value);
        named = named || option == "--pg-database";
    }
    return named;
}

} // namespace nuv::example
