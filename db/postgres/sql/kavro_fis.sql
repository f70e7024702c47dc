-- Fiscal schema (kavro_fis): companies and the accounting-inconsistency tables and procedures.
-- Same tables and columns as on the embedded database.

CREATE SCHEMA kavro_fis;

CREATE TABLE kavro_fis.empresa (
    codigo_empresa        integer NOT NULL PRIMARY KEY,
    razao_social          text    NOT NULL,
    nome_fantasia         text,
    cnpj                  text,
    cidade                text,
    uf                    text    NOT NULL CHECK (length(uf) = 2 AND uf = upper(uf)),
    codigo_empresa_matriz integer REFERENCES kavro_fis.empresa (codigo_empresa),
    logotipo              bytea   -- Windows BMP
);

-- The inconsistencies of the session's last posting: private to the session (see sessao.sql),
-- since the error window lists them and then empties the whole table.
CREATE TABLE kavro_fis.inconsistencia_contabilizacao_linha (
    sessao_pid     integer     NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio  timestamptz NOT NULL DEFAULT kavro.inicio_sessao(),
    codigo_empresa integer,
    data           date,
    chave          integer,
    especie        text,
    documento      text,
    descricao_erro text
);
CREATE INDEX inconsistencia_contabilizacao_linha_sessao
    ON kavro_fis.inconsistencia_contabilizacao_linha (sessao_pid, sessao_inicio);

CREATE VIEW kavro_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
SELECT l.codigo_empresa, l.data, l.chave, l.especie, l.documento, l.descricao_erro
  FROM kavro_fis.inconsistencia_contabilizacao_linha l
 WHERE l.sessao_pid = pg_backend_pid()
   AND l.sessao_inicio = (SELECT kavro.inicio_sessao());

CREATE TRIGGER inconsistencia_contabilizacao_limpeza
    AFTER DELETE ON kavro_fis.inconsistencia_contabilizacao_linha
    FOR EACH STATEMENT EXECUTE FUNCTION kavro.limpa_sessoes_encerradas();

-- Inconsistencies left by a failed online posting, until grava_inconsistencia() records them.
CREATE TABLE kavro_fis.inconsistencia_pendente (
    codigo_empresa integer,
    data           date,
    chave          integer,
    especie        text,
    documento      text,
    descricao_erro text
);

-- Records the pending inconsistencies for the session; returns how many.
CREATE FUNCTION kavro_fis.grava_inconsistencia() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    gravadas integer;
BEGIN
    INSERT INTO kavro_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM kavro_fis.inconsistencia_pendente;
    GET DIAGNOSTICS gravadas = ROW_COUNT;
    RETURN gravadas;
END
$$;

-- Resets the pending inconsistencies; returns how many there were.
CREATE FUNCTION kavro_fis.zera_inconsistencia() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    apagadas integer;
BEGIN
    DELETE FROM kavro_fis.inconsistencia_pendente;
    GET DIAGNOSTICS apagadas = ROW_COUNT;
    RETURN apagadas;
END
$$;
