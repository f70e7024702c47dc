-- General schema (kavro_ger): financial classification and users' company permissions.
-- Same tables and columns as on the embedded database.

CREATE SCHEMA kavro_ger;

CREATE TABLE kavro_ger.grupo_empenho (
    codigo_grupo_empenho integer NOT NULL PRIMARY KEY,
    descricao            text    NOT NULL,
    tipo                 text    -- R receitas, D despesas, I não operacionais; others are allowed
);

CREATE TABLE kavro_ger.empenho (
    codigo_empenho       integer NOT NULL PRIMARY KEY,
    codigo_grupo_empenho integer NOT NULL REFERENCES kavro_ger.grupo_empenho (codigo_grupo_empenho),
    descricao            text    NOT NULL,
    tipo_financeiro      integer NOT NULL DEFAULT 1,
    fluxo_caixa          integer NOT NULL DEFAULT 1 CHECK (fluxo_caixa IN (0, 1))
);
CREATE INDEX empenho_grupo ON kavro_ger.empenho (codigo_grupo_empenho);

-- Users are upper-case login names; kavro.empresas_permitidas reads the session user's rows.
CREATE TABLE kavro_ger.usuario_empresa (
    usuario        text    NOT NULL CHECK (usuario = upper(usuario)),
    codigo_empresa integer NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
