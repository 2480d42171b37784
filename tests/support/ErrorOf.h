#pragma once

#include "platform/core/Exceptions.h"

#include <QString>
#include <functional>

namespace nuv::test {

// The message of the platform error a call raises, or "no error".
inline QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

} // namespace nuv::test
