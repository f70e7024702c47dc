-- The cash flow's movements summed by day (kavro_fin.fluxo_caixa_dia), for databases of every
-- earlier build: run on a connection with the finance file attached as kavro_fin.
--
-- The movement classification is written in three more places, kept equal by tests:
--   db/schema/sql/postgres/001_resumo_fluxo_caixa_dia.sql  the same view on PostgreSQL (the
--       test ClassificationViewTest holds the two bodies to one text, casts aside)
--   src/reports/CashFlowStatements.cpp, src/reports/CashFlowDrillDownStatements.cpp  the
--       report's and the drill-down's own reading of the raw movements (the data-set tests
--       compare them with the summary's figures)
--
-- How it is kept: any change to a row a day's figures come from appends a mark of the day
-- (fluxo_caixa_pendente, duplicates allowed); summing the marked days again from the movement
-- tables (INSERT INTO fluxo_caixa_atualiza, run by kavro-fluxo-resumo --refresh-summary) takes
-- the marks it saw. A reader takes the summary's rows for the days without a mark and the raw
-- movements of the marked ones, so a stale day never shows.
--
-- Every object is made anew, so the script can run on a database that has the summary of an
-- earlier build (which it replaces) as well as on one that lacks it; the summary is then summed
-- for every day that has movements.

DROP VIEW IF EXISTS kavro_fin.fluxo_caixa_atualiza;
DROP VIEW IF EXISTS kavro_fin.fluxo_caixa_marca;
DROP VIEW IF EXISTS kavro_fin.fluxo_caixa_movimento;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.pagamento_titulo_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.pagamento_titulo_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.pagamento_titulo_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.pagamento_titulo_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.recebimento_titulo_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.recebimento_titulo_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.recebimento_titulo_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.recebimento_titulo_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_cheque_pre_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.movimento_cheque_pre_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_cheque_pre_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.movimento_cheque_pre_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.titulo_pagar_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.titulo_pagar_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.titulo_pagar_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.titulo_pagar_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.custo_titulo_pagar_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.custo_titulo_pagar_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.custo_titulo_pagar_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.custo_titulo_pagar_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.titulo_receber_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.titulo_receber_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.titulo_receber_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.titulo_receber_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.cheque_pre_fluxo_insere;
DROP TRIGGER IF EXISTS kavro_fin.cheque_pre_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.cheque_pre_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.cheque_pre_fluxo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.historico_bancario_fluxo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.historico_bancario_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.historico_bancario_fluxo_substitui;
DROP TABLE IF EXISTS kavro_fin.fluxo_caixa_dia;
DROP TABLE IF EXISTS kavro_fin.fluxo_caixa_pendente;

CREATE TABLE kavro_fin.fluxo_caixa_dia (
    data                     DATE    NOT NULL, -- the movements' own, with the time if any
    extrato                  INTEGER NOT NULL,
    codigo_empresa           INTEGER NOT NULL,
    codigo_empresa_local     INTEGER,
    codigo_especie_movimento INTEGER NOT NULL,
    origem                   TEXT    NOT NULL,
    codigo_empenho           INTEGER,
    empenho_caixa            INTEGER,
    -- No type: the sums stay what sum() gave, as the report's own reading keeps them.
    valor                            NOT NULL
);
CREATE INDEX kavro_fin.fluxo_caixa_dia_data ON fluxo_caixa_dia (data);

-- Marks are only ever appended; the summing deletes the ones it took. A mark is a day as
-- date() writes it, which every movement's date gives (the movements' own check).
CREATE TABLE kavro_fin.fluxo_caixa_pendente (
    id  INTEGER NOT NULL PRIMARY KEY,
    dia DATE    NOT NULL CHECK (typeof(dia) = 'text' AND dia = date(dia))
);
CREATE INDEX kavro_fin.fluxo_caixa_pendente_dia ON fluxo_caixa_pendente (dia);

-- Every movement row of the cash flow, classified as the report classifies it: bank statement
-- rows and transfers (no settlement refers to the movement), payments apportioned to the title's
-- cost lines, receipts and cheque settlements. `extrato` marks the bank statement rows, which no
-- local company filters; `empenho_caixa` is the item whose cash-flow flag puts the row in the
-- closing line. Only rows of positive value count. Unsummed: the summing groups exactly these.
CREATE VIEW kavro_fin.fluxo_caixa_movimento AS
SELECT data, extrato, codigo_empresa, codigo_empresa_local, codigo_especie_movimento, origem,
       codigo_empenho, empenho_caixa, valor
  FROM (
SELECT m.data, 1 extrato, m.codigo_empresa, NULL codigo_empresa_local,
       m.codigo_especie_movimento, 'Extrato Bancário' origem, m.codigo_empenho,
       h.codigo_empenho empenho_caixa, m.valor
  FROM movimento_bancario m
  JOIN historico_bancario h ON h.codigo_historico_bancario = m.codigo_historico
 WHERE NOT EXISTS (SELECT 1 FROM recebimento_titulo r
                    WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
   AND NOT EXISTS (SELECT 1 FROM pagamento_titulo p
                    WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
   AND NOT EXISTS (SELECT 1 FROM movimento_cheque_pre r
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
  FROM movimento_bancario m
  JOIN pagamento_titulo p
    ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN custo_titulo_pagar c
    ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar
UNION ALL
SELECT m.data, 0, t.codigo_empresa, t.codigo_empresa_local, m.codigo_especie_movimento,
       CASE t.origem WHEN 'B' THEN 'Manual' WHEN 'P' THEN 'Pagamentos'
                     WHEN 'R' THEN 'Recebimentos' WHEN 'O' THEN 'Contrapartida'
                     WHEN 'C' THEN 'Extrato Bancário' ELSE 'Recebimentos' END,
       t.codigo_empenho, t.codigo_empenho, r.valor_liquido
  FROM movimento_bancario m
  JOIN recebimento_titulo r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
UNION ALL
SELECT m.data, 0, c.codigo_empresa, c.codigo_empresa_local, m.codigo_especie_movimento,
       'Recebimentos', c.codigo_empenho, c.codigo_empenho, r.valor_liquido
  FROM movimento_bancario m
  JOIN movimento_cheque_pre r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre
) linha
 WHERE valor > 0;

-- Writing a row here sums the marked days from `de` to `ate` again (every marked day when they
-- are null) and deletes the marks it took. A writer of the movement tables holds the database's
-- write lock, so no mark comes or goes meanwhile. The bounds come as values, not as a look at
-- the marks: SQLite narrows the view's movements to a range only when the range is a value for
-- the statement, and a range read from a table would make it read every movement. A day's
-- movements are the texts from the day ('YYYY-MM-DD') up to the day followed by 'Z', which
-- sorts after the date's separators (' ' and 'T'): no date arithmetic that could leave the
-- range.
CREATE VIEW kavro_fin.fluxo_caixa_atualiza AS SELECT NULL pedido, NULL de, NULL ate;

CREATE TRIGGER kavro_fin.fluxo_caixa_atualiza INSTEAD OF INSERT ON fluxo_caixa_atualiza
WHEN EXISTS (SELECT 1 FROM fluxo_caixa_pendente)
BEGIN
    DELETE FROM fluxo_caixa_dia
     WHERE data >= coalesce(NEW.de, '0000-01-01')
       AND data < coalesce(NEW.ate, '9999-12-31') || 'Z'
       AND date(data) IN (SELECT dia FROM fluxo_caixa_pendente);
    INSERT INTO fluxo_caixa_dia (data, extrato, codigo_empresa, codigo_empresa_local,
                                 codigo_especie_movimento, origem, codigo_empenho,
                                 empenho_caixa, valor)
    SELECT l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
           l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa, sum(l.valor)
      FROM fluxo_caixa_movimento l
     WHERE l.data >= coalesce(NEW.de, '0000-01-01')
       AND l.data < coalesce(NEW.ate, '9999-12-31') || 'Z'
       AND date(l.data) IN (SELECT dia FROM fluxo_caixa_pendente)
     GROUP BY l.data, l.extrato, l.codigo_empresa, l.codigo_empresa_local,
              l.codigo_especie_movimento, l.origem, l.codigo_empenho, l.empenho_caixa;
    DELETE FROM fluxo_caixa_pendente
     WHERE dia >= coalesce(NEW.de, '0000-01-01') AND dia <= coalesce(NEW.ate, '9999-12-31');
END;

-- ---- Marks ---------------------------------------------------------------------------------
-- A day already marked is not marked again: the database has one writer at a time, so no
-- summing can take that mark before this writer commits.
CREATE VIEW kavro_fin.fluxo_caixa_marca AS SELECT NULL dia;

CREATE TRIGGER kavro_fin.fluxo_caixa_marca INSTEAD OF INSERT ON fluxo_caixa_marca
WHEN NEW.dia IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente p WHERE p.dia = NEW.dia)
BEGIN
    INSERT INTO fluxo_caixa_pendente (dia) VALUES (NEW.dia);
END;

-- Most rows of a movement's insert find their day marked already: looked up before anything
-- else is done.
CREATE TRIGGER kavro_fin.movimento_bancario_fluxo_insere AFTER INSERT ON movimento_bancario
WHEN NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(NEW.data))
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(NEW.data));
END;

-- REPLACE (and INSERT OR REPLACE) deletes the row it replaces without its delete triggers
-- unless the writer turned recursive triggers on, which the sqlite3 shell and most libraries do
-- not: the replaced row's day is marked before. An insert that is refused or ignored instead
-- leaves a mark too many, which only costs its day's summing.
CREATE TRIGGER kavro_fin.movimento_bancario_fluxo_substitui BEFORE INSERT ON movimento_bancario
WHEN NEW.sequencial_movimento_bancario IS NOT NULL
 AND EXISTS (SELECT 1 FROM movimento_bancario m
              WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.movimento_bancario_fluxo_exclui AFTER DELETE ON movimento_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(OLD.data));
END;

CREATE TRIGGER kavro_fin.movimento_bancario_fluxo_altera
AFTER UPDATE OF sequencial_movimento_bancario, codigo_empresa, data, codigo_historico,
                codigo_especie_movimento, codigo_empenho, valor, id_movimento_contrapartida
ON movimento_bancario
WHEN NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(OLD.data))
  OR NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(NEW.data))
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(OLD.data));
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(NEW.data));
END;

-- A settlement's day is its bank movement's.
CREATE TRIGGER kavro_fin.pagamento_titulo_fluxo_insere AFTER INSERT ON pagamento_titulo
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.pagamento_titulo_fluxo_substitui BEFORE INSERT ON pagamento_titulo
WHEN NEW.sequencial_pagamento_titulo IS NOT NULL
 AND EXISTS (SELECT 1 FROM pagamento_titulo s
              WHERE s.sequencial_pagamento_titulo = NEW.sequencial_pagamento_titulo)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM pagamento_titulo s
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = s.sequencial_movimento_bancario
     WHERE s.sequencial_pagamento_titulo = NEW.sequencial_pagamento_titulo;
END;

CREATE TRIGGER kavro_fin.pagamento_titulo_fluxo_exclui AFTER DELETE ON pagamento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.pagamento_titulo_fluxo_altera AFTER UPDATE ON pagamento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

CREATE TRIGGER kavro_fin.recebimento_titulo_fluxo_insere AFTER INSERT ON recebimento_titulo
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.recebimento_titulo_fluxo_substitui BEFORE INSERT ON recebimento_titulo
WHEN NEW.sequencial_recebimento_titulo IS NOT NULL
 AND EXISTS (SELECT 1 FROM recebimento_titulo s
              WHERE s.sequencial_recebimento_titulo = NEW.sequencial_recebimento_titulo)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM recebimento_titulo s
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = s.sequencial_movimento_bancario
     WHERE s.sequencial_recebimento_titulo = NEW.sequencial_recebimento_titulo;
END;

CREATE TRIGGER kavro_fin.recebimento_titulo_fluxo_exclui AFTER DELETE ON recebimento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.recebimento_titulo_fluxo_altera AFTER UPDATE ON recebimento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

CREATE TRIGGER kavro_fin.movimento_cheque_pre_fluxo_insere AFTER INSERT ON movimento_cheque_pre
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.movimento_cheque_pre_fluxo_substitui BEFORE INSERT ON movimento_cheque_pre
WHEN NEW.sequencial_movimento_cheque_pre IS NOT NULL
 AND EXISTS (SELECT 1 FROM movimento_cheque_pre s
              WHERE s.sequencial_movimento_cheque_pre = NEW.sequencial_movimento_cheque_pre)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_cheque_pre s
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = s.sequencial_movimento_bancario
     WHERE s.sequencial_movimento_cheque_pre = NEW.sequencial_movimento_cheque_pre;
END;

CREATE TRIGGER kavro_fin.movimento_cheque_pre_fluxo_exclui AFTER DELETE ON movimento_cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER kavro_fin.movimento_cheque_pre_fluxo_altera AFTER UPDATE ON movimento_cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

-- A title, its cost lines, a cheque or a bank history change the rows of every movement that
-- settles or uses them, also when they are inserted (with foreign keys off a settlement may
-- wait for its title), replaced or deleted (foreign keys are off by default in the sqlite3
-- shell and in most libraries, so a title in use can be deleted).
CREATE TRIGGER kavro_fin.titulo_pagar_fluxo_insere AFTER INSERT ON titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
END;

CREATE TRIGGER kavro_fin.titulo_pagar_fluxo_substitui BEFORE INSERT ON titulo_pagar
WHEN NEW.sequencial_titulo_pagar IS NOT NULL
 AND EXISTS (SELECT 1 FROM titulo_pagar x
              WHERE x.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
END;

CREATE TRIGGER kavro_fin.titulo_pagar_fluxo_exclui AFTER DELETE ON titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
END;

CREATE TRIGGER kavro_fin.titulo_pagar_fluxo_altera AFTER UPDATE ON titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar IN (OLD.sequencial_titulo_pagar, NEW.sequencial_titulo_pagar);
END;

CREATE TRIGGER kavro_fin.custo_titulo_pagar_fluxo_insere AFTER INSERT ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
END;

CREATE TRIGGER kavro_fin.custo_titulo_pagar_fluxo_substitui BEFORE INSERT ON custo_titulo_pagar
WHEN NEW.sequencial_custo_titulo_pagar IS NOT NULL
 AND EXISTS (SELECT 1 FROM custo_titulo_pagar x
              WHERE x.sequencial_custo_titulo_pagar = NEW.sequencial_custo_titulo_pagar)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar IN (SELECT x.sequencial_titulo_pagar FROM custo_titulo_pagar x
                                  WHERE x.sequencial_custo_titulo_pagar
                                        = NEW.sequencial_custo_titulo_pagar);
END;

CREATE TRIGGER kavro_fin.custo_titulo_pagar_fluxo_exclui AFTER DELETE ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
END;

CREATE TRIGGER kavro_fin.custo_titulo_pagar_fluxo_altera AFTER UPDATE ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar IN (OLD.sequencial_titulo_pagar, NEW.sequencial_titulo_pagar);
END;

CREATE TRIGGER kavro_fin.titulo_receber_fluxo_insere AFTER INSERT ON titulo_receber
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM recebimento_titulo r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_titulo_receber = NEW.sequencial_titulo_receber;
END;

CREATE TRIGGER kavro_fin.titulo_receber_fluxo_substitui BEFORE INSERT ON titulo_receber
WHEN NEW.sequencial_titulo_receber IS NOT NULL
 AND EXISTS (SELECT 1 FROM titulo_receber x
              WHERE x.sequencial_titulo_receber = NEW.sequencial_titulo_receber)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM recebimento_titulo r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_titulo_receber = NEW.sequencial_titulo_receber;
END;

CREATE TRIGGER kavro_fin.titulo_receber_fluxo_exclui AFTER DELETE ON titulo_receber
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM recebimento_titulo r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_titulo_receber = OLD.sequencial_titulo_receber;
END;

CREATE TRIGGER kavro_fin.titulo_receber_fluxo_altera AFTER UPDATE ON titulo_receber
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM recebimento_titulo r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_titulo_receber IN (OLD.sequencial_titulo_receber,
                                           NEW.sequencial_titulo_receber);
END;

CREATE TRIGGER kavro_fin.cheque_pre_fluxo_insere AFTER INSERT ON cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_cheque_pre r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_cheque_pre = NEW.sequencial_cheque_pre;
END;

CREATE TRIGGER kavro_fin.cheque_pre_fluxo_substitui BEFORE INSERT ON cheque_pre
WHEN NEW.sequencial_cheque_pre IS NOT NULL
 AND EXISTS (SELECT 1 FROM cheque_pre x
              WHERE x.sequencial_cheque_pre = NEW.sequencial_cheque_pre)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_cheque_pre r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_cheque_pre = NEW.sequencial_cheque_pre;
END;

CREATE TRIGGER kavro_fin.cheque_pre_fluxo_exclui AFTER DELETE ON cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_cheque_pre r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_cheque_pre = OLD.sequencial_cheque_pre;
END;

CREATE TRIGGER kavro_fin.cheque_pre_fluxo_altera AFTER UPDATE ON cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_cheque_pre r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_cheque_pre IN (OLD.sequencial_cheque_pre, NEW.sequencial_cheque_pre);
END;

CREATE TRIGGER kavro_fin.historico_bancario_fluxo_substitui BEFORE INSERT ON historico_bancario
WHEN NEW.codigo_historico_bancario IS NOT NULL
 AND EXISTS (SELECT 1 FROM historico_bancario x
              WHERE x.codigo_historico_bancario = NEW.codigo_historico_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_bancario m
     WHERE m.codigo_historico = NEW.codigo_historico_bancario;
END;

CREATE TRIGGER kavro_fin.historico_bancario_fluxo_exclui AFTER DELETE ON historico_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_bancario m
     WHERE m.codigo_historico = OLD.codigo_historico_bancario;
END;

CREATE TRIGGER kavro_fin.historico_bancario_fluxo_altera AFTER UPDATE ON historico_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_bancario m
     WHERE m.codigo_historico IN (OLD.codigo_historico_bancario, NEW.codigo_historico_bancario);
END;

-- Every day that has movements is summed now.
INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)
SELECT DISTINCT date(data) FROM kavro_fin.movimento_bancario;
INSERT INTO kavro_fin.fluxo_caixa_atualiza (pedido) VALUES (1);
