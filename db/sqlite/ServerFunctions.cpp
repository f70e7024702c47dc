#include "ServerFunctions.h"

#include "ErrorMessages.h"
#include "RolePassword.h"
#include "SqliteUtil.h"

#include <QDateTime>
#include <cmath>
#include <dbe/DbError.h>
#include <dbe/Messages.h>
#include <exception>

namespace kavro::sqlite_server {
namespace {

using Body = void (*)(sqlite3_context*, SessionState&, sqlite3_value**);

SessionState& sessionOf(sqlite3_context* ctx) {
    return **static_cast<std::shared_ptr<SessionState>*>(sqlite3_user_data(ctx));
}

QString textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Marked as the application's own refusal (the engine's generic code would read as an engine
// error), so that the driver shows the text as it stands, without an engine error's lead.
void resultError(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
    sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT_FUNCTION);
}

// An integer argument: an integer, or a real or text that holds a whole number.
std::optional<sqlite3_int64> integerOf(sqlite3_value* value) {
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        if (std::trunc(d) == d && std::abs(d) < 9.0e15)
            return sqlite3_int64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

double roundCents(double value) {
    return std::round(value * 100.0) / 100.0;
}

QByteArray dayArgument(sqlite3_value* value, const char* function) {
    const std::optional<QByteArray> day = isoDay(value);
    if (!day)
        throw dbe::DbError(dbe::localized("%1: data inválida '%2' (esperado AAAA-MM-DD)",
                                          "%1: fecha no válida '%2' (se espera AAAA-MM-DD)",
                                          "%1: invalid date '%2' (expected YYYY-MM-DD)")
                               .arg(QString::fromLatin1(function), textOf(value)));
    return *day;
}

// Each function body runs inside this guard: no exception may cross the C API.
template <Body body> void guarded(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv) {
    try {
        body(ctx, sessionOf(ctx), argv);
    } catch (const dbe::DbError& e) {
        resultError(ctx, e.message());
    } catch (const std::exception& e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

void setEmpresa(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        s.empresa.reset();
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<sqlite3_int64> code = integerOf(argv[0]);
    if (!code) {
        resultError(ctx,
                    dbe::localized("Código de empresa inválido: %1",
                                   "Código de empresa no válido: %1", "Invalid company code: %1")
                        .arg(textOf(argv[0])));
        return;
    }
    s.empresa = *code;
    sqlite3_result_int64(ctx, *code);
}

void getEmpresa(sqlite3_context* ctx, SessionState& s, sqlite3_value**) {
    if (s.empresa)
        sqlite3_result_int64(ctx, *s.empresa);
    else
        sqlite3_result_null(ctx);
}

void sysdate(sqlite3_context* ctx, SessionState&, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void user(sqlite3_context* ctx, SessionState& s, sqlite3_value**) {
    resultText(ctx, s.user);
}

void permissaoEmpresa(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    const std::optional<sqlite3_int64> code = integerOf(argv[0]);
    if (!code) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto q =
        s.statements.acquire(sqlite3_context_db_handle(ctx), CachedQuery::CompanyPermission);
    sqlite3_result_int(ctx, q->bind(1, *code).step() ? 1 : 0);
}

void setNlsParameters(sqlite3_context* ctx, SessionState& s, sqlite3_value**) {
    // Dates travel as ISO texts and numbers as numbers: nothing changes how this server reads or
    // writes them. The setting is kept so that a session shows it was prepared, as on the server.
    s.dateStyle = QStringLiteral("ISO, DMY");
    sqlite3_result_int(ctx, 1);
}

// The session's settings under the server's names, so that one check reads a session of either
// server; a setting this server does not keep reads as null.
void currentSetting(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    const QString name = textOf(argv[0]).trimmed().toLower();
    if (name == QLatin1String("datestyle") && !s.dateStyle.isEmpty())
        resultText(ctx, s.dateStyle);
    else if (name == QLatin1String("role"))
        resultText(ctx, s.enabledRoles.isEmpty() ? QStringLiteral("none")
                                                 : s.enabledRoles.last().toLower());
    else if (name == QLatin1String("kavro.empresa") && s.empresa)
        resultText(ctx, QString::number(*s.empresa));
    else
        sqlite3_result_null(ctx);
}

void setRole(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    const QString role = textOf(argv[0]).trimmed().toUpper();
    Statement q(sqlite3_context_db_handle(ctx),
                "SELECT sal, iteracoes, hash_senha FROM main.papel_aplicacao WHERE nome = ?1");
    if (!q.bind(1, role).step()) {
        resultError(ctx, dbe::localized("O papel %1 não existe.", "El rol %1 no existe.",
                                        "The role %1 does not exist.")
                             .arg(role));
        return;
    }
    const PasswordDigest stored{q.columnBlob(0), int(q.columnInt(1)), q.columnBlob(2)};
    const bool given = sqlite3_value_type(argv[1]) != SQLITE_NULL;
    if (!given || !passwordMatches(textOf(argv[1]), stored)) {
        resultError(ctx, dbe::localized("Senha inválida para o papel %1.",
                                        "Contraseña no válida para el rol %1.",
                                        "Invalid password for the role %1.")
                             .arg(role));
        return;
    }
    if (!s.enabledRoles.contains(role))
        s.enabledRoles.append(role);
    sqlite3_result_int(ctx, 1);
}

void mensagemErro(sqlite3_context* ctx, SessionState&, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, userMessageForEngineError(textOf(argv[0])));
}

void gravaInconsistencia(sqlite3_context* ctx, SessionState&, sqlite3_value**) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    Statement(db, "INSERT INTO kavro_fis.inconsistencia_contabilizacao"
                  " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                  " SELECT codigo_empresa, data, chave, especie, documento, descricao_erro"
                  "   FROM kavro_fis.inconsistencia_pendente ORDER BY rowid")
        .run();
    sqlite3_result_int(ctx, sqlite3_changes(db));
}

void zeraInconsistencia(sqlite3_context* ctx, SessionState&, sqlite3_value**) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    Statement(db, "DELETE FROM kavro_fis.inconsistencia_pendente").run();
    sqlite3_result_int(ctx, sqlite3_changes(db));
}

void saldoAnterior(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    const std::optional<sqlite3_int64> account = integerOf(argv[0]);
    if (!account || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray day = dayArgument(argv[1], "kavro_saldo_anterior");
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const auto balance = s.statements.acquire(db, CachedQuery::ClosingBalance);
    if (!balance->bind(1, *account).bind(2, QString::fromLatin1(day)).step()) {
        sqlite3_result_null(ctx); // no such account
        return;
    }
    const double stored = balance->columnDouble(0);
    sqlite3_result_double(
        ctx, roundCents(stored + s.markedDays.correctionUpTo(db, s.statements, *account, day)));
}

void valorIndice(sqlite3_context* ctx, SessionState& s, sqlite3_value** argv) {
    // An account without index is kept in the national currency.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_double(ctx, 1.0);
        return;
    }
    const std::optional<sqlite3_int64> index = integerOf(argv[0]);
    if (!index || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray day = dayArgument(argv[1], "kavro_valor_indice");
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const auto q = s.statements.acquire(db, CachedQuery::IndexValue);
    if (q->bind(1, *index).bind(2, QString::fromLatin1(day)).step())
        sqlite3_result_double(ctx, q->columnDouble(0));
    else
        sqlite3_result_null(ctx); // an index without any value
}

struct FunctionDef {
    const char* name;
    int argc;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
    int flags;
};

// Functions that change state may only be called from top-level statements, never from a view
// or trigger that someone else wrote.
constexpr int sideEffects = SQLITE_DIRECTONLY;

constexpr FunctionDef functions[] = {
    {"kavro_set_empresa", 1, guarded<setEmpresa>, sideEffects},
    {"kavro_get_empresa", 0, guarded<getEmpresa>, 0},
    {"kavro_sysdate", 0, guarded<sysdate>, 0},
    {"kavro_user", 0, guarded<user>, 0},
    {"kavro_permissao_empresa", 1, guarded<permissaoEmpresa>, 0},
    {"kavro_set_nls_parameters", 0, guarded<setNlsParameters>, sideEffects},
    {"kavro_set_role", 2, guarded<setRole>, sideEffects},
    {"kavro_current_setting", 1, guarded<currentSetting>, 0},
    {"kavro_mensagem_erro", 1, guarded<mensagemErro>, SQLITE_DETERMINISTIC},
    {"kavro_grava_inconsistencia", 0, guarded<gravaInconsistencia>, sideEffects},
    {"kavro_zera_inconsistencia", 0, guarded<zeraInconsistencia>, sideEffects},
    {"kavro_saldo_anterior", 2, guarded<saldoAnterior>, 0},
    {"kavro_valor_indice", 2, guarded<valorIndice>, 0},
};

void destroyState(void* p) {
    delete static_cast<std::shared_ptr<SessionState>*>(p);
}

bool isRollback(const char* sql) {
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    return sqlite3_strnicmp(sql, "ROLLBACK", 8) == 0;
}

// The close event comes before SQLite checks for open statements, whereas the functions'
// destructors only run once the connection is already gone. A rollback to a savepoint is seen
// as its statement starts; a whole transaction's, also one an error ends, by the rollback hook.
int watchConnection(unsigned event, void* session, void* /*statement*/, void* sql) {
    auto* state = static_cast<SessionState*>(session);
    if (event == SQLITE_TRACE_CLOSE)
        state->statements.clear();
    else if (event == SQLITE_TRACE_STMT && isRollback(static_cast<const char*>(sql)))
        state->markedDays.forget();
    return 0;
}

void rolledBack(void* session) {
    static_cast<SessionState*>(session)->markedDays.forget();
}

} // namespace

void registerServerFunctions(sqlite3* db, std::shared_ptr<SessionState> state) {
    for (const FunctionDef& f : functions) {
        // Each registration owns one reference to the state; SQLite hands it to destroyState
        // when the connection closes, or at once when the registration fails.
        auto data = std::make_unique<std::shared_ptr<SessionState>>(state);
        const int rc =
            sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | f.flags, data.release(),
                                       f.call, nullptr, nullptr, destroyState);
        if (rc != SQLITE_OK)
            failWith(db);
    }
    // Every registration now holds the state, so it lives until the connection is gone.
    if (sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE | SQLITE_TRACE_STMT, watchConnection,
                         state.get()) != SQLITE_OK)
        failWith(db);
    sqlite3_rollback_hook(db, rolledBack, state.get());
}

} // namespace kavro::sqlite_server
