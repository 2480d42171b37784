#pragma once

#include <QCoreApplication>
#include <QString>

namespace nuv::test {

// A helper program of the fault tests: built beside the test executable.
inline QString HelperPath(const char* name) {
    return QCoreApplication::applicationDirPath() + '/' + QString::fromLatin1(name);
}

} // namespace nuv::test
