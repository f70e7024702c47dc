-- Main catalogue file of a Kavro database folder (kavro.db). The connection's DATABASE names
-- this file; the set-up attaches the sibling files kavro_fis.db, kavro_fin.db and kavro_ger.db
-- under their schema names and a private in-memory database as kavro.

-- Application roles. Only a salted PBKDF2-HMAC-SHA256 digest of the password is kept.
CREATE TABLE papel_aplicacao (
    nome       TEXT    NOT NULL PRIMARY KEY,
    sal        BLOB    NOT NULL,
    iteracoes  INTEGER NOT NULL CHECK (iteracoes > 0),
    hash_senha BLOB    NOT NULL
);

-- Marker of a Kavro database: the connection set-up leaves every file without it alone. It is
-- created last, so a folder whose creation failed half-way is never taken for a Kavro database.
CREATE TABLE kavro_catalogo (
    chave TEXT NOT NULL PRIMARY KEY,
    valor TEXT
);
