/*
 * Wraps QTemporaryDir for tests: the constructor creates a uniquely named folder under the system
 * temp path or throws, and the other methods build or write paths inside it.
 */
#include "tests/support/TempDir.h"

#include <QFile>
#include <stdexcept>

namespace nuv::test {

TempDir::TempDir() : dir_(QDir::tempPath() + "/nuv-test-XXXXXX") {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::path() const {
    return dir_.path();
}

QString TempDir::filePath(const QString& name) const {
    return dir_.filePath(name);
}

QString TempDir::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    // A short write counts as failure too, so a test never goes on with a truncated file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
    return file.fileName();
}

} // namespace nuv::test
