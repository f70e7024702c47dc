/*
 * Runs a piece of work for the host and turns whatever it throws into a status code, plus a
 * message text if the host passed a place for one.
 */
#include "hostapi/CallGuard.h"

#include "base/MessageLanguage.h"
#include "dbe/DbError.h"
#include "hostapi/Refusal.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace hostapi {
namespace {

// A copy the host frees with kavro_host_free_message (free()); none when memory is short.
char* copyForHost(const std::string& text) noexcept {
    // One byte more for the terminating zero, which is copied along: "abc" takes 4 bytes.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

int fail(char** message, int status, const std::string& text) noexcept {
    if (message)
        *message = copyForHost(text);
    return status;
}

} // namespace

int guardedCall(char** message, const std::function<void()>& body) noexcept {
    // Cleared first, so that after success the host finds null and not an old pointer.
    if (message)
        *message = nullptr;
    // An exception thrown inside a handler skips the handlers beside it; without this outer try it
    // would meet noexcept and end the process.
    try {
        try {
            body();
            return KAVRO_HOST_OK;
        } catch (const Refusal& refusal) {
            return fail(message, refusal.status(), refusal.what());
        } catch (const dbe::DbError& error) {
            return fail(message, KAVRO_HOST_DATABASE_ERROR, error.what());
        } catch (const std::bad_alloc&) {
            // bad_alloc derives from std::exception, so its handler has to stand before that one
            // to give its own text.
            return fail(
                message, KAVRO_HOST_MODULE_ERROR,
                base::localized("Memória insuficiente.", "Memoria insuficiente.", "Out of memory.")
                    .toStdString());
        } catch (const std::exception& error) {
            return fail(message, KAVRO_HOST_MODULE_ERROR, error.what());
        } catch (...) {
            return fail(message, KAVRO_HOST_MODULE_ERROR,
                        base::localized("Erro desconhecido no módulo de relatórios.",
                                        "Error desconocido en el módulo de informes.",
                                        "Unknown error in the report module.")
                            .toStdString());
        }
    } catch (...) {
        // Building the message itself failed (no memory): the status still reaches the host.
        return KAVRO_HOST_MODULE_ERROR;
    }
}

} // namespace hostapi
