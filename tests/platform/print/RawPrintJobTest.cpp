/*
 * Tests sending raw bytes to a print queue: Open names the queue, StartDoc begins a job with a
 * title, Write sends bytes, EndDoc finishes the job and Close releases the queue. Each test adds a
 * queue of its own named after the test, so one test's jobs and output never mix with another's.
 */
#include "platform/print/RawPrintJob.h"

#include "platform/core/Exceptions.h"
#include "platform/print/OemCodePage.h"
#include "tests/support/CupsDaemon.h"
#include "tests/support/ErrorOf.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Each test prints through a queue of its own, named after the test.
class RawPrintJobTest : public CupsTest {
protected:
    void SetUp() override {
        CupsTest::SetUp();
        // Stops when the base setup failed fatally, without adding a queue.
        if (HasFatalFailure()) return;
        queue = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Cups().AddQueue(queue);
    }

    QString queue;
};

TEST_F(RawPrintJobTest, BytesArriveExactlyAsWritten) {
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte += char(value);
    const QByteArray text = TCodePageConverter("CP852").Convert("Žluťoučký kůň\r\n");
    // Escape sequences, code page text, a form feed, every byte value and a run of 70000 bytes
    // must come out joined in order and unchanged.
    const QList<QByteArray> writes = {"\x1B@\x1BP\x12\x1B\x33\x24", text,   "\x0C", everyByte,
                                      QByteArray(70000, 'x'),       "\x1B@"};

    TRawPrintJob job;
    job.Open(queue);
    job.StartDoc("NuvPrint");
    for (const QByteArray& bytes : writes)
        job.Write(bytes);
    job.EndDoc();
    job.Close();

    ASSERT_TRUE(Cups().WaitForFinishedJobs(queue, 1));
    EXPECT_EQ(Cups().Output(queue), writes.join());
    const QList<CupsDaemon::Job> jobs = Cups().Jobs(queue);
    ASSERT_EQ(jobs.size(), 1);
    // The job the service lists is the one whose id the print job reported.
    EXPECT_EQ(jobs[0].id, job.JobId());
    EXPECT_EQ(jobs[0].title, "NuvPrint");
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
}

TEST_F(RawPrintJobTest, MissingQueueFailsAtOpen) {
    TRawPrintJob job;
    // An unknown name and an empty one both fail and leave the job closed.
    for (const QString& name : {QString("NoSuchQueue"), QString()}) {
        EXPECT_TRUE(ErrorOf([&] {
                        job.Open(name);
                    }).startsWith(QString("Cannot open the print queue '%1'").arg(name)))
            << name.toStdString();
        EXPECT_FALSE(job.IsOpen());
    }
    // Nothing opened is nothing to start, write or end.
    EXPECT_EQ(ErrorOf([&] { job.StartDoc("NuvPrint"); }), "No print queue is open");
    EXPECT_EQ(ErrorOf([&] { job.Write("x"); }), "No print queue is open");
    job.Open(queue);
    // Even with a queue open, writing or ending needs StartDoc first.
    EXPECT_EQ(ErrorOf([&] { job.Write("x"); }), "No document is being sent");
    EXPECT_EQ(ErrorOf([&] { job.EndDoc(); }), "No document is being sent");
}

TEST_F(RawPrintJobTest, ClosingWithoutEndingCancelsTheJob) {
    {
        TRawPrintJob job;
        job.Open(queue);
        job.StartDoc("NuvPrint");
        job.Write("half a document");
    }
    // The job was destroyed without EndDoc, and the service shows it cancelled with no output.
    ASSERT_TRUE(Cups().WaitForFinishedJobs(queue, 1));
    EXPECT_EQ(Cups().Jobs(queue).at(0).state, IPP_JSTATE_CANCELED);
    EXPECT_EQ(Cups().Output(queue), QByteArray());
}

TEST_F(RawPrintJobTest, QueueRemovedDuringTheJobFailsCleanly) {
    TRawPrintJob job;
    job.Open(queue);
    job.StartDoc("NuvPrint");
    job.Write("first line\r\n");
    Cups().RemoveQueue(queue);

    // The failure may show on a later Write or only at EndDoc, so both run in one call and either
    // message is accepted; in both cases the job leaves its document.
    QString error = ErrorOf([&] {
        for (int i = 0; i < 100; ++i)
            job.Write(QByteArray(1000, 'x'));
        job.EndDoc();
    });
    EXPECT_TRUE(error.startsWith(QString("Cannot send the document to '%1'").arg(queue)) ||
                error.startsWith(QString("Cannot finish the document on '%1'").arg(queue)))
        << error.toStdString();
    EXPECT_FALSE(job.InDoc());
    job.Close();
    EXPECT_TRUE(ErrorOf([&] { job.Open(queue); }).startsWith("Cannot open the print queue"));
}

} // namespace
