-- Fiscal schema (kavro_fis): companies and the accounting-inconsistency tables.
-- Names chosen here:
--   empresa.codigo_empresa_matriz          head office of a local company (null for a head office)
--   inconsistencia_pendente                inconsistencies left by a failed online posting, until
--                                          kavro_grava_inconsistencia() records them

CREATE TABLE empresa (
    codigo_empresa        INTEGER NOT NULL PRIMARY KEY,
    razao_social          TEXT    NOT NULL,
    nome_fantasia         TEXT,
    cnpj                  TEXT,
    cidade                TEXT,
    uf                    TEXT    NOT NULL CHECK (length(uf) = 2 AND uf = upper(uf)),
    codigo_empresa_matriz INTEGER REFERENCES empresa (codigo_empresa),
    logotipo              BLOB    -- Windows BMP
);

CREATE TABLE inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);

CREATE TABLE inconsistencia_pendente (
    codigo_empresa INTEGER,
    data           DATE,
    chave          INTEGER,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);
