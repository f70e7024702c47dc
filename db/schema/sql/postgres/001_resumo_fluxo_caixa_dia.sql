-- The cash flow's movements summed by day (kavro_fin.fluxo_caixa_dia), for databases of every
-- earlier build.
--
-- The movement classification is written in three more places, kept equal by tests:
--   db/schema/sql/sqlite/001_resumo_fluxo_caixa_dia.sql  the same view on SQLite (the test
--       ClassificationViewTest holds the two bodies to one text, casts aside)
--   src/reports/CashFlowStatements.cpp, src/reports/CashFlowDrillDownStatements.cpp  the
--       report's and the drill-down's own reading of the raw movements (the data-set tests
--       compare them with the summary's figures)
--
-- Who does what: the statement triggers of the movement tables append the days a statement
-- touched to fluxo_caixa_pendente, as the schema's owner (SECURITY DEFINER), so any role that
-- may write those tables can, and with no unique key and no row lock held to commit, so two
-- writers never wait for each other there. kavro_fin.atualiza_fluxo_caixa_dia(), for the
-- maintenance role (kavro-fluxo-resumo --refresh-summary), sums the marked days it sees again
-- and deletes exactly those marks. A reader takes the summary's rows for the days without a
-- mark and the raw movements of the marked ones: report logins only read.
--
-- Every object is made anew, so the script can run on a database that has the summary of an
-- earlier build (which it replaces) as well as on one that lacks it; the summary is then summed
-- for every day that has movements.

DROP TRIGGER IF EXISTS movimento_bancario_fluxo_insere ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_fluxo_altera ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_fluxo_exclui ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_fluxo_esvazia ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS pagamento_titulo_fluxo_insere ON kavro_fin.pagamento_titulo;
DROP TRIGGER IF EXISTS pagamento_titulo_fluxo_altera ON kavro_fin.pagamento_titulo;
DROP TRIGGER IF EXISTS pagamento_titulo_fluxo_exclui ON kavro_fin.pagamento_titulo;
DROP TRIGGER IF EXISTS pagamento_titulo_fluxo_esvazia ON kavro_fin.pagamento_titulo;
DROP TRIGGER IF EXISTS recebimento_titulo_fluxo_insere ON kavro_fin.recebimento_titulo;
DROP TRIGGER IF EXISTS recebimento_titulo_fluxo_altera ON kavro_fin.recebimento_titulo;
DROP TRIGGER IF EXISTS recebimento_titulo_fluxo_exclui ON kavro_fin.recebimento_titulo;
DROP TRIGGER IF EXISTS recebimento_titulo_fluxo_esvazia ON kavro_fin.recebimento_titulo;
DROP TRIGGER IF EXISTS movimento_cheque_pre_fluxo_insere ON kavro_fin.movimento_cheque_pre;
DROP TRIGGER IF EXISTS movimento_cheque_pre_fluxo_altera ON kavro_fin.movimento_cheque_pre;
DROP TRIGGER IF EXISTS movimento_cheque_pre_fluxo_exclui ON kavro_fin.movimento_cheque_pre;
DROP TRIGGER IF EXISTS movimento_cheque_pre_fluxo_esvazia ON kavro_fin.movimento_cheque_pre;
DROP TRIGGER IF EXISTS custo_titulo_pagar_fluxo_insere ON kavro_fin.custo_titulo_pagar;
DROP TRIGGER IF EXISTS custo_titulo_pagar_fluxo_altera ON kavro_fin.custo_titulo_pagar;
DROP TRIGGER IF EXISTS custo_titulo_pagar_fluxo_exclui ON kavro_fin.custo_titulo_pagar;
DROP TRIGGER IF EXISTS custo_titulo_pagar_fluxo_esvazia ON kavro_fin.custo_titulo_pagar;
DROP TRIGGER IF EXISTS titulo_pagar_fluxo_insere ON kavro_fin.titulo_pagar;
DROP TRIGGER IF EXISTS titulo_pagar_fluxo_altera ON kavro_fin.titulo_pagar;
DROP TRIGGER IF EXISTS titulo_pagar_fluxo_exclui ON kavro_fin.titulo_pagar;
DROP TRIGGER IF EXISTS titulo_pagar_fluxo_esvazia ON kavro_fin.titulo_pagar;
DROP TRIGGER IF EXISTS titulo_receber_fluxo_insere ON kavro_fin.titulo_receber;
DROP TRIGGER IF EXISTS titulo_receber_fluxo_altera ON kavro_fin.titulo_receber;
DROP TRIGGER IF EXISTS titulo_receber_fluxo_exclui ON kavro_fin.titulo_receber;
DROP TRIGGER IF EXISTS titulo_receber_fluxo_esvazia ON kavro_fin.titulo_receber;
DROP TRIGGER IF EXISTS cheque_pre_fluxo_insere ON kavro_fin.cheque_pre;
DROP TRIGGER IF EXISTS cheque_pre_fluxo_altera ON kavro_fin.cheque_pre;
DROP TRIGGER IF EXISTS cheque_pre_fluxo_exclui ON kavro_fin.cheque_pre;
DROP TRIGGER IF EXISTS cheque_pre_fluxo_esvazia ON kavro_fin.cheque_pre;
DROP TRIGGER IF EXISTS historico_bancario_fluxo_insere ON kavro_fin.historico_bancario;
DROP TRIGGER IF EXISTS historico_bancario_fluxo_altera ON kavro_fin.historico_bancario;
DROP TRIGGER IF EXISTS historico_bancario_fluxo_exclui ON kavro_fin.historico_bancario;
DROP TRIGGER IF EXISTS historico_bancario_fluxo_esvazia ON kavro_fin.historico_bancario;
DROP FUNCTION IF EXISTS kavro_fin.atualiza_fluxo_caixa_dia();
DROP FUNCTION IF EXISTS kavro_fin.reconstroi_fluxo_caixa_dia();
DROP FUNCTION IF EXISTS kavro_fin.fluxo_caixa_marca(date[]);
DROP FUNCTION IF EXISTS kavro_fin.fluxo_caixa_dias_alterados();
DROP FUNCTION IF EXISTS kavro_fin.fluxo_caixa_tabela_esvaziada();
DROP VIEW IF EXISTS kavro_fin.fluxo_caixa_linha;
DROP VIEW IF EXISTS kavro_fin.fluxo_caixa_movimento;
DROP TABLE IF EXISTS kavro_fin.fluxo_caixa_dia;
DROP TABLE IF EXISTS kavro_fin.fluxo_caixa_pendente;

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

-- Marks are only ever appended; the summing deletes the ones it took.
CREATE TABLE kavro_fin.fluxo_caixa_pendente (
    id  bigint NOT NULL GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    dia date   NOT NULL
);
CREATE INDEX fluxo_caixa_pendente_dia ON kavro_fin.fluxo_caixa_pendente (dia);

-- Every movement row of the cash flow, classified as the report classifies it: bank statement
-- rows and transfers (no settlement refers to the movement), payments apportioned to the title's
-- cost lines, receipts and cheque settlements. `extrato` marks the bank statement rows, which no
-- local company filters; `empenho_caixa` is the item whose cash-flow flag puts the row in the
-- closing line. Only rows of positive value count. Unsummed: the summing groups exactly these.
CREATE VIEW kavro_fin.fluxo_caixa_movimento AS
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

-- Sums the marked days again and returns how many it summed. The marks taken are those it sees
-- committed when it starts; a writer that commits later leaves its own marks for the next run,
-- and its rows are read by it. One summing at a time: the lock is on the summary itself, which
-- only its owner may lock this way; readers (ACCESS SHARE) never wait for it, nor it for them.
-- A mark outside the days a movement's timestamp can have (which no trigger writes) is deleted
-- and reported, never summed: its next day would not even be a date.
CREATE FUNCTION kavro_fin.atualiza_fluxo_caixa_dia() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    tomadas bigint[];
    dias date[];
    fora date[];
    primeiro date;
    ultimo date;
BEGIN
    LOCK TABLE kavro_fin.fluxo_caixa_dia IN SHARE ROW EXCLUSIVE MODE;
    SELECT array_agg(p.id),
           array_agg(DISTINCT p.dia)
               FILTER (WHERE p.dia BETWEEN '4713-11-24 BC' AND '294276-12-30'),
           array_agg(DISTINCT p.dia)
               FILTER (WHERE p.dia NOT BETWEEN '4713-11-24 BC' AND '294276-12-30')
      INTO tomadas, dias, fora
      FROM kavro_fin.fluxo_caixa_pendente p;
    IF tomadas IS NULL THEN
        RETURN 0;
    END IF;
    IF fora IS NOT NULL THEN
        RAISE WARNING 'Dias marcados fora das datas possíveis de um movimento foram '
                      'descartados: %', fora;
    END IF;
    IF dias IS NOT NULL THEN
        SELECT min(d), max(d) INTO primeiro, ultimo FROM unnest(dias) d;
        DELETE FROM kavro_fin.fluxo_caixa_dia f
         WHERE f.data >= primeiro AND f.data < ultimo + 1 AND f.data::date = ANY (dias);
        INSERT INTO kavro_fin.fluxo_caixa_dia (data, extrato, codigo_empresa,
                                               codigo_empresa_local, codigo_especie_movimento,
                                               origem, codigo_empenho, empenho_caixa, valor)
        SELECT l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
               l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa,
               sum(l.valor)
          FROM kavro_fin.fluxo_caixa_movimento l
         WHERE l.data >= primeiro AND l.data < ultimo + 1 AND l.data::date = ANY (dias)
         GROUP BY l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
                  l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa;
    END IF;
    DELETE FROM kavro_fin.fluxo_caixa_pendente p WHERE p.id = ANY (tomadas);
    RETURN coalesce(cardinality(dias), 0);
END
$$;

-- Sums every day again: those with movements and those the summary holds.
CREATE FUNCTION kavro_fin.reconstroi_fluxo_caixa_dia() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
    SELECT m.data::date FROM kavro_fin.movimento_bancario m
    UNION
    SELECT f.data::date FROM kavro_fin.fluxo_caixa_dia f;
    RETURN kavro_fin.atualiza_fluxo_caixa_dia();
END
$$;

-- Appends the days of the rows a statement wrote, deleted or changed (its transition tables
-- novos and velhos). A settlement's day is its bank movement's; a title, its cost lines, a
-- cheque or a bank history change the rows of every movement that settles or uses them. No
-- day is looked up first: a mark seen now may be taken by a summing that cannot see this
-- statement's rows yet.
CREATE FUNCTION kavro_fin.fluxo_caixa_dias_alterados() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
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
    partes text[] := '{}';
    transicao text;
BEGIN
    FOREACH transicao IN ARRAY CASE TG_OP WHEN 'INSERT' THEN ARRAY['novos']
                                          WHEN 'DELETE' THEN ARRAY['velhos']
                                          ELSE ARRAY['novos', 'velhos'] END LOOP
        partes := partes || format(dias_da_tabela, transicao);
    END LOOP;
    EXECUTE 'INSERT INTO kavro_fin.fluxo_caixa_pendente (dia) SELECT DISTINCT d FROM ('
            || array_to_string(partes, ' UNION ALL ') || ') x (d) WHERE d IS NOT NULL';
    RETURN NULL;
END
$$;

-- TRUNCATE leaves no rows to look at: every day the summary or the movements hold is marked.
CREATE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
    SELECT f.data::date FROM kavro_fin.fluxo_caixa_dia f
    UNION
    SELECT m.data::date FROM kavro_fin.movimento_bancario m;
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
CREATE TRIGGER movimento_bancario_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.movimento_bancario
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER pagamento_titulo_fluxo_insere AFTER INSERT ON kavro_fin.pagamento_titulo
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_altera AFTER UPDATE ON kavro_fin.pagamento_titulo
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_exclui AFTER DELETE ON kavro_fin.pagamento_titulo
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER pagamento_titulo_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.pagamento_titulo
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER recebimento_titulo_fluxo_insere AFTER INSERT ON kavro_fin.recebimento_titulo
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_altera AFTER UPDATE ON kavro_fin.recebimento_titulo
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_exclui AFTER DELETE ON kavro_fin.recebimento_titulo
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER recebimento_titulo_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.recebimento_titulo
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER movimento_cheque_pre_fluxo_insere AFTER INSERT ON kavro_fin.movimento_cheque_pre
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_altera AFTER UPDATE ON kavro_fin.movimento_cheque_pre
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_exclui AFTER DELETE ON kavro_fin.movimento_cheque_pre
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER movimento_cheque_pre_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.movimento_cheque_pre
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER custo_titulo_pagar_fluxo_insere AFTER INSERT ON kavro_fin.custo_titulo_pagar
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_altera AFTER UPDATE ON kavro_fin.custo_titulo_pagar
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_exclui AFTER DELETE ON kavro_fin.custo_titulo_pagar
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER custo_titulo_pagar_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.custo_titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER titulo_pagar_fluxo_insere AFTER INSERT ON kavro_fin.titulo_pagar
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_pagar_fluxo_altera AFTER UPDATE ON kavro_fin.titulo_pagar
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_pagar_fluxo_exclui AFTER DELETE ON kavro_fin.titulo_pagar
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_pagar_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.titulo_pagar
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER titulo_receber_fluxo_insere AFTER INSERT ON kavro_fin.titulo_receber
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_receber_fluxo_altera AFTER UPDATE ON kavro_fin.titulo_receber
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_receber_fluxo_exclui AFTER DELETE ON kavro_fin.titulo_receber
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER titulo_receber_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.titulo_receber
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER cheque_pre_fluxo_insere AFTER INSERT ON kavro_fin.cheque_pre
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER cheque_pre_fluxo_altera AFTER UPDATE ON kavro_fin.cheque_pre
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER cheque_pre_fluxo_exclui AFTER DELETE ON kavro_fin.cheque_pre
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER cheque_pre_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.cheque_pre
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();
CREATE TRIGGER historico_bancario_fluxo_insere AFTER INSERT ON kavro_fin.historico_bancario
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER historico_bancario_fluxo_altera AFTER UPDATE ON kavro_fin.historico_bancario
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER historico_bancario_fluxo_exclui AFTER DELETE ON kavro_fin.historico_bancario
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_dias_alterados();
CREATE TRIGGER historico_bancario_fluxo_esvazia AFTER TRUNCATE ON kavro_fin.historico_bancario
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.fluxo_caixa_tabela_esvaziada();

-- Report logins read the summary and the marks; only the owner and the maintenance role sum.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_manutencao') THEN
        CREATE ROLE kavro_manutencao NOLOGIN;
    END IF;
EXCEPTION
    WHEN duplicate_object OR unique_violation THEN
        NULL; -- an install into another database of the cluster made it meanwhile
END
$$;
GRANT USAGE ON SCHEMA kavro_fin TO kavro_manutencao;
GRANT SELECT ON kavro_fin.fluxo_caixa_dia, kavro_fin.fluxo_caixa_pendente,
    kavro_fin.fluxo_caixa_movimento TO kavro_user, kavro_manutencao;
REVOKE ALL ON FUNCTION kavro_fin.atualiza_fluxo_caixa_dia(),
    kavro_fin.reconstroi_fluxo_caixa_dia(), kavro_fin.fluxo_caixa_dias_alterados(),
    kavro_fin.fluxo_caixa_tabela_esvaziada() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro_fin.atualiza_fluxo_caixa_dia(),
    kavro_fin.reconstroi_fluxo_caixa_dia() TO kavro_manutencao;

-- Every day that has movements is summed now.
INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
SELECT DISTINCT m.data::date FROM kavro_fin.movimento_bancario m;
SELECT kavro_fin.atualiza_fluxo_caixa_dia();
