-- Finance schema (kavro_fin): banks, accounts, bank movements, titles and their settlements.
--
-- Names chosen here where the report statements leave them open:
--   movimento_bancario.sequencial_movimento_bancario  key of a bank movement; payments,
--       receipts and cheque movements refer to their bank movement through the same name
--   movimento_bancario.sequencial_conta_corrente      account of a movement
--   movimento_bancario.numero_documento, .complemento document and free text
--   titulo_pagar / titulo_receber .origem             B manual, P pagamentos, R recebimentos,
--       O contrapartida, C extrato bancário
--   titulo_pagar / titulo_receber .codigo_especie     title species (especie_titulo)
--   titulo_pagar / titulo_receber .sequencial_titulo_pagar / _receber, .valor, .codigo_empenho,
--       .codigo_empresa_local, .numero_documento, .data_emissao, .data_vencimento
--   custo_titulo_pagar.sequencial_custo_titulo_pagar, .valor, .codigo_empenho
--   pagamento_titulo.sequencial_pagamento_titulo, .data_pagamento, .valor_pago, .valor_juros,
--       .valor_desconto, .valor_liquido (recebimento_titulo alike, with data_recebimento and
--       valor_recebido)
--   cheque_pre.sequencial_cheque_pre, .codigo_empenho, .valor, .data_vencimento, .situacao
--   movimento_cheque_pre.sequencial_movimento_cheque_pre, .tipo_movimento, .valor_liquido
--   conta_corrente.nome_conta (account name), .numero_conta, .digito, .codigo_indice,
--       .saldo_inicial (balance before the account's first movement)
--   agencia.codigo_banco, .codigo_agencia, .digito, .nome_agencia
--   indice / cotacao_indice                           currency indices and their daily values
--   saldo_diario                                      net movement of each account on each
--       day it moved (see the schema migrations); kavro_saldo_anterior() sums it
--
-- Branch codes, account numbers and check digits are texts: they carry leading zeros and the
-- digit may be X. Dates are ISO texts ('YYYY-MM-DD', with ' HH:MM:SS' when a time is known).

CREATE TABLE banco (
    codigo_banco INTEGER NOT NULL PRIMARY KEY,
    nome_banco   TEXT    NOT NULL
);

CREATE TABLE agencia (
    sequencial_agencia INTEGER NOT NULL PRIMARY KEY,
    codigo_banco       INTEGER NOT NULL REFERENCES banco (codigo_banco),
    codigo_agencia     TEXT    NOT NULL,
    digito             TEXT,
    nome_agencia       TEXT    NOT NULL,
    cidade             TEXT,
    uf                 TEXT
);
CREATE INDEX agencia_banco ON agencia (codigo_banco);

CREATE TABLE indice (
    codigo_indice INTEGER NOT NULL PRIMARY KEY,
    descricao     TEXT    NOT NULL,
    sigla         TEXT    NOT NULL
);

CREATE TABLE cotacao_indice (
    codigo_indice INTEGER NOT NULL REFERENCES indice (codigo_indice),
    data          DATE    NOT NULL CHECK (data = date(data)),
    valor         NUMERIC NOT NULL,
    PRIMARY KEY (codigo_indice, data)
) WITHOUT ROWID;

CREATE TABLE conta_corrente (
    sequencial_conta_corrente INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL,
    sequencial_agencia        INTEGER NOT NULL REFERENCES agencia (sequencial_agencia),
    numero_conta              TEXT    NOT NULL,
    digito                    TEXT,
    nome_conta                TEXT    NOT NULL,
    codigo_indice             INTEGER REFERENCES indice (codigo_indice),
    incide_fluxo              INTEGER NOT NULL DEFAULT 1 CHECK (incide_fluxo IN (0, 1)),
    ativa                     TEXT    NOT NULL DEFAULT 'S' CHECK (ativa IN ('S', 'N')),
    saldo_inicial             NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX conta_corrente_agencia ON conta_corrente (sequencial_agencia);
CREATE INDEX conta_corrente_empresa ON conta_corrente (codigo_empresa);

CREATE TABLE especie_movimento (
    codigo_especie_movimento INTEGER NOT NULL PRIMARY KEY,
    descricao                TEXT    NOT NULL,
    tipo                     TEXT    NOT NULL CHECK (tipo IN ('C', 'D'))
);

CREATE TABLE especie_titulo (
    codigo_especie INTEGER NOT NULL PRIMARY KEY,
    descricao      TEXT    NOT NULL
);

CREATE TABLE historico_bancario (
    codigo_historico_bancario    INTEGER NOT NULL PRIMARY KEY,
    descricao                    TEXT    NOT NULL,
    codigo_empenho               INTEGER,
    transferencia                INTEGER NOT NULL DEFAULT 0 CHECK (transferencia IN (0, 1)),
    transferencia_automatica     INTEGER NOT NULL DEFAULT 0
                                 CHECK (transferencia_automatica IN (0, 1)),
    gera_movimento_contrapartida INTEGER NOT NULL DEFAULT 0
                                 CHECK (gera_movimento_contrapartida IN (0, 1))
);

CREATE TABLE movimento_bancario (
    sequencial_movimento_bancario INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa                INTEGER NOT NULL,
    sequencial_conta_corrente     INTEGER NOT NULL
                                  REFERENCES conta_corrente (sequencial_conta_corrente),
    data                          DATE    NOT NULL
                                  CHECK (typeof(data) = 'text' AND date(data) IS NOT NULL),
    codigo_historico              INTEGER NOT NULL
                                  REFERENCES historico_bancario (codigo_historico_bancario),
    codigo_especie_movimento      INTEGER NOT NULL
                                  REFERENCES especie_movimento (codigo_especie_movimento),
    codigo_empenho                INTEGER,
    valor                         NUMERIC NOT NULL,
    numero_documento              TEXT,
    complemento                   TEXT,
    -- The two halves of a transfer point at each other; the first half is written before the
    -- second exists, hence a deferred check.
    id_movimento_contrapartida    INTEGER
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario)
                                  DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX movimento_bancario_data ON movimento_bancario (data);
CREATE INDEX movimento_bancario_conta_data ON movimento_bancario (sequencial_conta_corrente, data);
CREATE INDEX movimento_bancario_contrapartida ON movimento_bancario (id_movimento_contrapartida);

CREATE TABLE titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa          INTEGER NOT NULL,
    codigo_empresa_local    INTEGER NOT NULL,
    codigo_especie          INTEGER REFERENCES especie_titulo (codigo_especie),
    numero_documento        TEXT,
    nome_fornecedor         TEXT,
    data_emissao            DATE,
    data_vencimento         DATE,
    valor                   NUMERIC NOT NULL CHECK (valor > 0), -- payments are apportioned by it
    codigo_empenho          INTEGER,
    origem                  TEXT    NOT NULL
);

CREATE TABLE custo_titulo_pagar (
    sequencial_custo_titulo_pagar INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       INTEGER NOT NULL
                                  REFERENCES titulo_pagar (sequencial_titulo_pagar),
    codigo_empenho                INTEGER,
    valor                         NUMERIC NOT NULL
);
CREATE INDEX custo_titulo_pagar_titulo ON custo_titulo_pagar (sequencial_titulo_pagar);

CREATE TABLE pagamento_titulo (
    sequencial_pagamento_titulo   INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       INTEGER NOT NULL
                                  REFERENCES titulo_pagar (sequencial_titulo_pagar),
    sequencial_movimento_bancario INTEGER NOT NULL
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_pagamento                DATE    NOT NULL,
    valor_pago                    NUMERIC NOT NULL,
    valor_juros                   NUMERIC NOT NULL DEFAULT 0,
    valor_desconto                NUMERIC NOT NULL DEFAULT 0,
    valor_liquido                 NUMERIC NOT NULL
);
CREATE INDEX pagamento_titulo_movimento ON pagamento_titulo (sequencial_movimento_bancario);
CREATE INDEX pagamento_titulo_titulo ON pagamento_titulo (sequencial_titulo_pagar);

CREATE TABLE titulo_receber (
    sequencial_titulo_receber INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL,
    codigo_empresa_local      INTEGER NOT NULL,
    codigo_especie            INTEGER REFERENCES especie_titulo (codigo_especie),
    numero_documento          TEXT,
    nome_cliente              TEXT,
    data_emissao              DATE,
    data_vencimento           DATE,
    valor                     NUMERIC NOT NULL CHECK (valor > 0),
    codigo_empenho            INTEGER,
    origem                    TEXT    NOT NULL
);

CREATE TABLE recebimento_titulo (
    sequencial_recebimento_titulo INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_receber     INTEGER NOT NULL
                                  REFERENCES titulo_receber (sequencial_titulo_receber),
    sequencial_movimento_bancario INTEGER NOT NULL
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_recebimento              DATE    NOT NULL,
    valor_recebido                NUMERIC NOT NULL,
    valor_juros                   NUMERIC NOT NULL DEFAULT 0,
    valor_desconto                NUMERIC NOT NULL DEFAULT 0,
    valor_liquido                 NUMERIC NOT NULL
);
CREATE INDEX recebimento_titulo_movimento ON recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX recebimento_titulo_titulo ON recebimento_titulo (sequencial_titulo_receber);

CREATE TABLE cheque_pre (
    sequencial_cheque_pre INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa        INTEGER NOT NULL,
    codigo_empresa_local  INTEGER NOT NULL,
    codigo_empenho        INTEGER,
    numero_cheque         TEXT    NOT NULL,
    codigo_banco          INTEGER,
    codigo_agencia        TEXT,
    numero_conta          TEXT,
    nome_emitente         TEXT,
    data_emissao          DATE,
    data_vencimento       DATE    NOT NULL,
    valor                 NUMERIC NOT NULL,
    situacao              TEXT    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'C', 'D'))
);

CREATE TABLE movimento_cheque_pre (
    sequencial_movimento_cheque_pre INTEGER NOT NULL PRIMARY KEY,
    sequencial_cheque_pre           INTEGER NOT NULL
                                    REFERENCES cheque_pre (sequencial_cheque_pre),
    sequencial_movimento_bancario   INTEGER NOT NULL
                                    REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_movimento                  DATE    NOT NULL,
    tipo_movimento                  TEXT    NOT NULL DEFAULT 'C', -- C compensação, D devolução
    valor_liquido                   NUMERIC NOT NULL
);
CREATE INDEX movimento_cheque_pre_movimento ON movimento_cheque_pre (sequencial_movimento_bancario);
CREATE INDEX movimento_cheque_pre_cheque ON movimento_cheque_pre (sequencial_cheque_pre);

-- A species whose sign changes would leave every balance it touched wrong.
CREATE TRIGGER especie_movimento_tipo_fixo BEFORE UPDATE OF tipo ON especie_movimento
WHEN NEW.tipo <> OLD.tipo AND EXISTS (SELECT 1 FROM movimento_bancario m
                                       WHERE m.codigo_especie_movimento = OLD.codigo_especie_movimento)
BEGIN
    SELECT RAISE(ABORT, 'O tipo de uma espécie com movimentos não pode ser alterado');
END;
