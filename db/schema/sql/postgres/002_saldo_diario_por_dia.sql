-- Daily balances kept as each account's net movements per day (kavro_fin.saldo_diario), for
-- databases of every earlier build.
--
-- A closing balance at the end of a day is the account's opening balance plus its net
-- movements up to that day; kavro_fin.saldo_anterior() sums them. Each statement that writes
-- bank movements appends one row per account and day it touched, from its transition tables, as
-- the schema's owner: no later day is rewritten, no row is locked, so writers neither wait for
-- each other nor deadlock, whatever their order. kavro_fin.compacta_saldo_diario() (run with
-- the summary's refresh) folds each account day's rows into one.
-- The table is rebuilt from the movements, so the script can run again without harm.

DROP TRIGGER IF EXISTS movimento_bancario_saldo_insere ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_saldo_exclui ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_saldo_altera ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS movimento_bancario_saldo_esvazia ON kavro_fin.movimento_bancario;
DROP TRIGGER IF EXISTS conta_corrente_saldo_inicial ON kavro_fin.conta_corrente;
DROP FUNCTION IF EXISTS kavro_fin.movimento_bancario_saldo();
DROP FUNCTION IF EXISTS kavro_fin.lanca_saldo(bigint, date, integer, numeric);
DROP FUNCTION IF EXISTS kavro_fin.conta_corrente_saldo_inicial();
DROP FUNCTION IF EXISTS kavro_fin.saldo_diario_lanca();
DROP FUNCTION IF EXISTS kavro_fin.saldo_diario_esvazia();
DROP FUNCTION IF EXISTS kavro_fin.compacta_saldo_diario();
DROP FUNCTION IF EXISTS kavro_fin.reconstroi_saldo_diario();
DROP FUNCTION IF EXISTS kavro_fin.saldo_anterior(bigint, timestamp);
DROP TABLE IF EXISTS kavro_fin.saldo_diario;

CREATE TABLE kavro_fin.saldo_diario (
    sequencial_conta_corrente bigint  NOT NULL,
    data                      date    NOT NULL,
    movimento                 numeric NOT NULL -- credits less debits, in cents
);
CREATE INDEX saldo_diario_conta_data
    ON kavro_fin.saldo_diario (sequencial_conta_corrente, data) INCLUDE (movimento);

INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
SELECT m.sequencial_conta_corrente, m.data::date,
       round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.especie_movimento e ON e.codigo_especie_movimento = m.codigo_especie_movimento
 GROUP BY 1, 2;

-- The net movement per account and day of the rows a statement wrote (novos) and took away
-- (velhos).
CREATE FUNCTION kavro_fin.saldo_diario_lanca() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    linhas text := 'SELECT t.sequencial_conta_corrente, t.data::date,
                           CASE e.tipo WHEN ''C'' THEN %2$s t.valor ELSE %3$s t.valor END
                      FROM %1$I t
                      JOIN kavro_fin.especie_movimento e
                        ON e.codigo_especie_movimento = t.codigo_especie_movimento';
    partes text[] := '{}';
BEGIN
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        partes := partes || format(linhas, 'novos', '', '-');
    END IF;
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        partes := partes || format(linhas, 'velhos', '-', '');
    END IF;
    EXECUTE 'INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
             SELECT conta, dia, round(sum(valor), 2) FROM ('
            || array_to_string(partes, ' UNION ALL ')
            || ') x (conta, dia, valor) GROUP BY conta, dia HAVING round(sum(valor), 2) <> 0';
    RETURN NULL;
END
$$;

CREATE FUNCTION kavro_fin.saldo_diario_esvazia() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    DELETE FROM kavro_fin.saldo_diario;
    RETURN NULL;
END
$$;

CREATE TRIGGER movimento_bancario_saldo_insere AFTER INSERT ON kavro_fin.movimento_bancario
    REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.saldo_diario_lanca();
CREATE TRIGGER movimento_bancario_saldo_altera AFTER UPDATE ON kavro_fin.movimento_bancario
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.saldo_diario_lanca();
CREATE TRIGGER movimento_bancario_saldo_exclui AFTER DELETE ON kavro_fin.movimento_bancario
    REFERENCING OLD TABLE AS velhos
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.saldo_diario_lanca();
CREATE TRIGGER movimento_bancario_saldo_esvazia AFTER TRUNCATE ON kavro_fin.movimento_bancario
    FOR EACH STATEMENT EXECUTE FUNCTION kavro_fin.saldo_diario_esvazia();

-- Folds each account day's rows into one, and drops the days that net to nothing. Rows a
-- writer appends meanwhile are not in its snapshot and stay as they are.
CREATE FUNCTION kavro_fin.compacta_saldo_diario() RETURNS bigint
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    WITH repetidos AS (
        SELECT s.sequencial_conta_corrente, s.data
          FROM kavro_fin.saldo_diario s
         GROUP BY 1, 2
        HAVING count(*) > 1 OR sum(s.movimento) = 0
    ), tirados AS (
        DELETE FROM kavro_fin.saldo_diario s
         USING repetidos r
         WHERE s.sequencial_conta_corrente = r.sequencial_conta_corrente AND s.data = r.data
        RETURNING s.sequencial_conta_corrente, s.data, s.movimento
    ), postos AS (
        INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
        SELECT t.sequencial_conta_corrente, t.data, round(sum(t.movimento), 2)
          FROM tirados t
         GROUP BY 1, 2
        HAVING round(sum(t.movimento), 2) <> 0
        RETURNING 1
    )
    SELECT count(*) FROM tirados;
$$;

-- Makes every row again from the movements. Writers of movements wait meanwhile: the rows
-- must be those of one state of the movements.
CREATE FUNCTION kavro_fin.reconstroi_saldo_diario() RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    linhas bigint;
BEGIN
    LOCK TABLE kavro_fin.movimento_bancario IN SHARE MODE;
    DELETE FROM kavro_fin.saldo_diario;
    INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT m.sequencial_conta_corrente, m.data::date,
           round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)
      FROM kavro_fin.movimento_bancario m
      JOIN kavro_fin.especie_movimento e
        ON e.codigo_especie_movimento = m.codigo_especie_movimento
     GROUP BY 1, 2;
    GET DIAGNOSTICS linhas = ROW_COUNT;
    RETURN linhas;
END
$$;

-- An account's balance at the end of a day, in cents; null for an unknown account. Takes a date
-- or a timestamp (of which only the day counts).
--
-- The report calls this function and kavro_fin.valor_indice fifteen times per account and
-- fortnight. They are PL/pgSQL, whose statements are planned once per session (a SQL function
-- that cannot be inlined starts its statement anew on every call: about twice the time), and
-- carry no search path of their own, which would cost a save and restore of the settings on
-- every call: they run with the caller's rights and name every object with its schema.
CREATE FUNCTION kavro_fin.saldo_anterior(conta bigint, dia timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    saldo numeric;
BEGIN
    SELECT round(c.saldo_inicial
                 + coalesce((SELECT sum(s.movimento) FROM kavro_fin.saldo_diario s
                              WHERE s.sequencial_conta_corrente = conta
                                AND s.data <= dia::date), 0), 2)
      INTO saldo
      FROM kavro_fin.conta_corrente c
     WHERE c.sequencial_conta_corrente = conta;
    RETURN saldo;
END
$$;

GRANT SELECT ON kavro_fin.saldo_diario TO kavro_user, kavro_manutencao;
REVOKE ALL ON FUNCTION kavro_fin.saldo_diario_lanca(), kavro_fin.saldo_diario_esvazia(),
    kavro_fin.compacta_saldo_diario(), kavro_fin.reconstroi_saldo_diario() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro_fin.compacta_saldo_diario(), kavro_fin.reconstroi_saldo_diario()
    TO kavro_manutencao;
