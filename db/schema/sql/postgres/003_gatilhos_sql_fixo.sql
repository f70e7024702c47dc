-- The statement triggers of the day summary and of the daily balances with their SQL written
-- out for each table and operation, instead of text put together and run by EXECUTE at every
-- firing, which PostgreSQL parses and plans anew each time (most of a one-row write's cost).
-- PL/pgSQL keeps a function's compiled form, and the plans of its statements, per trigger, so
-- each trigger plans only the branch it takes, once per session. That plan is made for the
-- first statement's number of rows and kept: a movement is therefore looked up by its key for
-- each changed row (LATERAL ... OFFSET 0, which the planner does not turn into a join), so a
-- plan made during a bulk load does not read the whole movement table for every later one-row
-- statement.
--
-- The functions keep their names, rights and owner (CREATE OR REPLACE), so the script can run
-- again without harm.

-- Appends the days of the rows a statement wrote, deleted or changed (its transition tables
-- novos and velhos). A settlement's day is its bank movement's; a title, its cost lines, a
-- cheque or a bank history change the rows of every movement that settles or uses them. No
-- day is looked up first: a mark seen now may be taken by a summing that cannot see this
-- statement's rows yet.
CREATE OR REPLACE FUNCTION kavro_fin.fluxo_caixa_dias_alterados() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_TABLE_NAME = 'movimento_bancario' THEN
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT t.data::date FROM novos t WHERE t.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT t.data::date FROM velhos t WHERE t.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT d FROM (SELECT t.data::date FROM novos t
                                    UNION ALL
                                    SELECT t.data::date FROM velhos t) x (d)
             WHERE d IS NOT NULL;
        END IF;
    ELSIF TG_TABLE_NAME IN ('pagamento_titulo', 'recebimento_titulo', 'movimento_cheque_pre') THEN
        -- The three settlement tables share the column that names the bank movement.
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_movimento_bancario FROM novos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.sequencial_movimento_bancario = t.sequencial_movimento_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_movimento_bancario FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.sequencial_movimento_bancario = t.sequencial_movimento_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT t.sequencial_movimento_bancario FROM novos t
                    UNION
                    SELECT t.sequencial_movimento_bancario FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.sequencial_movimento_bancario = t.sequencial_movimento_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        END IF;
    ELSIF TG_TABLE_NAME IN ('titulo_pagar', 'custo_titulo_pagar') THEN
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_titulo_pagar FROM novos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.pagamento_titulo p
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
                                 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_titulo_pagar FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.pagamento_titulo p
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
                                 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT t.sequencial_titulo_pagar FROM novos t
                    UNION
                    SELECT t.sequencial_titulo_pagar FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.pagamento_titulo p
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
                                 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        END IF;
    ELSIF TG_TABLE_NAME = 'titulo_receber' THEN
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_titulo_receber FROM novos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.recebimento_titulo r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_titulo_receber FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.recebimento_titulo r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT t.sequencial_titulo_receber FROM novos t
                    UNION
                    SELECT t.sequencial_titulo_receber FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.recebimento_titulo r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        END IF;
    ELSIF TG_TABLE_NAME = 'cheque_pre' THEN
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_cheque_pre FROM novos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_cheque_pre r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_cheque_pre = t.sequencial_cheque_pre
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.sequencial_cheque_pre FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_cheque_pre r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_cheque_pre = t.sequencial_cheque_pre
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT t.sequencial_cheque_pre FROM novos t
                    UNION
                    SELECT t.sequencial_cheque_pre FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_cheque_pre r
                                  JOIN kavro_fin.movimento_bancario m
                                    ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
                                 WHERE r.sequencial_cheque_pre = t.sequencial_cheque_pre
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        END IF;
    ELSIF TG_TABLE_NAME = 'historico_bancario' THEN
        IF TG_OP = 'INSERT' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.codigo_historico_bancario FROM novos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.codigo_historico = t.codigo_historico_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSIF TG_OP = 'DELETE' THEN
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT DISTINCT t.codigo_historico_bancario FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.codigo_historico = t.codigo_historico_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        ELSE
            INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
            SELECT DISTINCT m.data::date
              FROM (SELECT t.codigo_historico_bancario FROM novos t
                    UNION
                    SELECT t.codigo_historico_bancario FROM velhos t) t
             CROSS JOIN LATERAL (SELECT m.data FROM kavro_fin.movimento_bancario m
                                 WHERE m.codigo_historico = t.codigo_historico_bancario
                                OFFSET 0) m
             WHERE m.data IS NOT NULL;
        END IF;
    ELSE
        RAISE EXCEPTION 'A tabela %.% não tem as datas do fluxo de caixa conhecidas.',
            TG_TABLE_SCHEMA, TG_TABLE_NAME;
    END IF;
    RETURN NULL;
END
$$;

-- The net movement per account and day of the rows a statement wrote (novos) and took away
-- (velhos).
CREATE OR REPLACE FUNCTION kavro_fin.saldo_diario_lanca() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
        SELECT t.sequencial_conta_corrente, t.data::date,
               round(sum(CASE e.tipo WHEN 'C' THEN t.valor ELSE -t.valor END), 2)
          FROM novos t
          JOIN kavro_fin.especie_movimento e
            ON e.codigo_especie_movimento = t.codigo_especie_movimento
         GROUP BY 1, 2
        HAVING round(sum(CASE e.tipo WHEN 'C' THEN t.valor ELSE -t.valor END), 2) <> 0;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
        SELECT t.sequencial_conta_corrente, t.data::date,
               round(sum(CASE e.tipo WHEN 'C' THEN -t.valor ELSE t.valor END), 2)
          FROM velhos t
          JOIN kavro_fin.especie_movimento e
            ON e.codigo_especie_movimento = t.codigo_especie_movimento
         GROUP BY 1, 2
        HAVING round(sum(CASE e.tipo WHEN 'C' THEN -t.valor ELSE t.valor END), 2) <> 0;
    ELSE
        INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
        SELECT conta, dia, round(sum(valor), 2)
          FROM (SELECT t.sequencial_conta_corrente, t.data::date,
                       CASE e.tipo WHEN 'C' THEN t.valor ELSE -t.valor END
                  FROM novos t
                  JOIN kavro_fin.especie_movimento e
                    ON e.codigo_especie_movimento = t.codigo_especie_movimento
                UNION ALL
                SELECT t.sequencial_conta_corrente, t.data::date,
                       CASE e.tipo WHEN 'C' THEN -t.valor ELSE t.valor END
                  FROM velhos t
                  JOIN kavro_fin.especie_movimento e
                    ON e.codigo_especie_movimento = t.codigo_especie_movimento) x (conta, dia, valor)
         GROUP BY conta, dia
        HAVING round(sum(valor), 2) <> 0;
    END IF;
    RETURN NULL;
END
$$;
