/*
 * Replaces accented Latin letters with plain ones through two parallel strings, one character for
 * one, so the text keeps its length.
 */
#include "AccentFolding.h"

namespace dbe {

// Kept letter for letter equal to the translate() of kavro.sem_acento on PostgreSQL.
const QString& accentedLetters() {
    static const QString letters =
        QStringLiteral("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ");
    return letters;
}

// Must stay aligned with accentedLetters(): the letter at an index there is replaced by the one at
// the same index here.
const QString& plainLetters() {
    static const QString letters =
        QStringLiteral("AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");
    return letters;
}

QString accentFolded(const QString& text) {
    const QString& from = accentedLetters();
    const QString& to = plainLetters();
    QString folded = text;
    for (QChar& c : folded) {
        // The lowest letter in the table is À, 0xC0, so plain ASCII skips the search.
        if (c.unicode() < 0xC0)
            continue;
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return folded;
}

} // namespace dbe
