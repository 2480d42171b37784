/*
 * Sends raw bytes to a CUPS queue over one HTTP connection, kept as an untyped pointer in
 * connection_. Open connects and checks the queue with a Get-Printer-Attributes request. StartDoc
 * creates the job and opens its document, Write streams the data, and EndDoc finishes the
 * document. A failing step cancels the job over a separate connection and leaves the queue open
 * until Close.
 */
#include "platform/print/RawPrintJob.h"

#include "platform/core/Exceptions.h"
#include "platform/print/PrintConsts.h"

#include <cups/cups.h>

namespace nuv {

namespace {

http_t* Http(void* connection) {
    return static_cast<http_t*>(connection);
}

// The service the environment names now: libcups would otherwise keep the
// one it found first for the rest of the thread.
http_t* ConnectToService() {
    cupsSetServer(nullptr);
    // Connects in blocking mode with the client's encryption setting, waiting at most 30000 ms.
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                        nullptr);
}

QString LastError() {
    return QString::fromUtf8(cupsLastErrorString());
}

bool Succeeded(ipp_status_t status) {
    // IPP statuses up to successful-ok-events-complete are successes; errors lie above that range.
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Asks for the queue's state: an unknown queue answers "not found".
ipp_status_t QueryQueue(http_t* http, const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    // The response is discarded, because only the status that cupsLastError reports matters here.
    ippDelete(cupsDoRequest(http, request, "/"));
    return cupsLastError();
}

} // namespace

TRawPrintJob::~TRawPrintJob() {
    Close();
}

void TRawPrintJob::Open(const QString& queue) {
    Close();
    http_t* http = ConnectToService();
    if (!http)
        throw EPrinterError(SCannotOpenQueue, queue,
                            QString("the print service at %1 cannot be reached")
                                .arg(QString::fromUtf8(cupsServer())));
    // An empty name is refused without asking the service, and the connection is closed either
    // way.
    if (queue.isEmpty() || !Succeeded(QueryQueue(http, queue.toUtf8()))) {
        const QString reason = queue.isEmpty() ? QString("no queue named") : LastError();
        httpClose(http);
        throw EPrinterError(SCannotOpenQueue, queue, reason);
    }
    connection_ = http;
    queue_ = queue;
    jobId_ = 0;
}

void TRawPrintJob::StartDoc(const QString& name) {
    CheckOpen();
    if (inDoc_) throw EPrinterError(SRawDocumentRunning, queue_);
    const QByteArray queue = queue_.toUtf8();
    const QByteArray title = name.toUtf8();
    jobId_ = cupsCreateJob(Http(connection_), queue.constData(), title.constData(), 0, nullptr);
    if (jobId_ == 0) throw EPrinterError(SCannotStartRawDocument, queue_, LastError());
    if (cupsStartDocument(Http(connection_), queue.constData(), jobId_, title.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const QString reason = LastError();
        CancelJob();
        throw EPrinterError(SCannotStartRawDocument, queue_, reason);
    }
    inDoc_ = true;
}

void TRawPrintJob::Write(const QByteArray& bytes) {
    CheckInDoc();
    // An empty chunk sends nothing and keeps the document open.
    if (bytes.isEmpty()) return;
    if (cupsWriteRequestData(Http(connection_), bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        const QString reason = LastError();
        // Cleared before cancelling, so that Close does not cancel the same job a second time.
        inDoc_ = false;
        CancelJob();
        throw EPrinterError(SCannotWriteRawDocument, queue_, reason);
    }
}

void TRawPrintJob::EndDoc() {
    CheckInDoc();
    // Cleared first: once EndDoc has run, successfully or not, the document is over and Close will
    // not cancel the job.
    inDoc_ = false;
    const ipp_status_t status = cupsFinishDocument(Http(connection_), queue_.toUtf8().constData());
    if (!Succeeded(status)) {
        const QString reason = LastError();
        CancelJob();
        throw EPrinterError(SCannotEndRawDocument, queue_, reason);
    }
}

void TRawPrintJob::Close() {
    if (inDoc_) CancelJob();
    inDoc_ = false;
    if (connection_) httpClose(Http(connection_));
    connection_ = nullptr;
}

void TRawPrintJob::CheckOpen() const {
    if (!connection_) throw EPrinterError(SQueueNotOpen);
}

void TRawPrintJob::CheckInDoc() const {
    CheckOpen();
    if (!inDoc_) throw EPrinterError(SNoRawDocument);
}

void TRawPrintJob::CancelJob() {
    // jobId_ is 0 before any job is created and after a failed cupsCreateJob, so there is nothing
    // to cancel.
    if (jobId_ == 0) return;
    if (http_t* http = ConnectToService()) {
        cupsCancelJob2(http, queue_.toUtf8().constData(), jobId_, 0);
        httpClose(http);
    }
}

} // namespace nuv
