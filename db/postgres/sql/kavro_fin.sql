-- Finance schema (kavro_fin): banks, accounts, bank movements, titles and their settlements,
-- and the currency index function of the cash-flow report (the daily balances, the balance
-- function and the movements summed by day come with the schema migrations).
-- Same tables and columns as on the embedded database. Keys are bigint, codes integer, amounts
-- unconstrained numeric (the engine reads them as floating point), texts text.
-- A bank movement's date is a timestamp: a movement may carry a time of day, which keeps it out
-- of the report's day columns as on the suite's server; every other date is a date.

CREATE SCHEMA kavro_fin;

CREATE TABLE kavro_fin.banco (
    codigo_banco integer NOT NULL PRIMARY KEY,
    nome_banco   text    NOT NULL
);

CREATE TABLE kavro_fin.agencia (
    sequencial_agencia bigint  NOT NULL PRIMARY KEY,
    codigo_banco       integer NOT NULL REFERENCES kavro_fin.banco (codigo_banco),
    codigo_agencia     text    NOT NULL,
    digito             text,
    nome_agencia       text    NOT NULL,
    cidade             text,
    uf                 text
);
CREATE INDEX agencia_banco ON kavro_fin.agencia (codigo_banco);

CREATE TABLE kavro_fin.indice (
    codigo_indice integer NOT NULL PRIMARY KEY,
    descricao     text    NOT NULL,
    sigla         text    NOT NULL
);

CREATE TABLE kavro_fin.cotacao_indice (
    codigo_indice integer NOT NULL REFERENCES kavro_fin.indice (codigo_indice),
    data          date    NOT NULL,
    valor         numeric NOT NULL,
    PRIMARY KEY (codigo_indice, data)
);

CREATE TABLE kavro_fin.conta_corrente (
    sequencial_conta_corrente bigint  NOT NULL PRIMARY KEY,
    codigo_empresa            integer NOT NULL,
    sequencial_agencia        bigint  NOT NULL REFERENCES kavro_fin.agencia (sequencial_agencia),
    numero_conta              text    NOT NULL,
    digito                    text,
    nome_conta                text    NOT NULL,
    codigo_indice             integer REFERENCES kavro_fin.indice (codigo_indice),
    incide_fluxo              integer NOT NULL DEFAULT 1 CHECK (incide_fluxo IN (0, 1)),
    ativa                     text    NOT NULL DEFAULT 'S' CHECK (ativa IN ('S', 'N')),
    saldo_inicial             numeric NOT NULL DEFAULT 0
);
CREATE INDEX conta_corrente_agencia ON kavro_fin.conta_corrente (sequencial_agencia);
CREATE INDEX conta_corrente_empresa ON kavro_fin.conta_corrente (codigo_empresa);

CREATE TABLE kavro_fin.especie_movimento (
    codigo_especie_movimento integer NOT NULL PRIMARY KEY,
    descricao                text    NOT NULL,
    tipo                     text    NOT NULL CHECK (tipo IN ('C', 'D'))
);

CREATE TABLE kavro_fin.especie_titulo (
    codigo_especie integer NOT NULL PRIMARY KEY,
    descricao      text    NOT NULL
);

CREATE TABLE kavro_fin.historico_bancario (
    codigo_historico_bancario    integer NOT NULL PRIMARY KEY,
    descricao                    text    NOT NULL,
    codigo_empenho               integer,
    transferencia                integer NOT NULL DEFAULT 0 CHECK (transferencia IN (0, 1)),
    transferencia_automatica     integer NOT NULL DEFAULT 0
                                 CHECK (transferencia_automatica IN (0, 1)),
    gera_movimento_contrapartida integer NOT NULL DEFAULT 0
                                 CHECK (gera_movimento_contrapartida IN (0, 1))
);

CREATE TABLE kavro_fin.movimento_bancario (
    sequencial_movimento_bancario bigint    NOT NULL PRIMARY KEY,
    codigo_empresa                integer   NOT NULL,
    sequencial_conta_corrente     bigint    NOT NULL
                                  REFERENCES kavro_fin.conta_corrente (sequencial_conta_corrente),
    data                          timestamp(0) NOT NULL,
    codigo_historico              integer   NOT NULL
                                  REFERENCES kavro_fin.historico_bancario (codigo_historico_bancario),
    codigo_especie_movimento      integer   NOT NULL
                                  REFERENCES kavro_fin.especie_movimento (codigo_especie_movimento),
    codigo_empenho                integer,
    valor                         numeric   NOT NULL,
    numero_documento              text,
    complemento                   text,
    -- The two halves of a transfer point at each other; the first half is written before the
    -- second exists, hence a deferred check.
    id_movimento_contrapartida    bigint
                                  REFERENCES kavro_fin.movimento_bancario (sequencial_movimento_bancario)
                                  DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX movimento_bancario_data ON kavro_fin.movimento_bancario (data);
CREATE INDEX movimento_bancario_conta_data
    ON kavro_fin.movimento_bancario (sequencial_conta_corrente, data);
CREATE INDEX movimento_bancario_contrapartida
    ON kavro_fin.movimento_bancario (id_movimento_contrapartida);

CREATE TABLE kavro_fin.titulo_pagar (
    sequencial_titulo_pagar bigint  NOT NULL PRIMARY KEY,
    codigo_empresa          integer NOT NULL,
    codigo_empresa_local    integer NOT NULL,
    codigo_especie          integer REFERENCES kavro_fin.especie_titulo (codigo_especie),
    numero_documento        text,
    nome_fornecedor         text,
    data_emissao            date,
    data_vencimento         date,
    valor                   numeric NOT NULL CHECK (valor > 0), -- payments are apportioned by it
    codigo_empenho          integer,
    origem                  text    NOT NULL
);

CREATE TABLE kavro_fin.custo_titulo_pagar (
    sequencial_custo_titulo_pagar bigint  NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       bigint  NOT NULL
                                  REFERENCES kavro_fin.titulo_pagar (sequencial_titulo_pagar),
    codigo_empenho                integer,
    valor                         numeric NOT NULL
);
CREATE INDEX custo_titulo_pagar_titulo ON kavro_fin.custo_titulo_pagar (sequencial_titulo_pagar);

CREATE TABLE kavro_fin.pagamento_titulo (
    sequencial_pagamento_titulo   bigint  NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       bigint  NOT NULL
                                  REFERENCES kavro_fin.titulo_pagar (sequencial_titulo_pagar),
    sequencial_movimento_bancario bigint  NOT NULL
                                  REFERENCES kavro_fin.movimento_bancario (sequencial_movimento_bancario),
    data_pagamento                date    NOT NULL,
    valor_pago                    numeric NOT NULL,
    valor_juros                   numeric NOT NULL DEFAULT 0,
    valor_desconto                numeric NOT NULL DEFAULT 0,
    valor_liquido                 numeric NOT NULL
);
CREATE INDEX pagamento_titulo_movimento
    ON kavro_fin.pagamento_titulo (sequencial_movimento_bancario);
CREATE INDEX pagamento_titulo_titulo ON kavro_fin.pagamento_titulo (sequencial_titulo_pagar);

CREATE TABLE kavro_fin.titulo_receber (
    sequencial_titulo_receber bigint  NOT NULL PRIMARY KEY,
    codigo_empresa            integer NOT NULL,
    codigo_empresa_local      integer NOT NULL,
    codigo_especie            integer REFERENCES kavro_fin.especie_titulo (codigo_especie),
    numero_documento          text,
    nome_cliente              text,
    data_emissao              date,
    data_vencimento           date,
    valor                     numeric NOT NULL CHECK (valor > 0),
    codigo_empenho            integer,
    origem                    text    NOT NULL
);

CREATE TABLE kavro_fin.recebimento_titulo (
    sequencial_recebimento_titulo bigint  NOT NULL PRIMARY KEY,
    sequencial_titulo_receber     bigint  NOT NULL
                                  REFERENCES kavro_fin.titulo_receber (sequencial_titulo_receber),
    sequencial_movimento_bancario bigint  NOT NULL
                                  REFERENCES kavro_fin.movimento_bancario (sequencial_movimento_bancario),
    data_recebimento              date    NOT NULL,
    valor_recebido                numeric NOT NULL,
    valor_juros                   numeric NOT NULL DEFAULT 0,
    valor_desconto                numeric NOT NULL DEFAULT 0,
    valor_liquido                 numeric NOT NULL
);
CREATE INDEX recebimento_titulo_movimento
    ON kavro_fin.recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX recebimento_titulo_titulo ON kavro_fin.recebimento_titulo (sequencial_titulo_receber);

CREATE TABLE kavro_fin.cheque_pre (
    sequencial_cheque_pre bigint  NOT NULL PRIMARY KEY,
    codigo_empresa        integer NOT NULL,
    codigo_empresa_local  integer NOT NULL,
    codigo_empenho        integer,
    numero_cheque         text    NOT NULL,
    codigo_banco          integer,
    codigo_agencia        text,
    numero_conta          text,
    nome_emitente         text,
    data_emissao          date,
    data_vencimento       date    NOT NULL,
    valor                 numeric NOT NULL,
    situacao              text    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'C', 'D'))
);

CREATE TABLE kavro_fin.movimento_cheque_pre (
    sequencial_movimento_cheque_pre bigint  NOT NULL PRIMARY KEY,
    sequencial_cheque_pre           bigint  NOT NULL
                                    REFERENCES kavro_fin.cheque_pre (sequencial_cheque_pre),
    sequencial_movimento_bancario   bigint  NOT NULL
                                    REFERENCES kavro_fin.movimento_bancario (sequencial_movimento_bancario),
    data_movimento                  date    NOT NULL,
    tipo_movimento                  text    NOT NULL DEFAULT 'C', -- C compensação, D devolução
    valor_liquido                   numeric NOT NULL
);
CREATE INDEX movimento_cheque_pre_movimento
    ON kavro_fin.movimento_cheque_pre (sequencial_movimento_bancario);
CREATE INDEX movimento_cheque_pre_cheque ON kavro_fin.movimento_cheque_pre (sequencial_cheque_pre);

-- A species whose sign changes would leave every balance it touched wrong.
CREATE FUNCTION kavro_fin.especie_movimento_tipo_fixo() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM kavro_fin.movimento_bancario m
                WHERE m.codigo_especie_movimento = OLD.codigo_especie_movimento) THEN
        RAISE EXCEPTION 'O tipo de uma espécie com movimentos não pode ser alterado';
    END IF;
    RETURN NEW;
END
$$;

CREATE TRIGGER especie_movimento_tipo_fixo BEFORE UPDATE OF tipo ON kavro_fin.especie_movimento
    FOR EACH ROW WHEN (NEW.tipo <> OLD.tipo)
    EXECUTE FUNCTION kavro_fin.especie_movimento_tipo_fixo();

-- The value of a currency index on a day: the last one known on that day, before the first
-- quotation the first one; 1 for an account without index (national currency); null for an
-- index without any quotation.
CREATE FUNCTION kavro_fin.valor_indice(indice bigint, dia timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF indice IS NULL THEN
        RETURN 1;
    END IF;
    IF dia IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN coalesce((SELECT q.valor FROM kavro_fin.cotacao_indice q
                      WHERE q.codigo_indice = indice AND q.data <= dia::date
                      ORDER BY q.data DESC LIMIT 1),
                    (SELECT q.valor FROM kavro_fin.cotacao_indice q
                      WHERE q.codigo_indice = indice AND q.data > dia::date
                      ORDER BY q.data LIMIT 1));
END
$$;

