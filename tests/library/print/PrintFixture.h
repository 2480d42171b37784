#pragma once

#include "library/print/NuvPrint.h"
#include "platform/print/Printer.h"
#include "tests/support/CupsDaemon.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace nuv::test {

// Lines "L1" to "Ln".
inline QStringList NumberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString("L%1").arg(i);
    return lines;
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Runs one document on engine with settings, printing lines; false when
// BeginDoc refused.
inline bool PrintDocument(TNuvPrinter& engine, TNuvPrintSet& settings, const QStringList& lines) {
    if (!engine.BeginDoc(&settings)) return false;
    for (const QString& line : lines)
        engine.Print(line);
    engine.EndDoc();
    return true;
}

// File-mode documents written into a temporary folder.
class FileModeTest : public ::testing::Test {
protected:
    FileModeTest() {
        settings.PrintMode = pmFile;
        settings.FileName = file;
    }
    // The file a document of lines gives.
    QByteArray Printed(const QStringList& lines) {
        EXPECT_TRUE(PrintDocument(engine, settings, lines));
        return ReadFile(file);
    }

    TempDir dir;
    const QString file = dir.filePath("out.txt");
    TNuvPrintSet settings;
    TNuvPrinter engine;
};

// Text-mode documents sent to a queue of the private print service of
// their own, named after the test; the platform printer selects it.
class TextModeTest : public CupsTest {
protected:
    void SetUp() override {
        CupsTest::SetUp();
        if (HasFatalFailure()) return;
        queue = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Cups().AddQueue(queue);
        SelectQueue(queue);
        settings.PrintMode = pmText;
    }
    static void SelectQueue(const QString& name) {
        Printer()->SetOutputFileName({});
        Printer()->Refresh();
        const int index = int(Printer()->Printers().indexOf(name));
        ASSERT_GE(index, 0) << name.toStdString();
        Printer()->SetPrinterIndex(index);
    }
    // The bytes of the queue's last job, once count jobs have finished.
    QByteArray Arrived(int jobs = 1) {
        EXPECT_TRUE(Cups().WaitForFinishedJobs(queue, jobs));
        return Cups().Output(queue);
    }

    QString queue;
    TNuvPrintSet settings;
    TNuvPrinter engine;
};

} // namespace nuv::test
