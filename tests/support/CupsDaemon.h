#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace nuv::test {

// A print service of the tests' own: a CUPS daemon with its configuration,
// spool and logs in a temporary folder, listening on a free port of
// 127.0.0.1 only. It starts on the first call of Shared() and stops when
// the test program ends, also when the program dies (the daemon follows
// its parent). Once it runs, CUPS_SERVER names it for the whole process.
//
// Its queues write every job into a file of their own, as it arrives: raw
// documents byte for byte and PDF documents unchanged. Their driver offers
// A4 and Letter and cannot print the outer quarter inch at the left and
// half inch at the top and bottom.
class CupsDaemon {
public:
    struct Job {
        int id;
        int state; // ipp_jstate_t
        QString title;
    };

    static CupsDaemon& Shared();
    ~CupsDaemon();
    CupsDaemon(const CupsDaemon&) = delete;
    CupsDaemon& operator=(const CupsDaemon&) = delete;

    bool IsRunning() const { return pid_ > 0; }
    // Why the daemon is not running.
    QString Error() const { return error_; }
    // "127.0.0.1:port".
    QString Server() const;
    qint64 StartMilliseconds() const { return startMs_; }

    // Adds an enabled queue and returns the file it prints into;
    // std::runtime_error when the daemon refuses.
    QString AddQueue(const QString& name);
    void RemoveQueue(const QString& name);
    void SetDefaultQueue(const QString& name);
    QString OutputFile(const QString& queue) const;
    // What the queue has printed so far; empty before its first job.
    QByteArray Output(const QString& queue) const;
    // The queue's jobs in every state, oldest first.
    QList<Job> Jobs(const QString& queue) const;
    // Waits until the queue has count jobs and none is still waiting or
    // printing; false after timeoutMs.
    bool WaitForFinishedJobs(const QString& queue, int count, int timeoutMs = 10000) const;

private:
    CupsDaemon();
    void Start();
    void Launch(int port);
    void Stop();
    void Administer(const QStringList& arguments);

    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    qint64 startMs_ = 0;
    QString error_;
};

// Tests that print through the private daemon; a daemon that cannot start
// fails each of them with the reason.
class CupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    CupsDaemon& Cups() { return CupsDaemon::Shared(); }
};

} // namespace nuv::test
