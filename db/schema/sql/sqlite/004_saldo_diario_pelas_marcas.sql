-- The daily balances kept by the day marks of the summary instead of by triggers of their own.
--
-- A write of a bank movement used to change its account day's net movement in saldo_diario at
-- once, row by row: an upsert for each row written, and for each row a REPLACE overwrote a note
-- and a sum of the day again. A bulk load or an UPDATE of a year's movements paid that for every
-- row. Now the movements' triggers only mark the day (fluxo_caixa_pendente, which they write in
-- any case for the summary, at most once a day), and:
--   - saldo_diario holds the right net movement of every account day whose day is not marked;
--   - kavro_saldo_anterior() adds, for the marked days, the movements' net less the stored one;
--   - the summing of the marked days (kavro-fluxo-resumo --refresh-summary) sums their net
--     movements again with the summary, in the same transaction, before it takes the marks.
-- A balance therefore never depends on a refresh having run; a refresh only keeps it cheap.
--
-- Every object is dropped and made anew, so the script can run again without harm.

DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_insere;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_substitui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_exclui;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_saldo_altera;
DROP TABLE IF EXISTS kavro_fin.saldo_diario_pendente;
DROP TRIGGER IF EXISTS kavro_fin.movimento_bancario_fluxo_altera;
DROP TRIGGER IF EXISTS kavro_fin.fluxo_caixa_atualiza;

-- The account is among the columns now: moving a movement to another account changes two
-- accounts' balances on its day. The day looked up first is the new one; the old one only when
-- the date changed, which most updates (of a value, a text) leave alone.
CREATE TRIGGER kavro_fin.movimento_bancario_fluxo_altera
AFTER UPDATE OF sequencial_movimento_bancario, codigo_empresa, sequencial_conta_corrente, data,
                codigo_historico, codigo_especie_movimento, codigo_empenho, valor,
                id_movimento_contrapartida
ON movimento_bancario
WHEN NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(NEW.data))
  OR (OLD.data IS NOT NEW.data
      AND NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(OLD.data)))
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(OLD.data));
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(NEW.data));
END;

-- Writing a row here sums the marked days from `de` to `ate` again (every marked day when they
-- are null): the summary's rows and the accounts' net movements, then deletes the marks it
-- took. A writer of the movement tables holds the database's write lock, so no mark comes or
-- goes meanwhile. The bounds come as values, not as a look at the marks: SQLite narrows the
-- movements to a range only when the range is a value for the statement. A day's movements
-- are the texts from the day ('YYYY-MM-DD') up to the day followed by 'Z', which sorts after
-- the date's separators (' ' and 'T').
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
    DELETE FROM saldo_diario
     WHERE data >= coalesce(NEW.de, '0000-01-01')
       AND data <= coalesce(NEW.ate, '9999-12-31')
       AND data IN (SELECT dia FROM fluxo_caixa_pendente);
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, movimento)
    SELECT m.sequencial_conta_corrente, date(m.data),
           round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)
      FROM movimento_bancario m
      JOIN especie_movimento e ON e.codigo_especie_movimento = m.codigo_especie_movimento
     WHERE m.data >= coalesce(NEW.de, '0000-01-01')
       AND m.data < coalesce(NEW.ate, '9999-12-31') || 'Z'
       AND date(m.data) IN (SELECT dia FROM fluxo_caixa_pendente)
     GROUP BY m.sequencial_conta_corrente, date(m.data);
    DELETE FROM fluxo_caixa_pendente
     WHERE dia >= coalesce(NEW.de, '0000-01-01') AND dia <= coalesce(NEW.ate, '9999-12-31');
END;
