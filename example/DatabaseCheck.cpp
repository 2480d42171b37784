/*
 * When the example's database cannot be opened, shows a message with the alias, the engine's
 * reason and the alias's folder. It tries to open the database through the session and closes it
 * again at once. Only a thrown std::exception leads to the message.
 */
#include "example/DatabaseCheck.h"

#include "example/ExampleUnit.h"
#include "library/core/NuvApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/engine/Database.h"
#include "platform/engine/Session.h"

namespace nuv::example {

namespace {

// Three placeholders, filled in order: the alias, the reason and the alias's PATH parameter.
constexpr const char* SDatabaseUnreachable =
    "The example cannot open its database, alias \"%s\":\n%s.\n\n"
    "To make it, run scripts/run-example.sh, or nuv_example_seed (beside the program) with "
    "the folder %s";

QString MessageOf(const std::exception& error) {
    // The library's own exceptions carry a QString message. Any other exception's text is read in
    // the local 8-bit encoding.
    if (auto* e = dynamic_cast<const Exception*>(&error)) return e->Message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void ReportUnreachableDatabase() {
    try {
        // Already open when the data module's datasets opened.
        TDatabase* database = Session()->OpenDatabase(kExampleAlias);
        // Closing again keeps this check from changing how the session stands.
        Session()->CloseDatabase(database);
    } catch (const std::exception& error) {
        TStringList params;
        // The folder is read from the alias's parameters, so the message can name it even though
        // the database itself failed to open.
        Session()->GetAliasParams(kExampleAlias, &params);
        NuvApp()->ShowMessage(FormatArgs(SDatabaseUnreachable, QString(kExampleAlias),
                                         MessageOf(error), params.Values("PATH")));
    }
}

} // namespace nuv::example
