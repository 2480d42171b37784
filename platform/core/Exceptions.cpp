/*
 * Keeps each exception's message both as a QString and as a UTF-8 copy, so what() can return a
 * pointer that stays valid as long as the exception lives.
 */
#include "platform/core/Exceptions.h"

#include "platform/core/Consts.h"

namespace nuv {

Exception::Exception(const QString& message) {
    SetMessage(message);
}

void Exception::SetMessage(const QString& message) {
    message_ = message;
    // The UTF-8 copy is refreshed on every change, so what() always matches Message().
    utf8_ = message.toUtf8();
}

void Abort() {
    throw EAbort(SOperationAborted);
}

QString ExceptionMessage(const std::exception& error) {
    if (auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromUtf8(error.what());
}

} // namespace nuv
