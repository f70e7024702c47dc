/*
 * Checks that a file is replaced as a whole or not at all: data goes to a temporary, and the
 * target changes only on commit. The first fixture runs each of its tests with an anonymous and
 * with a named temporary, covering abandoned, failed and killed writes. The second calls
 * io::writeFileSafely with a path and a callback, and looks at links, special files and leftovers.
 * Besides comparing contents, many tests list the folder afterwards, since a forgotten temporary
 * would show up there. Several steps use POSIX calls such as fork, symlink and mkfifo.
 */
#include "io/SafeFileWriter.h"

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "io/FileWriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using io::FileWriteError;
using io::SafeFileWriter;
using kavro::test::FileSizeLimit;
using kavro::test::TempDir;
using Kind = SafeFileWriter::TemporaryKind;

namespace {

// The marker text keeps a file that is missing or cannot be opened distinct from an empty one when
// contents are compared.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The file is closed when this returns, so the bytes are out of Qt's buffer before a writer looks
// at the target. A failed ASSERT leaves only this helper, not the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden entries are included because temporaries may have names starting with a dot. System
// entries bring in FIFOs and broken links, which would otherwise be left out.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The text a failed write raises, or an empty text when it succeeded.
template <typename Fn> QString failureOf(Fn&& fn) {
    // Only FileWriteError is turned into text. Another exception type escapes and fails the test
    // rather than passing for an expected failure.
    try {
        fn();
    } catch (const FileWriteError& e) {
        return e.message();
    }
    return {};
}

class SafeFileWriterTest : public ::testing::TestWithParam<Kind> {
protected:
    // Must be declared before target, whose initializer calls dir.filePath().
    TempDir dir;
    QString target = dir.filePath(QStringLiteral("relatorio.pdf"));
};

TEST_P(SafeFileWriterTest, TheTargetKeepsItsOldContentsUntilCommit) {
    put(target, "old");
    SafeFileWriter writer(target, GetParam());
    // Confirms the kind really in use, so that a run meant for anonymous temporaries cannot pass
    // while working with a named one.
    EXPECT_EQ(writer.temporaryKind(), GetParam());
    writer.device().write("new contents");
    EXPECT_EQ(contentsOf(target), "old");
    writer.commit();
    EXPECT_EQ(contentsOf(target), "new contents");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});
}

TEST_P(SafeFileWriterTest, AWriterLeftWithoutCommitLeavesNothingBehind) {
    put(target, "old");
    {
        SafeFileWriter writer(target, GetParam());
        // No commit follows, so the end of the scope destroys the writer with its data still
        // pending. That must discard the 200000 bytes and leave the target alone.
        writer.device().write(QByteArray(200000, 'x'));
    }
    EXPECT_EQ(contentsOf(target), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});
}

TEST_P(SafeFileWriterTest, AWriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
    put(target, "old");
    QString failure;
    {
        // The limit is 16384 bytes against 300000 written. It covers just the inner scope, so the
        // setup before it and the checks after it run without a limit. The error may come from the
        // write or from the commit, and the lambda takes in both.
        const FileSizeLimit limit(16 * 1024);
        failure = failureOf([&] {
            SafeFileWriter writer(target, GetParam());
            writer.device().write(QByteArray(300000, 'x'));
            writer.commit();
        });
    }
    EXPECT_TRUE(failure.contains(QStringLiteral("Não foi possível gravar o arquivo")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("tamanho máximo"))) << failure.toStdString();
    EXPECT_EQ(contentsOf(target), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});
}

// Code that accepts only a file name must be able to fill the temporary, whichever kind it is. The
// bytes do not pass through writer.device(), yet commit has to publish them. fclose comes first
// because stdio may still hold the text in its buffer.
TEST_P(SafeFileWriterTest, ACLibraryCanWriteTheTemporaryFileByName) {
    SafeFileWriter writer(target, GetParam());
    FILE* file = std::fopen(QFile::encodeName(writer.temporaryName()).constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("written by name", file);
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    writer.commit();
    EXPECT_EQ(contentsOf(target), "written by name");
}

// SIGKILL cannot be caught, so the child's destructors do not run and nothing cleans up after it.
// The old target must survive that, and the next write to the same target must remove whatever the
// child left.
TEST_P(SafeFileWriterTest, AKilledWriterLeavesTheOldFileAndNoTemporaryOnceAnotherWriteRuns) {
    put(target, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeFileWriter writer(target, GetParam());
        writer.device().write(QByteArray(100000, 'x'));
        ::raise(SIGKILL);
        // Keeps the child from running on into the parent's part of the test if raise() should
        // return.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process no longer exists when the next writer starts.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contentsOf(target), "old");

    SafeFileWriter next(target, GetParam());
    next.device().write("next");
    next.commit();
    EXPECT_EQ(contentsOf(target), "next");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});
}

TEST_P(SafeFileWriterTest, AReplacedFileKeepsItsPermissions) {
    put(target, "old");
    // chmod sets the mode exactly, whatever the umask is. 0640 differs from the 0644 that a new
    // file commonly gets, so a replacement with default permissions would be noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    SafeFileWriter writer(target, GetParam());
    writer.device().write("new");
    writer.commit();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeFileWriterTest,
                         ::testing::Values(Kind::Anonymous, Kind::Named), [](const auto& param) {
                             return param.param == Kind::Anonymous ? "Anonymous" : "Named";
                         });

// These tests do not choose a temporary kind; they depend on what the target path turns out to be.
class WriteTargetTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(WriteTargetTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/book.xlsx"));
    put(real, "old");
    const QString link = dir.filePath(QStringLiteral("link.xlsx"));
    const QString chained = dir.filePath(QStringLiteral("chained.xlsx"));
    // Both links are relative and resolve from the folder that holds them: chained.xlsx leads to
    // link.xlsx, which leads to real/book.xlsx. Renaming a temporary over the given path would
    // replace a link with a file, so the real target must be found first.
    ASSERT_EQ(::symlink("real/book.xlsx", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("link.xlsx", QFile::encodeName(chained).constData()), 0);

    io::writeFileSafely(chained, [](QIODevice& out) { out.write("through two links"); });

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chained).isSymLink());
    EXPECT_EQ(contentsOf(real), "through two links");
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("real"))),
              QStringList{QStringLiteral("book.xlsx")});
}

TEST_F(WriteTargetTest, ADanglingLinkCreatesTheFileItPointsAt) {
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    // made.pdf does not exist yet. The write must create it there and keep the link.
    ASSERT_EQ(::symlink("made.pdf", QFile::encodeName(link).constData()), 0);
    io::writeFileSafely(link, [](QIODevice& out) { out.write("made"); });
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("made.pdf"))), "made");
}

TEST_F(WriteTargetTest, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a FIFO for writing normally blocks until a reader appears, so the kind of file has
    // to be found out before such an open; otherwise the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString linkToDevice = dir.filePath(QStringLiteral("full"));
    ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(linkToDevice).constData()), 0);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // The link points at itself, so following it has no end and must stop with an error.
    ASSERT_EQ(::symlink("loop", QFile::encodeName(loop).constData()), 0);
    // Standard output sent into a pipe, named through /proc as a shell user would.
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // On Linux such an entry looks like a symbolic link, but for a pipe its link text is not a
    // usable path. Following links by their text alone would therefore not recognise the pipe.
    const QString standardOutput = QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[1]);

    struct Case {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {fifo, QStringLiteral("é um FIFO")},
        {folder, QStringLiteral("é uma pasta")},
        {QStringLiteral("/dev/full"), QStringLiteral("é um dispositivo")},
        {linkToDevice, QStringLiteral("é um dispositivo")},
        {loop, QStringLiteral("links simbólicos demais")},
        {standardOutput, QStringLiteral("é um FIFO ou pipe")},
        {dir.filePath(QStringLiteral("missing/x.pdf")), QStringLiteral("não existe")},
        {QStringLiteral("   "), QStringLiteral("Não foi informado")},
    };
    for (const Case& c : cases) {
        const QString failure =
            failureOf([&] { io::writeFileSafely(c.path, [](QIODevice& out) { out.write("x"); }); });
        EXPECT_TRUE(failure.contains(c.expected))
            << c.path.toStdString() << ": " << failure.toStdString();
    }
    struct stat status {};
    // lstat looks at the entry itself. Had the FIFO been replaced by a regular file, this check
    // would show it.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(linkToDevice).isSymLink());
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(WriteTargetTest, LeftoversOfDeadProcessesAreRemovedAndOthersKept) {
    const QString target = dir.filePath(QStringLiteral("book.xlsx"));
    // A child that exits at once and is reaped supplies a process id that was real but no longer
    // belongs to a running process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // Three names with the same beginning: one carries the dead child's id, one this test's own
    // id, and one has no process id. Only the first may be removed, since the second could belong
    // to a write in progress and the third is someone's file.
    const QString dead = QStringLiteral(".book.xlsx.kavro-%1-abc.part").arg(child);
    const QString alive = QStringLiteral(".book.xlsx.kavro-%1-abc.part").arg(::getpid());
    const QString foreign = QStringLiteral(".book.xlsx.kavro-notes.txt");
    for (const QString& name : {dead, alive, foreign})
        put(dir.filePath(name), "x");

    io::writeFileSafely(target, [](QIODevice& out) { out.write("new"); });

    QStringList expected{alive, foreign, QStringLiteral("book.xlsx")};
    // Both lists are sorted the same way because QDir's own ordering can differ from that of
    // QStringList.
    expected.sort();
    QStringList actual = entries(dir.path());
    actual.sort();
    EXPECT_EQ(actual, expected);
}

} // namespace
