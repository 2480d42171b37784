#pragma once

#include "platform/core/Format.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace nuv {

// Root of the system's exceptions. The message is shown to the user as it
// stands; what() gives the same text in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    // Message built with Format(): Exception("Field '%s' not found", name).
    template <typename Arg, typename... Args>
    Exception(const QString& format, Arg&& arg, Args&&... args)
        : Exception(FormatArgs(format, std::forward<Arg>(arg), std::forward<Args>(args)...)) {}

    const QString& Message() const { return message_; }
    void SetMessage(const QString& message);
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

#define NUV_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

// Stops an operation without a message: handlers that report errors to the
// user skip it.
NUV_DECLARE_EXCEPTION(EAbort, Exception)
NUV_DECLARE_EXCEPTION(EDatabaseError, Exception)
NUV_DECLARE_EXCEPTION(EPrinterError, Exception)
NUV_DECLARE_EXCEPTION(EConvertError, Exception)
NUV_DECLARE_EXCEPTION(EListError, Exception)
NUV_DECLARE_EXCEPTION(EComponentError, Exception)
NUV_DECLARE_EXCEPTION(EPropertyError, Exception)
NUV_DECLARE_EXCEPTION(EVariantError, Exception)
NUV_DECLARE_EXCEPTION(EStreamError, Exception)
NUV_DECLARE_EXCEPTION(EFilerError, EStreamError)
NUV_DECLARE_EXCEPTION(EReadError, EFilerError)
NUV_DECLARE_EXCEPTION(EWriteError, EFilerError)

#undef NUV_DECLARE_EXCEPTION

// Raises the silent EAbort.
[[noreturn]] void Abort();

// The text of any exception for showing to the user.
QString ExceptionMessage(const std::exception& error);

} // namespace nuv
