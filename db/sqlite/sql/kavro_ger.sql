-- General schema (kavro_ger): financial classification and users' company permissions.
-- Names chosen here where the report statements leave them open:
--   empenho.tipo_financeiro          financial type of an item (1 = cash item)
--   usuario_empresa                  persistent source of kavro.empresas_permitidas

CREATE TABLE grupo_empenho (
    codigo_grupo_empenho INTEGER NOT NULL PRIMARY KEY,
    descricao            TEXT    NOT NULL,
    tipo                 TEXT    -- R receitas, D despesas, I não operacionais; others are allowed
);

CREATE TABLE empenho (
    codigo_empenho       INTEGER NOT NULL PRIMARY KEY,
    codigo_grupo_empenho INTEGER NOT NULL REFERENCES grupo_empenho (codigo_grupo_empenho),
    descricao            TEXT    NOT NULL,
    tipo_financeiro      INTEGER NOT NULL DEFAULT 1,
    fluxo_caixa          INTEGER NOT NULL DEFAULT 1 CHECK (fluxo_caixa IN (0, 1))
);
CREATE INDEX empenho_grupo ON empenho (codigo_grupo_empenho);

-- Users are upper-case database user names, as the connection's USER NAME gives them.
CREATE TABLE usuario_empresa (
    usuario        TEXT    NOT NULL CHECK (usuario = upper(usuario)),
    codigo_empresa INTEGER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
) WITHOUT ROWID;
