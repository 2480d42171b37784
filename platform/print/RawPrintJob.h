#pragma once

#include <QByteArray>
#include <QString>

namespace nuv {

// A document sent byte for byte to a queue of the print service as a raw
// job: no driver converts it. The service is the one the environment names
// when Open is called (CUPS_SERVER, else the client's configuration).
//
// Calling order: Open, StartDoc, any number of Write, EndDoc, Close. Each
// step raises EPrinterError with a text of its own and the service's reason,
// so the caller can tell the steps apart. After a failed StartDoc, Write or
// EndDoc the job is cancelled where the service still has it and the queue
// stays open until Close; Close (and destruction) also cancels a job whose
// document was not ended, so nothing half-written is printed.
class TRawPrintJob {
public:
    TRawPrintJob() = default;
    ~TRawPrintJob();
    TRawPrintJob(const TRawPrintJob&) = delete;
    TRawPrintJob& operator=(const TRawPrintJob&) = delete;

    // Connects and checks that the queue exists; closes a queue that was
    // open. On failure nothing stays open.
    void Open(const QString& queue);
    // Creates a job under name and starts its one document.
    void StartDoc(const QString& name);
    void Write(const QByteArray& bytes);
    // Ends the document; the service then prints the job.
    void EndDoc();
    // Never raises.
    void Close();

    bool IsOpen() const { return connection_ != nullptr; }
    bool InDoc() const { return inDoc_; }
    QString Queue() const { return queue_; }
    // The service's number for the last job started, 0 before.
    int JobId() const { return jobId_; }

private:
    void CheckOpen() const;
    void CheckInDoc() const;
    // Cancels the current job over a connection of its own: the job's
    // connection may be in the middle of a request.
    void CancelJob();

    void* connection_ = nullptr;
    QString queue_;
    int jobId_ = 0;
    bool inDoc_ = false;
};

} // namespace nuv
