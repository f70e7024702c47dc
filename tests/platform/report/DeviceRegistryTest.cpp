// The engine reaches devices of the libraries above it only through its registry, and asks the
// user only through the dialogs installed there. This program uses nothing of the widgets library
// by name: what it finds registered, the library registered when it was linked in.
#include "report/DeviceRegistry.h"

#include "SampleReport.h"
#include "TempDir.h"
#include "report/DeviceDialogs.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"

#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace report {
namespace {

// Answers every question without a window, and counts them.
class AnsweringDialogs final : public DeviceDialogs {
public:
    explicit AnsweringDialogs(QString fileName)
        : fileName_(std::move(fileName)) {}

    // Gives the fixed name whatever is proposed, and keeps the proposal so that a test can compare
    // it with the report's output file name.
    QString saveFileName(QObject*, const QString&, const QString& proposed,
                         const QString&) const override {
        ++asked;
        proposedName = proposed;
        return fileName_;
    }
    PrinterChoice choosePrinter(QPrinter&, int, int, const QString&, QObject*) const override {
        ++asked;
        return {};
    }
    std::unique_ptr<PrintProgress> printProgress(const QString&, int, QObject*) const override {
        return nullptr;
    }

    // Mutable because the overridden questions are const, yet have to record that they were asked.
    mutable int asked = 0;
    mutable QString proposedName;

private:
    QString fileName_;
};

// The dialogs of a test go when it ends, and the ones the program had come back.
class InstalledDialogs {
public:
    // Installing hands back the dialogs that were in place; they are kept here until the
    // destructor reinstalls them. A null argument leaves the program with no dialogs at all.
    explicit InstalledDialogs(std::unique_ptr<DeviceDialogs> dialogs) {
        previous_ = installDeviceDialogs(std::move(dialogs));
    }
    ~InstalledDialogs() { installDeviceDialogs(std::move(previous_)); }

private:
    std::unique_ptr<DeviceDialogs> previous_;
};

TEST(DeviceRegistryTest, TheWidgetsLibraryRegistersTheScreenAndItsDialogsWhenLinkedIn) {
    EXPECT_NE(registeredDevice(QStringLiteral("Screen")), nullptr);
    EXPECT_NE(registeredDevice(QStringLiteral("screen")), nullptr) << "names in any case";
    // The engine's own devices are not registered: it knows them itself.
    for (const char* own : {"Printer", "PDFFile", "ArchiveFile"}) {
        EXPECT_EQ(registeredDevice(QString::fromLatin1(own)), nullptr) << own;
    }
}

TEST(DeviceRegistryTest, PrintRunsTheDeviceRegisteredUnderTheReportsDeviceName) {
    // Registers a device under one name and asks for it under another; `runs` tells whether the
    // two count as the same name.
    struct Case {
        const char* registered;
        const char* asked;
        bool runs;
    };
    const Case cases[] = {
        {"TestDevice.Exact", "TestDevice.Exact", true},
        {"TestDevice.Case", "testdevice.CASE", true},
        {"TestDevice.Other", "TestDevice.Another", false},
    };
    for (const Case& c : cases) {
        sample::SalesReport sample;
        int runs = 0;
        Report* ran = nullptr;
        registerDevice(QString::fromLatin1(c.registered), [&](Report& report) {
            ++runs;
            ran = &report;
            // False is returned on purpose: print() must pass it on, and a print() that reported
            // success by itself would fail the check below.
            return false;
        });
        sample.report().setDeviceType(QString::fromLatin1(c.asked));
        if (c.runs) {
            EXPECT_FALSE(sample.report().print()) << c.asked << ": the device's answer";
            EXPECT_EQ(runs, 1) << c.asked;
            // The device must be handed the very report that was printed, so addresses are
            // compared.
            EXPECT_EQ(ran, &sample.report()) << c.asked;
        } else {
            // A name that matches no device throws, which keeps it apart from a device that ran
            // and answered false.
            EXPECT_THROW(sample.report().print(), ReportError) << c.asked << ": unknown device";
            EXPECT_EQ(runs, 0) << c.asked;
        }
    }
}

TEST(DeviceRegistryTest, ASecondRegistrationReplacesTheFirst) {
    sample::SalesReport sample;
    QString ran;
    registerDevice(QStringLiteral("TestDevice.Twice"), [&](Report&) {
        ran = QStringLiteral("first");
        return true;
    });
    // The same name in other case, so it must take the place of the first entry instead of
    // standing beside it.
    registerDevice(QStringLiteral("testdevice.twice"), [&](Report&) {
        ran = QStringLiteral("second");
        return true;
    });
    sample.report().setDeviceType(QStringLiteral("TestDevice.Twice"));
    EXPECT_TRUE(sample.report().print());
    EXPECT_EQ(ran, QStringLiteral("second"));
}

TEST(DeviceRegistryTest, FileDevicesAskThroughTheInstalledDialogs) {
    kavro::test::TempDir dir;
    for (const char* device : {"PDFFile", "ArchiveFile"}) {
        // The chosen name differs from the proposed one, so the file's place tells which of the
        // two the device used. For PDFFile the answer is "escolhido-PDFFile", while the report
        // proposes "proposto".
        const QString chosen = dir.filePath(QStringLiteral("escolhido-%1").arg(device));
        auto dialogs = std::make_unique<AnsweringDialogs>(chosen);
        // Taken before the object is moved into the installer. The move passes on ownership only,
        // so the reference stays valid while `installed` lives.
        const AnsweringDialogs& asked = *dialogs;
        // Lives for one pass of the loop, so each device starts with a count of zero and the
        // earlier dialogs are back before the next pass.
        const InstalledDialogs installed(std::move(dialogs));
        sample::SalesReport sample;
        sample.report().setDeviceType(QString::fromLatin1(device));
        sample.report().setOutputFileName(dir.filePath(QStringLiteral("proposto")));
        sample.report().setShowPrintDialog(true);

        ASSERT_TRUE(sample.report().print()) << device;
        // Exactly one question: the device must neither skip the dialog nor ask twice.
        EXPECT_EQ(asked.asked, 1) << device;
        EXPECT_EQ(asked.proposedName, dir.filePath(QStringLiteral("proposto"))) << device;
        EXPECT_GT(QFileInfo(chosen).size(), 0) << device << ": written where the user chose";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("proposto")))) << device;
    }
}

TEST(DeviceRegistryTest, WithoutDialogsADeviceToldToAskFailsBeforeReadingItsData) {
    kavro::test::TempDir dir;
    // Stays in force to the end of the test, so the last part, which doesn't ask, also runs
    // without dialogs.
    const InstalledDialogs none(nullptr);
    for (const char* device : {"PDFFile", "ArchiveFile", "Printer"}) {
        sample::SalesReport sample;
        sample.report().setDeviceType(QString::fromLatin1(device));
        sample.report().setOutputFileName(dir.filePath(QStringLiteral("saida")));
        sample.report().setShowPrintDialog(true);
        EXPECT_THROW(sample.report().print(), ReportError) << device;
        // The report has no pages after the failure, which shows that the check for dialogs comes
        // before the layout and not after it.
        EXPECT_EQ(sample.report().pages(), nullptr) << device << ": nothing was laid out";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("saida")))) << device;
    }
    // Told not to ask, it needs no dialogs.
    sample::SalesReport sample;
    sample.report().setDeviceType(QStringLiteral("PDFFile"));
    sample.report().setOutputFileName(dir.filePath(QStringLiteral("direto.pdf")));
    // The same PDF device as in the loop; only this setting differs, so it alone decides whether
    // dialogs are needed.
    sample.report().setShowPrintDialog(false);
    EXPECT_TRUE(sample.report().print());
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("direto.pdf"))).size(), 0);
}

} // namespace
} // namespace report
