/*
 * Gives a connection SQL functions that change case by Unicode rules and fold accents.
 * Registration binds them to the connection, and SQLite then calls them with one argument for each
 * evaluation. Both implementations leave null as null, scan for bytes outside ASCII, and go
 * through QString only when there are some. They hold no state between calls.
 */
#include "SqliteTextFunctions.h"

#include "dbe/AccentFolding.h"

#include <QString>

namespace dbe::sqlite {
namespace {

enum class Case { Upper, Lower };

// The direction is a template argument, so each registered function is its own instantiation and
// needs no user data pointer.
template <Case target> void convertCase(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return; // the result stays null
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The size must be asked for after sqlite3_value_text(), since that call may convert the
    // value, for example from a number, and so change its byte count.
    const int size = sqlite3_value_bytes(value);
    // Null was ruled out above, so a missing text here means that the conversion ran out of
    // memory.
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }

    // Most searched texts are plain ASCII: those are converted in place without a detour
    // through UTF-16.
    bool ascii = true;
    // In UTF-8, each byte of a character outside ASCII is 0x80 or higher, so one such byte is
    // enough to end the scan.
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        auto* out = static_cast<char*>(sqlite3_malloc(size + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (int i = 0; i < size; ++i) {
            const char c = text[i];
            if constexpr (target == Case::Upper)
                out[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            else
                out[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        out[size] = '\0';
        // SQLite takes over the buffer and releases it with sqlite3_free, which is why it came
        // from sqlite3_malloc.
        sqlite3_result_text(ctx, out, size, sqlite3_free);
        return;
    }

    // The result may differ in length from the input, as when "ß" becomes "SS", so it cannot be
    // written byte for byte.
    const QString unicode = QString::fromUtf8(text, size);
    const QByteArray converted =
        (target == Case::Upper ? unicode.toUpper() : unicode.toLower()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because converted is destroyed on return.
    sqlite3_result_text(ctx, converted.constData(), int(converted.size()), SQLITE_TRANSIENT);
}

// kavro_sem_acento(text): the text with its accented letters folded (dbe::accentFolded), for
// searches that ignore accents. Plain ASCII comes back as it is.
void foldAccents(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        sqlite3_result_text(ctx, text, size, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = dbe::accentFolded(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

int registerUnicodeCaseFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC lets the functions be used in indexes on expressions, and
    // SQLITE_INNOCUOUS in views and triggers even where the schema is not trusted.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, convertCase<Case::Upper>,
                                        nullptr, nullptr, nullptr);
    // The first failure stops the chain and its code is returned; functions registered before it
    // stay on the connection.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, convertCase<Case::Lower>,
                                        nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "kavro_sem_acento", 1, flags, nullptr, foldAccents,
                                        nullptr, nullptr, nullptr);
    return rc;
}

} // namespace dbe::sqlite
