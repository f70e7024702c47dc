/*
 * Answers Qt's translation requests from a hash keyed by the exact context and source text,
 * without regard to disambiguation or plural number.
 */
#include "TextTranslator.h"

namespace l10n {

TextTranslator::TextTranslator(QObject* parent)
    : QTranslator(parent) {}

void TextTranslator::insert(const QString& context, const QString& source,
                            const QString& translation) {
    // Inserting the same pair again replaces its translation.
    texts_.insert({context, source}, translation);
}

QString TextTranslator::translate(const char* context, const char* sourceText,
                                  const char* /*disambiguation*/, int /*n*/) const {
    if (!context || !sourceText)
        return {};
    // A missing pair gives a null string, which Qt takes as "no translation here".
    return texts_.value({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
}

} // namespace l10n
