-- Daily balances kept as each account's net movement per day (kavro_fin.saldo_diario), for
-- databases of every earlier build: run on a connection with the finance file attached as
-- kavro_fin.
--
-- A closing balance at the end of a day is the account's opening balance plus its net
-- movements up to that day; kavro_saldo_anterior() sums them. A written movement thus changes
-- one row, its own day's, instead of every later day's balance (what the earlier builds kept).
-- The table is rebuilt from the movements, so the script can run again without harm.

DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_insere;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_altera;
DROP TRIGGER IF EXISTS kavro_fin.conta_corrente_saldo_inicial;
DROP TRIGGER IF EXISTS kavro_fin.especie_movimento_tipo_substituido;
DROP TABLE IF EXISTS kavro_fin.saldo_diario;
DROP TABLE IF EXISTS kavro_fin.saldo_diario_pendente;

CREATE TABLE kavro_fin.saldo_diario (
    sequencial_conta_corrente INTEGER NOT NULL,
    data                      DATE    NOT NULL,
    movimento                 NUMERIC NOT NULL, -- credits less debits of the day, in cents
    PRIMARY KEY (sequencial_conta_corrente, data)
) WITHOUT ROWID;

INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)
SELECT m.sequencial_conta_corrente, date(m.data),
       round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.especie_movimento e
    ON e.codigo_especie_movimento = m.codigo_especie_movimento
 GROUP BY m.sequencial_conta_corrente, date(m.data);

-- The account days whose net movement must be summed again from the movements: those of rows
-- that a REPLACE deletes without the delete triggers (see below).
CREATE TABLE kavro_fin.saldo_diario_pendente (
    sequencial_conta_corrente INTEGER NOT NULL,
    data                      DATE    NOT NULL
);

-- REPLACE deletes the row it replaces without the delete triggers (unless the writer turned
-- recursive triggers on): the replaced row's account day is noted before, and summed again
-- from the movements once the new row is in. Taking the old value off right away would be
-- wrong for an INSERT OR IGNORE, which runs this trigger and then keeps the old row; a note
-- left by it is harmless, since a day summed from the movements is right in any case.
CREATE TRIGGER kavro_fin.movimento_bancario_saldo_substitui BEFORE INSERT ON movimento_bancario
WHEN NEW.sequencial_movimento_bancario IS NOT NULL
 AND EXISTS (SELECT 1 FROM movimento_bancario m
              WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO saldo_diario_pendente (sequencial_conta_corrente, data)
    SELECT m.sequencial_conta_corrente, date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

-- One trigger for both cases: two with opposite WHEN clauses would each see the pending days
-- as the other left them.
CREATE TRIGGER kavro_fin.movimento_bancario_saldo_insere AFTER INSERT ON movimento_bancario
BEGIN
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT p.sequencial_conta_corrente, p.data,
           coalesce((SELECT round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)
                       FROM movimento_bancario m
                       JOIN especie_movimento e
                         ON e.codigo_especie_movimento = m.codigo_especie_movimento
                      WHERE m.sequencial_conta_corrente = p.sequencial_conta_corrente
                        AND m.data >= p.data AND m.data < p.data || 'Z'), 0)
      FROM (SELECT DISTINCT sequencial_conta_corrente, data FROM saldo_diario_pendente) p
     WHERE 1
        ON CONFLICT (sequencial_conta_corrente, data)
        DO UPDATE SET movimento = excluded.movimento;
    -- The new row's day, unless it was just summed with the new row in it.
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT NEW.sequencial_conta_corrente, date(NEW.data),
           CASE e.tipo WHEN 'C' THEN NEW.valor ELSE -NEW.valor END
      FROM especie_movimento e
     WHERE e.codigo_especie_movimento = NEW.codigo_especie_movimento
       AND NOT EXISTS (SELECT 1 FROM saldo_diario_pendente p
                        WHERE p.sequencial_conta_corrente = NEW.sequencial_conta_corrente
                          AND p.data = date(NEW.data))
        ON CONFLICT (sequencial_conta_corrente, data)
        DO UPDATE SET movimento = round(movimento + excluded.movimento, 2);
    DELETE FROM saldo_diario_pendente WHERE 1;
END;

CREATE TRIGGER kavro_fin.movimento_bancario_saldo_exclui AFTER DELETE ON movimento_bancario
BEGIN
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT OLD.sequencial_conta_corrente, date(OLD.data),
           CASE e.tipo WHEN 'C' THEN -OLD.valor ELSE OLD.valor END
      FROM especie_movimento e
     WHERE e.codigo_especie_movimento = OLD.codigo_especie_movimento
        ON CONFLICT (sequencial_conta_corrente, data)
        DO UPDATE SET movimento = round(movimento + excluded.movimento, 2);
END;

CREATE TRIGGER kavro_fin.movimento_bancario_saldo_altera
AFTER UPDATE OF sequencial_conta_corrente, data, codigo_especie_movimento, valor
ON movimento_bancario
BEGIN
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT OLD.sequencial_conta_corrente, date(OLD.data),
           CASE e.tipo WHEN 'C' THEN -OLD.valor ELSE OLD.valor END
      FROM especie_movimento e
     WHERE e.codigo_especie_movimento = OLD.codigo_especie_movimento
        ON CONFLICT (sequencial_conta_corrente, data)
        DO UPDATE SET movimento = round(movimento + excluded.movimento, 2);
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT NEW.sequencial_conta_corrente, date(NEW.data),
           CASE e.tipo WHEN 'C' THEN NEW.valor ELSE -NEW.valor END
      FROM especie_movimento e
     WHERE e.codigo_especie_movimento = NEW.codigo_especie_movimento
        ON CONFLICT (sequencial_conta_corrente, data)
        DO UPDATE SET movimento = round(movimento + excluded.movimento, 2);
END;

-- The species' own guard (especie_movimento_tipo_fixo) sees updates only; a REPLACE that flips
-- the sign of a species in use is refused the same way.
CREATE TRIGGER kavro_fin.especie_movimento_tipo_substituido BEFORE INSERT ON especie_movimento
WHEN EXISTS (SELECT 1 FROM especie_movimento e
              WHERE e.codigo_especie_movimento = NEW.codigo_especie_movimento
                AND e.tipo <> NEW.tipo)
 AND EXISTS (SELECT 1 FROM movimento_bancario m
              WHERE m.codigo_especie_movimento = NEW.codigo_especie_movimento)
BEGIN
    SELECT RAISE(ABORT, 'O tipo de uma espécie com movimentos não pode ser alterado');
END;
