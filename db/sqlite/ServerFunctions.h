#pragma once

#include "MarkedDayBalances.h"
#include "StatementCache.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace kavro::sqlite_server {

// What the server keeps per database session besides the session tables.
struct SessionState {
    QString user;                         // upper case
    std::optional<sqlite3_int64> empresa; // current company; unset reads as null
    QStringList enabledRoles;
    QString dateStyle; // as the server's DateStyle; empty until kavro_set_nls_parameters()
    QByteArrayList financeSchemas; // the names the finance file is attached under
    // Roles are only ever added during a session, so a statement that passed the role check
    // when it was prepared stays allowed for as long as it is cached.
    StatementCache statements;
    MarkedDayBalances markedDays;
};

// Registers the server functions on one connection of a Kavro database:
//   kavro_set_empresa(codigo), kavro_get_empresa()     current company of the session
//   kavro_sysdate()                                     server clock, 'YYYY-MM-DD HH:MM:SS'
//   kavro_user()                                        session user
//   kavro_permissao_empresa(codigo)                     1 when the user may see the company
//   kavro_set_nls_parameters()                          national settings (only recorded here)
//   kavro_current_setting(nome)                         DateStyle, role or kavro.empresa as the
//                                                       server's current_setting(nome, true)
//   kavro_set_role(papel, senha)                        enables an application role
//   kavro_mensagem_erro(texto)                          user message for an engine error
//   kavro_grava_inconsistencia(), kavro_zera_inconsistencia()   accounting inconsistencies
//   kavro_saldo_anterior(conta, data)                   account balance at the end of a day
//   kavro_valor_indice(indice, data)                    currency index value on a day
void registerServerFunctions(sqlite3* db, std::shared_ptr<SessionState> state);

} // namespace kavro::sqlite_server
