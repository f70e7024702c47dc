// Test entry point: every test binary runs with a real QApplication on the offscreen platform
// and with the workstation locale pinned to Brazilian Portuguese, as the finance users have it.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QByteArray runtimeDir = QDir::tempPath().toUtf8() + "/kavro-test-runtime";
    QDir().mkpath(QString::fromUtf8(runtimeDir));
    QFile::setPermissions(QString::fromUtf8(runtimeDir),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.constData(), 0);

    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    // What the programs remember for the user goes to a folder of this run, not the real one.
    const QTemporaryDir userSettings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userSettings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
