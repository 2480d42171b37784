/*
 * Runs a private cupsd for the tests and gives them helpers to drive it. Shared() builds one
 * instance, whose constructor calls Start: Start makes a temporary folder tree, writes the driver
 * and the file paths config, then makes up to three Launch attempts. Each attempt writes
 * cupsd.conf for a fresh port, forks cupsd and polls until the port accepts. Only after a
 * successful launch is CUPS_SERVER set for the process. Queues are managed by running lpadmin
 * through Administer, job lists are read over IPP with libcups, and Stop ends the child and
 * deletes the folder, both on a failed start and at destruction.
 */
#include "tests/support/CupsDaemon.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nuv::test {

namespace {

namespace fs = std::filesystem;

// StartTimeoutMs bounds the readiness polling in Launch; StopTimeoutMs bounds how long Stop waits
// after SIGTERM before it sends SIGKILL.
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 5000;

// A queue without a driver sends nothing to a file device, so the queues
// carry a small driver whose only filter passes the data through unchanged.
constexpr const char* Driver = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "NUVTEST.PPD"
*Manufacturer: "Nuv"
*Product: "(Nuv Test)"
*ModelName: "Nuv Test"
*ShortNickName: "Nuv Test"
*NickName: "Nuv Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/US Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
)PPD";

// Anyone on this machine may print and administer without a password: the
// daemon serves only 127.0.0.1 and lives as long as the tests.
constexpr const char* ServiceRules = R"(LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
)";

// Creates or truncates the file; a failed flush, as when the parent folder is missing, becomes a
// runtime_error naming the path.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A port nobody listens on now; the daemon takes it a moment later.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("cannot open a socket");
    // Zero-initialised, so sin_port is 0 and bind lets the kernel choose an unused port, which
    // getsockname then reads back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The socket is closed before returning so cupsd can bind the port; another process may take
    // it in between, which Start's retries cover.
    close(fd);
    if (!bound) throw std::runtime_error("cannot find a free port on 127.0.0.1");
    return ntohs(address.sin_port);
}

// Launch treats a successful TCP connect to the loopback port as the daemon being ready.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Searches these folders in order and returns the first executable match; throws when none has it.
std::string Program(const char* name) {
    for (const char* folder : {"/usr/sbin/", "/usr/local/sbin/", "/usr/bin/", "/sbin/"}) {
        const std::string path = std::string(folder) + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    throw std::runtime_error(std::string(name) +
                             " not found: install the cups package (scripts/install-deps.sh)");
}

// Returns at most the last 2000 characters, for example the final 2000 of a 5000-character log; a
// missing file reads as an empty string.
std::string Tail(const fs::path& path) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// In IPP the canceled, aborted and completed job states are the ones at or above
// IPP_JSTATE_CANCELED, so pending, held, processing and stopped jobs count as unfinished.
bool Finished(int state) {
    return state >= IPP_JSTATE_CANCELED;
}

} // namespace

// A function-local static is built on the first call and destroyed at program exit, where the
// destructor runs Stop.
CupsDaemon& CupsDaemon::Shared() {
    static CupsDaemon daemon;
    return daemon;
}

// Never throws: a failed start keeps its message in error_ and leaves pid_ at -1, so IsRunning is
// false and startMs_ stays 0.
CupsDaemon::CupsDaemon() {
    QElapsedTimer timer;
    timer.start();
    try {
        Start();
    } catch (const std::exception& error) {
        error_ = QString::fromStdString(error.what());
        Stop();
        return;
    }
    startMs_ = timer.elapsed();
    std::fprintf(stderr, "private print service at %s started in %lld ms\n", qPrintable(Server()),
                 static_cast<long long>(startMs_));
}

CupsDaemon::~CupsDaemon() {
    Stop();
}

QString CupsDaemon::Server() const {
    return QString("127.0.0.1:%1").arg(port_);
}

void CupsDaemon::Start() {
    // As root the daemon runs its filters as the lp user, who must reach the
    // spool through the folder; TMPDIR may lie in a home only root enters.
    const std::string base = geteuid() == 0 ? "/tmp" : fs::temp_directory_path().string();
    // mkdtemp overwrites the XXXXXX in place, so the string's buffer must be writable and
    // afterwards holds the created path.
    std::string pattern = base + "/nuv-cups-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + base);
    folder_ = pattern;
    chmod(folder_.c_str(), 0711);
    const fs::path folder(folder_);
    for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp", "out"})
        fs::create_directory(folder / sub);
    WriteText(folder / "nuvtest.ppd", Driver);
    WriteText(folder / "conf/cups-files.conf",
              "FileDevice Yes\n"
              "ServerRoot " +
                  (folder / "conf").string() + "\n" + "RequestRoot " + (folder / "spool").string() +
                  "\n" + "CacheDir " + (folder / "cache").string() + "\n" + "StateDir " +
                  (folder / "state").string() + "\n" + "TempDir " + (folder / "tmp").string() +
                  "\n" + "ErrorLog " + (folder / "log/error_log").string() + "\n" + "AccessLog " +
                  (folder / "log/access_log").string() + "\n" + "PageLog " +
                  (folder / "log/page_log").string() + "\n" + "Printcap " +
                  (folder / "state/printcap").string() + "\n" +
                  "ServerBin /usr/lib/cups\n"
                  "DataDir /usr/share/cups\n");
    // A port taken between choosing and binding it makes the daemon exit:
    // another port then.
    std::string failures;
    // Each failed attempt's message is collected, so the final error shows all three reasons.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            Launch(FreePort());
            // libcups calls in this process that name no server then reach this daemon.
            qputenv("CUPS_SERVER", Server().toUtf8());
            return;
        } catch (const std::exception& error) {
            failures += std::string(error.what()) + "\n";
        }
    }
    throw std::runtime_error("the private CUPS daemon does not start:\n" + failures);
}

void CupsDaemon::Launch(int port) {
    const fs::path folder(folder_);
    // Rewritten on every attempt because the port differs each time.
    WriteText(folder / "conf/cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(port) + "\n" + ServiceRules);
    const std::string cupsd = Program("cupsd");
    const std::string config = (folder / "conf/cupsd.conf").string();
    const std::string files = (folder / "conf/cups-files.conf").string();
    const std::string log = (folder / "log/cupsd.out").string();
    // O_CLOEXEC closes the original descriptor at exec, while the dup2 copies on stdout and stderr
    // do not carry the flag and stay open in cupsd.
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot write " + log);
    // Captured before fork so the child can tell whether its parent already died before prctl took
    // effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // -f keeps cupsd in the foreground, so pid is the daemon itself and waitpid and kill reach
        // it; -c and -s name the two config files.
        execl(cupsd.c_str(), "cupsd", "-f", "-c", config.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails; 127 then appears as the exit status seen by the polling
        // loop.
        _exit(127);
    }
    // The parent's copy is closed whether or not fork succeeded.
    close(logFd);
    if (pid < 0) throw std::runtime_error("cannot start " + cupsd);
    pid_ = pid;
    port_ = port;
    QElapsedTimer waited;
    waited.start();
    while (!Accepts(port)) {
        int status = 0;
        // WNOHANG reaps a child that already exited, and pid_ is cleared so Stop will not signal a
        // reaped pid; status is the raw wait status.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid_ = -1;
            throw std::runtime_error("cupsd exited (status " + std::to_string(status) + "):\n" +
                                     Tail(log) + Tail(folder / "log/error_log"));
        }
        // A daemon alive but silent after StartTimeoutMs is stopped, which also ends this attempt.
        if (waited.elapsed() > StartTimeoutMs) {
            Stop();
            throw std::runtime_error("cupsd does not answer on port " + std::to_string(port));
        }
        QThread::msleep(5);
    }
}

// Can be called repeatedly: pid_ and folder_ are reset, so a second call does nothing.
void CupsDaemon::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        QElapsedTimer waited;
        waited.start();
        // The loop ends once waitpid returns the pid or -1; only a result of 0 means the child
        // still runs.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (waited.elapsed() > StopTimeoutMs) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            QThread::msleep(5);
        }
        pid_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing, which matters because the
        // destructor calls Stop.
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
}

// Throws when the daemon is not running, and also when lpadmin is still running after 30 s,
// crashes or exits nonzero; the message carries lpadmin's stderr.
void CupsDaemon::Administer(const QStringList& arguments) {
    if (!IsRunning()) throw std::runtime_error("the private CUPS daemon is not running");
    QProcess lpadmin;
    lpadmin.start(QString::fromStdString(Program("lpadmin")),
                  QStringList{"-h", Server()} + arguments);
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitStatus() != QProcess::NormalExit ||
        lpadmin.exitCode() != 0)
        throw std::runtime_error("lpadmin " + arguments.join(' ').toStdString() +
                                 " failed: " + lpadmin.readAllStandardError().toStdString());
}

// -E enables the queue and makes it accept jobs, -v sends output to a file, for example queue a to
// <folder>/out/a.out, and -P installs the test driver.
QString CupsDaemon::AddQueue(const QString& name) {
    const QString output = OutputFile(name);
    Administer({"-p", name, "-E", "-v", "file://" + output, "-P",
                QString::fromStdString((fs::path(folder_) / "nuvtest.ppd").string())});
    return output;
}

void CupsDaemon::RemoveQueue(const QString& name) {
    Administer({"-x", name});
}

void CupsDaemon::SetDefaultQueue(const QString& name) {
    Administer({"-d", name});
}

// Only computes the path; nothing checks that the queue or the file exists.
QString CupsDaemon::OutputFile(const QString& queue) const {
    return QString::fromStdString((fs::path(folder_) / "out").string()) + "/" + queue + ".out";
}

// A queue that has not printed yet has no file, and the open failure yields an empty array.
QByteArray CupsDaemon::Output(const QString& queue) const {
    QFile file(OutputFile(queue));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a new connection on every call; when the connection fails the result is empty, the same as
// a queue with no jobs. A myjobs of 0 with CUPS_WHICHJOBS_ALL lists every user's jobs, completed
// ones included, and sorting by id puts them in submission order.
QList<CupsDaemon::Job> CupsDaemon::Jobs(const QString& queue) const {
    QList<Job> result;
    http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED,
                                1, 30000, nullptr);
    if (!http) return result;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        result.append({jobs[i].id, int(jobs[i].state), QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(count, jobs);
    httpClose(http);
    std::sort(result.begin(), result.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return result;
}

// Polls every 20 ms and queries at least once before the timeout can apply. More than count jobs
// also passes; with count 2 and jobs completed and processing, it keeps waiting.
bool CupsDaemon::WaitForFinishedJobs(const QString& queue, int count, int timeoutMs) const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QList<Job> jobs = Jobs(queue);
        if (jobs.size() >= count && std::all_of(jobs.begin(), jobs.end(),
                                                [](const Job& job) { return Finished(job.state); }))
            return true;
        if (waited.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
}

// An ASSERT failure in SetUp fails the test and skips its body, reporting the stored start error.
void CupsTest::SetUp() {
    CupsDaemon& daemon = CupsDaemon::Shared();
    ASSERT_TRUE(daemon.IsRunning()) << "the private print service (cupsd) cannot start: "
                                    << daemon.Error().toStdString();
}

} // namespace nuv::test
