#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

// Small routines through which windows read the few facts they need from the database session.
// Each runs one statement on its own query over the library's alias and keeps nothing.

// The company's name in upper case (a to z only), "<Todas>" for a code of 0 or less, or an
// empty text when no company has the code.
QString NomeEmpresa(double Codigo);

// The logo of the session's current company; none when there is none or anything fails.
std::optional<QImage> LogotipoEmpresa();

// The session's database user.
QString UsuarioBanco();

// Column `Campo` of the first row of `Tabela` whose `CampoChave` equals `Chave` (bound as text)
// and that meets `Condicao` when given; Null when no row matches. The names and the condition
// come from the calling code, never from what a user typed.
QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave,
                    const QString& Condicao, const QVariant& Chave);

// The session's current company; 0 when none is set.
QVariant EmpresaAtual();

// Selection lists: the rows of one list number that statements read through a subquery.
void LimpaClausulaIn(int Chave);
// Adds one value; its type picks the column. Unsupported types fail with "Tipo de dado inválido!".
void InsereClausulaIn(int Chave, const QVariant& Valor);

// Upper-cases the letters a to z and nothing else.
QString upperAsciiOnly(const QString& text);
