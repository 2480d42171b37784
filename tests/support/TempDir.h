#pragma once

#include <QString>
#include <QTemporaryDir>

namespace nuv::test {

// A folder that exists for the lifetime of the object and is removed with
// everything in it afterwards.
class TempDir {
public:
    TempDir();
    QString path() const;
    QString filePath(const QString& name) const;
    // Writes bytes to a file in the folder and returns its full path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

} // namespace nuv::test
