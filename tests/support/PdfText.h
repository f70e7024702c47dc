#pragma once

// Reading written PDF files back with poppler's tools (poppler-utils, installed by
// scripts/setup).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kavro::test {

// The standard output of a tool; a tool that fails or does not end within a minute fails the
// running test and gives an empty text.
inline QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

enum class PdfTextLayout {
    Reading, // pdftotext's reading order: a text's words together
    Physical // -layout: the lines as printed, columns side by side
};

// The text of a PDF file.
inline QString pdfText(const QString& path, PdfTextLayout layout = PdfTextLayout::Reading) {
    QStringList arguments{path, QStringLiteral("-")};
    if (layout == PdfTextLayout::Physical)
        arguments.prepend(QStringLiteral("-layout"));
    return toolOutput(QStringLiteral("pdftotext"), arguments);
}

// The page count pdfinfo reads from a PDF file, -1 when it reads none.
inline int pdfPageCount(const QString& path) {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(toolOutput(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace kavro::test
