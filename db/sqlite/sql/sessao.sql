-- Session-private objects, created by the connection set-up in the in-memory database that each
-- connection attaches as kavro. Another connection to the same Kavro database has its own copy,
-- so it never sees, reads or deletes these rows.

CREATE TABLE kavro.kavro_session (
    name    TEXT,
    n_value NUMERIC,
    c_value TEXT
);

CREATE TABLE kavro.clausula_in (
    chave    INTEGER NOT NULL,
    numero   NUMERIC,
    data     DATE,
    caracter TEXT
);
CREATE INDEX kavro.clausula_in_chave ON clausula_in (chave, numero);

-- Values arrive as texts written with the session's national formats: dates as dd/mm/yyyy
-- (with the time when there is one) and numbers with a decimal comma. Store them in the forms
-- that compare with the finance tables' columns.
CREATE TRIGGER kavro.clausula_in_formato_nacional AFTER INSERT ON clausula_in
WHEN (typeof(NEW.data) = 'text'
      AND NEW.data GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]*')
  OR (typeof(NEW.numero) = 'text' AND NEW.numero GLOB '*[0-9],[0-9]*'
      AND NOT replace(NEW.numero, ',', '.') GLOB '*[^-+0-9.]*')
BEGIN
    UPDATE clausula_in
       SET data = CASE
                      WHEN typeof(data) = 'text'
                           AND data GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]*'
                      THEN substr(data, 7, 4) || '-' || substr(data, 4, 2) || '-' ||
                           substr(data, 1, 2) || substr(data, 11)
                      ELSE data
                  END,
           numero = CASE
                        WHEN typeof(numero) = 'text' AND numero GLOB '*[0-9],[0-9]*'
                             AND NOT replace(numero, ',', '.') GLOB '*[^-+0-9.]*'
                        THEN CAST(replace(numero, ',', '.') AS NUMERIC)
                        ELSE numero
                    END
     WHERE rowid = NEW.rowid;
END;

-- The session user's companies, copied from kavro_ger.usuario_empresa when the connection opens
-- (an SQLite view cannot read another attached database, so this is a table of the session).
CREATE TABLE kavro.empresas_permitidas (
    codigo_empresa INTEGER NOT NULL PRIMARY KEY
);
