// The translation-file reader: any file content is read or refused with a clear error.

#include "FuzzInput.h"
#include "l10n/TranslationFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const l10n::TranslationFile file =
            l10n::TranslationFile::parse(content, QStringLiteral("fuzz.ini"));
        if (file.languageNames().size() != qsizetype(file.languages().size()))
            std::abort();
    } catch (const l10n::TranslationFileError& e) {
        if (e.message().isEmpty())
            std::abort();
    }
    return 0;
}
