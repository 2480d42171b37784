#pragma once

#include <QString>
#include <sys/types.h>

namespace nuv::test {

// A PostgreSQL server of one test's own, so the test may stop it without
// disturbing others that share the server of scripts/with-postgres.sh: a
// cluster in a temporary folder (under /tmp, owned by "postgres", when run
// as root, since the server refuses to run as root), listening on a Unix
// socket in that folder only and trusting the user "nuv". Stopped and
// removed with the object.
class PrivatePostgres {
public:
    PrivatePostgres();
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // Why the server is not running (empty when it runs).
    const QString& Error() const { return error_; }
    const QString& SocketFolder() const { return folder_; }
    int Port() const { return port_; }
    // The postmaster's process id, from its pid file.
    pid_t Pid() const;

    // Sends the postmaster a signal (SIGINT: fast shutdown, SIGQUIT:
    // immediate, as after a crash) and waits until it is gone.
    bool Stop(int signal);
    bool Start();

private:
    bool Run(const QStringList& command);

    QString bin_;
    QString folder_;
    QString data_;
    int port_ = 0;
    bool asRoot_ = false;
    QString error_;
};

} // namespace nuv::test
