-- Finance schema (kavro_fin): banks, accounts, bank movements, titles and their settlements,
-- the daily balances and the two balance functions of the cash-flow report.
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

-- Closing balance of an account at the end of each day on which it moved. The report asks for
-- 15 balances per account and fortnight; with this table each answer is one index seek.
CREATE TABLE kavro_fin.saldo_diario (
    sequencial_conta_corrente bigint  NOT NULL,
    data                      date    NOT NULL,
    saldo                     numeric NOT NULL,
    PRIMARY KEY (sequencial_conta_corrente, data)
);

-- Adds a movement's signed value to the balances of its account from its day on.
CREATE FUNCTION kavro_fin.lanca_saldo(conta bigint, dia date, especie integer, valor numeric)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    sinal numeric;
BEGIN
    -- One writer per account at a time: the day's opening and the later days move together.
    PERFORM 1 FROM kavro_fin.conta_corrente c WHERE c.sequencial_conta_corrente = conta FOR UPDATE;

    SELECT CASE e.tipo WHEN 'C' THEN 1 ELSE -1 END INTO sinal
      FROM kavro_fin.especie_movimento e WHERE e.codigo_especie_movimento = especie;

    INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, saldo)
    SELECT conta, dia,
           coalesce((SELECT s.saldo FROM kavro_fin.saldo_diario s
                      WHERE s.sequencial_conta_corrente = conta AND s.data < dia
                      ORDER BY s.data DESC LIMIT 1),
                    (SELECT c.saldo_inicial FROM kavro_fin.conta_corrente c
                      WHERE c.sequencial_conta_corrente = conta), 0)
    ON CONFLICT (sequencial_conta_corrente, data) DO NOTHING;

    -- Kept in cents, as the embedded database keeps it.
    UPDATE kavro_fin.saldo_diario s SET saldo = round(s.saldo + sinal * valor, 2)
     WHERE s.sequencial_conta_corrente = conta AND s.data >= dia;
END
$$;

CREATE FUNCTION kavro_fin.movimento_bancario_saldo() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        PERFORM kavro_fin.lanca_saldo(OLD.sequencial_conta_corrente, OLD.data::date,
                                      OLD.codigo_especie_movimento, -OLD.valor);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        PERFORM kavro_fin.lanca_saldo(NEW.sequencial_conta_corrente, NEW.data::date,
                                      NEW.codigo_especie_movimento, NEW.valor);
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER movimento_bancario_saldo_insere AFTER INSERT ON kavro_fin.movimento_bancario
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.movimento_bancario_saldo();
CREATE TRIGGER movimento_bancario_saldo_exclui AFTER DELETE ON kavro_fin.movimento_bancario
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.movimento_bancario_saldo();
CREATE TRIGGER movimento_bancario_saldo_altera
    AFTER UPDATE OF sequencial_conta_corrente, data, codigo_especie_movimento, valor
    ON kavro_fin.movimento_bancario
    FOR EACH ROW EXECUTE FUNCTION kavro_fin.movimento_bancario_saldo();

CREATE FUNCTION kavro_fin.conta_corrente_saldo_inicial() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    UPDATE kavro_fin.saldo_diario s
       SET saldo = round(s.saldo + (NEW.saldo_inicial - OLD.saldo_inicial), 2)
     WHERE s.sequencial_conta_corrente = NEW.sequencial_conta_corrente;
    RETURN NULL;
END
$$;

CREATE TRIGGER conta_corrente_saldo_inicial AFTER UPDATE OF saldo_inicial
    ON kavro_fin.conta_corrente
    FOR EACH ROW WHEN (NEW.saldo_inicial IS DISTINCT FROM OLD.saldo_inicial)
    EXECUTE FUNCTION kavro_fin.conta_corrente_saldo_inicial();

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

-- An account's balance at the end of a day, in cents; null for an unknown account. Takes a date
-- or a timestamp (of which only the day counts).
--
-- The report calls these two functions fifteen times per account and fortnight. They are
-- PL/pgSQL, whose statements are planned once per session (a SQL function that cannot be inlined
-- starts its statement anew on every call: about twice the time), and carry no search path of
-- their own, which would cost a save and restore of the settings on every call: they run with
-- the caller's rights and name every object with its schema.
CREATE FUNCTION kavro_fin.saldo_anterior(conta bigint, dia timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    saldo numeric;
BEGIN
    SELECT round(coalesce((SELECT s.saldo FROM kavro_fin.saldo_diario s
                            WHERE s.sequencial_conta_corrente = conta AND s.data <= dia::date
                            ORDER BY s.data DESC LIMIT 1),
                          c.saldo_inicial), 2)
      INTO saldo
      FROM kavro_fin.conta_corrente c
     WHERE c.sequencial_conta_corrente = conta;
    RETURN saldo;
END
$$;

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

-- ---- The cash flow's movements by day ------------------------------------------------------
-- The report reads a year of movements at a time. Their rows, with what the report filters and
-- groups them by, are kept summed by day here, so that it reads far fewer rows and none of the
-- joins that classify them. The summary is kept lazily: changes to any row a day's figures come
-- from only mark the day (fluxo_caixa_pendente), and kavro_fin.atualiza_fluxo_caixa_dia(), which
-- the report calls before it reads, sums the marked days again from the movement tables. A day's
-- rows are thus always those the movement tables give, however they were changed.

-- Every movement row of the cash flow, classified as the report classifies it: bank statement
-- rows and transfers (no settlement refers to the movement), payments apportioned to the title's
-- cost lines, receipts and cheque settlements. `extrato` marks the bank statement rows, which no
-- local company filters; `empenho_caixa` is the item whose cash-flow flag puts the row in the
-- closing line. Only rows of positive value count.
CREATE VIEW kavro_fin.fluxo_caixa_linha AS
SELECT data, extrato, codigo_empresa, codigo_empresa_local, codigo_especie_movimento, origem,
       codigo_empenho, empenho_caixa, valor
  FROM (
SELECT m.data, 1 extrato, m.codigo_empresa, NULL::integer codigo_empresa_local,
       m.codigo_especie_movimento, 'Extrato Bancário'::text origem, m.codigo_empenho,
       h.codigo_empenho empenho_caixa, m.valor
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.historico_bancario h ON h.codigo_historico_bancario = m.codigo_historico
 WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.recebimento_titulo r
                    WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p
                    WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.movimento_cheque_pre r
                    WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
   AND ((h.transferencia = 0 AND h.transferencia_automatica = 0
         AND h.gera_movimento_contrapartida = 0 AND m.id_movimento_contrapartida IS NULL)
        OR h.transferencia = 1 OR h.transferencia_automatica = 1
        OR h.gera_movimento_contrapartida = 1 OR m.id_movimento_contrapartida IS NOT NULL)
UNION ALL
SELECT m.data, 0, t.codigo_empresa, t.codigo_empresa_local, m.codigo_especie_movimento,
       CASE t.origem WHEN 'B' THEN 'Manual' WHEN 'P' THEN 'Pagamentos'
                     WHEN 'R' THEN 'Recebimentos' WHEN 'O' THEN 'Contrapartida'
                     WHEN 'C' THEN 'Extrato Bancário' ELSE 'Pagamentos' END,
       c.codigo_empenho, t.codigo_empenho,
       round(p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1
                                    ELSE ((c.valor * 100.0) / t.valor) / 100 END, 2)
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.pagamento_titulo p
    ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.custo_titulo_pagar c
    ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar
UNION ALL
SELECT m.data, 0, t.codigo_empresa, t.codigo_empresa_local, m.codigo_especie_movimento,
       CASE t.origem WHEN 'B' THEN 'Manual' WHEN 'P' THEN 'Pagamentos'
                     WHEN 'R' THEN 'Recebimentos' WHEN 'O' THEN 'Contrapartida'
                     WHEN 'C' THEN 'Extrato Bancário' ELSE 'Recebimentos' END,
       t.codigo_empenho, t.codigo_empenho, r.valor_liquido
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.recebimento_titulo r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
UNION ALL
SELECT m.data, 0, c.codigo_empresa, c.codigo_empresa_local, m.codigo_especie_movimento,
       'Recebimentos', c.codigo_empenho, c.codigo_empenho, r.valor_liquido
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.movimento_cheque_pre r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre
) linha
 WHERE valor > 0;

CREATE TABLE kavro_fin.fluxo_caixa_dia (
    data                     timestamp(0) NOT NULL, -- the movements' own, with the time if any
    extrato                  integer      NOT NULL,
    codigo_empresa           integer      NOT NULL,
    codigo_empresa_local     integer,
    codigo_especie_movimento integer      NOT NULL,
    origem                   text         NOT NULL,
    codigo_empenho           integer,
    empenho_caixa            integer,
    valor                    numeric      NOT NULL
);
CREATE INDEX fluxo_caixa_dia_data ON kavro_fin.fluxo_caixa_dia (data);

CREATE TABLE kavro_fin.fluxo_caixa_pendente (
    dia date NOT NULL PRIMARY KEY
);

-- Sums the marked days again. The marks taken are those committed when it starts; a writer
-- still holding a mark's row (see fluxo_caixa_marca) is waited for, so its rows are read.
CREATE FUNCTION kavro_fin.atualiza_fluxo_caixa_dia() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    dias date[];
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_fin.fluxo_caixa_pendente) THEN
        RETURN;
    END IF;
    -- One at a time: two would sum the same days into the table twice.
    PERFORM pg_advisory_xact_lock(hashtext('kavro_fin.fluxo_caixa_dia'));
    WITH tomados AS (DELETE FROM kavro_fin.fluxo_caixa_pendente RETURNING dia)
    SELECT array_agg(dia) INTO dias FROM tomados;
    IF dias IS NULL THEN
        RETURN;
    END IF;
    DELETE FROM kavro_fin.fluxo_caixa_dia f
     WHERE f.data >= (SELECT min(d) FROM unnest(dias) d)
       AND f.data < (SELECT max(d) FROM unnest(dias) d) + 1
       AND f.data::date = ANY (dias);
    INSERT INTO kavro_fin.fluxo_caixa_dia (data, extrato, codigo_empresa, codigo_empresa_local,
                                           codigo_especie_movimento, origem, codigo_empenho,
                                           empenho_caixa, valor)
    SELECT l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
           l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa, sum(l.valor)
      FROM kavro_fin.fluxo_caixa_linha l
     WHERE l.data >= (SELECT min(d) FROM unnest(dias) d)
       AND l.data < (SELECT max(d) FROM unnest(dias) d) + 1
       AND l.data::date = ANY (dias)
     GROUP BY l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
              l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa;
END
$$;

-- Marks days. Taking a mark's row (DO UPDATE) until the writer commits makes a summing that
-- starts meanwhile wait for the writer instead of taking the mark without its rows. It runs as
-- the owner, so writers of the movement tables (members of kavro_user) need no rights on the
-- marks themselves.
CREATE FUNCTION kavro_fin.fluxo_caixa_marca(dias date[]) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
    SELECT DISTINCT d FROM unnest(dias) d WHERE d IS NOT NULL ORDER BY d
    ON CONFLICT (dia) DO UPDATE SET dia = EXCLUDED.dia;
$$;

-- Marks the days of the rows a statement wrote, deleted or changed (its transition tables novos
-- and velhos). A settlement's day is its bank movement's; a title, its cost lines, a cheque or a
-- bank history change the rows of every movement that settles or uses them.
CREATE FUNCTION kavro_fin.fluxo_caixa_dias_alterados() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    dias_da_tabela text := CASE TG_TABLE_NAME
        WHEN 'movimento_bancario' THEN
            'SELECT t.data::date FROM %I t'
        WHEN 'pagamento_titulo' THEN
            'SELECT m.data::date FROM %I t JOIN kavro_fin.movimento_bancario m
                ON m.sequencial_movimento_bancario = t.sequencial_movimento_bancario'
        WHEN 'recebimento_titulo' THEN
            'SELECT m.data::date FROM %I t JOIN kavro_fin.movimento_bancario m
                ON m.sequencial_movimento_bancario = t.sequencial_movimento_bancario'
        WHEN 'movimento_cheque_pre' THEN
            'SELECT m.data::date FROM %I t JOIN kavro_fin.movimento_bancario m
                ON m.sequencial_movimento_bancario = t.sequencial_movimento_bancario'
        WHEN 'titulo_pagar' THEN
            'SELECT m.data::date FROM %I t
               JOIN kavro_fin.pagamento_titulo p
                 ON p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
               JOIN kavro_fin.movimento_bancario m
                 ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario'
        WHEN 'custo_titulo_pagar' THEN
            'SELECT m.data::date FROM %I t
               JOIN kavro_fin.pagamento_titulo p
                 ON p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
               JOIN kavro_fin.movimento_bancario m
                 ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario'
        WHEN 'titulo_receber' THEN
            'SELECT m.data::date FROM %I t
               JOIN kavro_fin.recebimento_titulo r
                 ON r.sequencial_titulo_receber = t.sequencial_titulo_receber
               JOIN kavro_fin.movimento_bancario m
                 ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario'
        WHEN 'cheque_pre' THEN
            'SELECT m.data::date FROM %I t
               JOIN kavro_fin.movimento_cheque_pre r
                 ON r.sequencial_cheque_pre = t.sequencial_cheque_pre
               JOIN kavro_fin.movimento_bancario m
                 ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario'
        WHEN 'historico_bancario' THEN
            'SELECT m.data::date FROM %I t
               JOIN kavro_fin.movimento_bancario m
                 ON m.codigo_historico = t.codigo_historico_bancario'
    END;
    transicao text;
    parte date[];
    dias date[] := '{}';
BEGIN
    FOREACH transicao IN ARRAY CASE TG_OP WHEN 'INSERT' THEN ARRAY['novos']
                                          WHEN 'DELETE' THEN ARRAY['velhos']
                                          ELSE ARRAY['novos', 'velhos'] END LOOP
        EXECUTE 'SELECT array_agg(DISTINCT d) FROM (' || format(dias_da_tabela, transicao)
                || ') x (d)' INTO parte;
        dias := dias || coalesce(parte, '{}');
    END LOOP;
    PERFORM kavro_fin.fluxo_caixa_marca(dias);
    RETURN NULL;
END
$$;
-- TRUNCATE leaves no rows to look at: every day the summary or the movements hold is marked.
CREATE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM kavro_fin.fluxo_caixa_marca(ARRAY(SELECT f.data::date FROM kavro_fin.fluxo_caixa_dia f
                                              UNION
                                              SELECT m.data::date
                                                FROM kavro_fin.movimento_bancario m));
    RETURN NULL;
END
$$;

CREATE TRIGGER movimento_bancario_fluxo_insere AFTER INSERT ON kavro_fin.movimento_bancario
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_bancario_fluxo_altera AFTER UPDATE ON kavro_fin.movimento_bancario
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_bancario_fluxo_exclui AFTER DELETE ON kavro_fin.movimento_bancario
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_insere AFTER INSERT ON kavro_fin.pagamento_titulo
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_altera AFTER UPDATE ON kavro_fin.pagamento_titulo
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_exclui AFTER DELETE ON kavro_fin.pagamento_titulo
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_insere AFTER INSERT ON kavro_fin.recebimento_titulo
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_altera AFTER UPDATE ON kavro_fin.recebimento_titulo
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_exclui AFTER DELETE ON kavro_fin.recebimento_titulo
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_insere AFTER INSERT ON kavro_fin.movimento_cheque_pre
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_altera AFTER UPDATE ON kavro_fin.movimento_cheque_pre
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_exclui AFTER DELETE ON kavro_fin.movimento_cheque_pre
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_insere AFTER INSERT ON kavro_fin.custo_titulo_pagar
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_altera AFTER UPDATE ON kavro_fin.custo_titulo_pagar
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_exclui AFTER DELETE ON kavro_fin.custo_titulo_pagar
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_pagar_fluxo_altera AFTER UPDATE ON kavro_fin.titulo_pagar
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_receber_fluxo_altera AFTER UPDATE ON kavro_fin.titulo_receber
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER cheque_pre_fluxo_altera AFTER UPDATE ON kavro_fin.cheque_pre
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER historico_bancario_fluxo_altera AFTER UPDATE ON kavro_fin.historico_bancario
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_bancario_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.movimento_bancario
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER pagamento_titulo_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.pagamento_titulo
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER recebimento_titulo_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.recebimento_titulo
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER movimento_cheque_pre_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.movimento_cheque_pre
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER custo_titulo_pagar_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.custo_titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER titulo_pagar_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER titulo_receber_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.titulo_receber
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER cheque_pre_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.cheque_pre
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER historico_bancario_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.historico_bancario
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
