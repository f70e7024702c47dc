/*
 * Builds the localized refusals for bad arguments; the exceptions carry the status that the call
 * guard returns to the host.
 */
#include "hostapi/Refusal.h"

#include "base/MessageLanguage.h"

namespace hostapi {

// The name is inserted untranslated, so the host sees the parameter as the C interface spells it.
void refuseMissing(const char* argumentName) {
    throw Refusal(KAVRO_HOST_INVALID_ARGUMENT,
                  base::localized("Argumento obrigatório ausente (NULL): %1.",
                                  "Falta un argumento obligatorio (NULL): %1.",
                                  "A required argument is missing (NULL): %1.")
                      .arg(QLatin1String(argumentName)));
}

// Returns its argument so the check can wrap a use: 3 comes back as 3, while 0 and 4 throw.
int requireLanguage(int language) {
    if (language < KAVRO_HOST_PORTUGUESE || language > KAVRO_HOST_ENGLISH)
        throw Refusal(KAVRO_HOST_INVALID_ARGUMENT,
                      base::localized("Idioma inválido: %1 (use 1 Português, 2 Español ou 3 "
                                      "English).",
                                      "Idioma no válido: %1 (use 1 Português, 2 Español o 3 "
                                      "English).",
                                      "Invalid language: %1 (use 1 Português, 2 Español or 3 "
                                      "English).")
                          .arg(language));
    return language;
}

} // namespace hostapi
