/*
 * Sets up a private PostgreSQL cluster step by step: find the newest server programs, make a
 * temporary folder, pick a port, run initdb and start the server. Each failing step sets error_
 * and stops the constructor, so later steps never run. Run executes every command, and as root it
 * runs server programs as the user "postgres". Stop and Start let a test take the server down by
 * signal and bring it back. The destructor stops it only if a pid file remains, then deletes the
 * folder.
 */
#include "tests/faults/PrivatePostgres.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace nuv::test {

namespace {

// The newest installed server version's programs.
QString ServerBin() {
    QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Versions sort by number, so "16" ranks above "9"; plain string order would put "9" last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // Walk from the newest version and skip any whose folder lacks initdb.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = "/usr/lib/postgresql/" + *it + "/bin";
        if (QFile::exists(bin + "/initdb")) return bin;
    }
    return {};
}

} // namespace

PrivatePostgres::PrivatePostgres() {
    bin_ = ServerBin();
    if (bin_.isEmpty()) {
        error_ = "no PostgreSQL server installed";
        return;
    }
    asRoot_ = geteuid() == 0;
    QByteArray templ =
        (asRoot_ ? QByteArray("/tmp") : QDir::tempPath().toLocal8Bit()) + "/nuv-pg-private-XXXXXX";
    if (!mkdtemp(templ.data())) {
        error_ = "cannot make a folder for the server";
        return;
    }
    folder_ = QString::fromLocal8Bit(templ);
    data_ = folder_ + "/data";
    if (asRoot_ && !Run({"chown", "postgres:", folder_})) return;
    // bounded(40000) yields 0 to 39999, so the port falls in 20000 to 59999.
    port_ = 20000 + int(QRandomGenerator::global()->bounded(40000));
    if (!Run({bin_ + "/initdb", "-D", data_, "-U", "nuv", "--auth=trust", "-E", "UTF8",
              "--locale=C", "--no-sync"}))
        return;
    Start();
}

PrivatePostgres::~PrivatePostgres() {
    if (!data_.isEmpty() && QFile::exists(data_ + "/postmaster.pid"))
        Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"});
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

bool PrivatePostgres::Run(const QStringList& command) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = command;
    QString program = args.takeFirst();
    // For example, ".../bin/initdb -D data" becomes "runuser -u postgres -- .../bin/initdb -D
    // data"; chown and other commands run as they are.
    if (asRoot_ && program.startsWith(bin_)) {
        args.prepend(program);
        args.prepend("--");
        args.prepend("postgres");
        args.prepend("-u");
        program = "runuser";
    }
    process.start(program, args);
    const bool ok = process.waitForFinished(60000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The merged output of the command goes into error_ so the test can print why it failed.
    if (!ok) error_ = command.join(' ') + " failed: " + QString::fromLocal8Bit(process.readAll());
    return ok;
}

pid_t PrivatePostgres::Pid() const {
    QFile file(data_ + "/postmaster.pid");
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // A pid file without a readable number gives 0, which Stop treats as failure.
    return pid_t(file.readLine().trimmed().toInt());
}

bool PrivatePostgres::Stop(int signal) {
    const pid_t pid = Pid();
    if (pid <= 0 || ::kill(pid, signal) != 0) return false;
    // Not our child (pg_ctl let it go): watch the process and its pid file.
    QDeadlineTimer deadline(30000);
    // kill with signal 0 only tests whether the process exists; also waiting for the pid file to
    // go keeps a later Start from finding a stale one.
    while (::kill(pid, 0) == 0 || QFile::exists(data_ + "/postmaster.pid")) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

bool PrivatePostgres::Start() {
    // Clearing the error first means an empty Error() after a successful start says the server
    // runs.
    error_.clear();
    return Run({bin_ + "/pg_ctl", "-D", data_, "-l", folder_ + "/server.log", "-w", "-t", "60",
                "-o",
                QString("-c listen_addresses='' -c unix_socket_directories='%1' -c port=%2 "
                        "-c fsync=off -c full_page_writes=off")
                    .arg(folder_)
                    .arg(port_),
                "start"});
}

} // namespace nuv::test
