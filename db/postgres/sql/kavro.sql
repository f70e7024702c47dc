-- Main schema (kavro): the session-private tables kavro_session and clausula_in (made private
-- as sessao.sql describes), the session's current company, the user's permitted companies,
-- national settings and the error text function.

CREATE TABLE kavro.kavro_session_linha (
    sessao_pid    integer     NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio timestamptz NOT NULL DEFAULT kavro.inicio_sessao(),
    name          text,
    n_value       numeric,
    c_value       text
);
CREATE INDEX kavro_session_linha_sessao ON kavro.kavro_session_linha (sessao_pid, sessao_inicio);

CREATE VIEW kavro.kavro_session WITH (security_barrier) AS
SELECT l.name, l.n_value, l.c_value
  FROM kavro.kavro_session_linha l
 WHERE l.sessao_pid = pg_backend_pid()
   AND l.sessao_inicio = (SELECT kavro.inicio_sessao());

CREATE TABLE kavro.clausula_in_linha (
    sessao_pid    integer      NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio timestamptz  NOT NULL DEFAULT kavro.inicio_sessao(),
    chave         integer      NOT NULL,
    numero        numeric,
    data          timestamp(0), -- a date, with its time when it has one
    caracter      text
);
CREATE INDEX clausula_in_linha_chave ON kavro.clausula_in_linha (sessao_pid, chave, numero);

CREATE VIEW kavro.clausula_in WITH (security_barrier) AS
SELECT l.chave, l.numero, l.data, l.caracter
  FROM kavro.clausula_in_linha l
 WHERE l.sessao_pid = pg_backend_pid()
   AND l.sessao_inicio = (SELECT kavro.inicio_sessao());

CREATE TRIGGER kavro_session_limpeza AFTER DELETE ON kavro.kavro_session_linha
    FOR EACH STATEMENT EXECUTE FUNCTION kavro.limpa_sessoes_encerradas();
CREATE TRIGGER clausula_in_limpeza AFTER DELETE ON kavro.clausula_in_linha
    FOR EACH STATEMENT EXECUTE FUNCTION kavro.limpa_sessoes_encerradas();

-- Current company: a setting of the session (kavro.empresa), unset until set_empresa runs.
-- Like every session setting it is undone with a transaction that rolls back.
CREATE FUNCTION kavro.set_empresa(codigo double precision) RETURNS bigint
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF codigo IS NULL THEN
        PERFORM set_config('kavro.empresa', '', false);
        RETURN NULL;
    END IF;
    IF codigo <> trunc(codigo) OR abs(codigo) >= 2147483648 THEN
        RAISE EXCEPTION 'Código de empresa inválido: %', codigo USING ERRCODE = '22023';
    END IF;
    PERFORM set_config('kavro.empresa', codigo::bigint::text, false);
    RETURN codigo::bigint;
END
$$;

CREATE FUNCTION kavro.get_empresa() RETURNS bigint
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT nullif(current_setting('kavro.empresa', true), '')::bigint
$$;

-- The national settings the library's texts are written in: dates as dd/mm/yyyy. Dates are
-- still shown in the ISO form, which is what the database engine reads.
CREATE FUNCTION kavro.set_nls_parameters() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
END
$$;

-- The companies the session's login may see.
CREATE VIEW kavro.empresas_permitidas AS
SELECT DISTINCT u.codigo_empresa
  FROM kavro_ger.usuario_empresa u
  JOIN kavro_fis.empresa e ON e.codigo_empresa = u.codigo_empresa
 WHERE u.usuario = upper(session_user);

CREATE FUNCTION kavro.permissao_empresa(codigo double precision) RETURNS integer
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro.empresas_permitidas p
                              WHERE p.codigo_empresa = codigo) THEN 1 ELSE 0 END
$$;

-- The user's message for a server error text; a text no rule knows comes back unchanged.
CREATE FUNCTION kavro.mensagem_erro(texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    regra record;
    achado text[];
BEGIN
    IF texto IS NULL THEN
        RETURN NULL;
    END IF;
    FOR regra IN
        SELECT r.padrao, r.mensagem
          FROM (VALUES
            (1, 'duplicate key value violates unique constraint "([^"]+)"',
             'Registro duplicado: já existe um registro com o mesmo valor em %1.'),
            (2, 'null value in column "([^"]+)"[^\n]* violates not-null constraint',
             'O campo %1 é obrigatório e não foi informado.'),
            (3, 'violates foreign key constraint',
             'Operação não permitida: o registro faz referência a um registro inexistente ou é '
             'referenciado por outros registros.'),
            (4, 'violates check constraint "([^"]+)"',
             'Valor inválido: a regra de validação %1 não foi atendida.'),
            (5, 'deadlock detected|could not serialize access|could not obtain lock'
                '|canceling statement due to lock timeout',
             'O banco de dados está ocupado por outro usuário. Tente novamente em instantes.'),
            (6, 'in a read-only transaction',
             'O banco de dados está aberto somente para leitura.'),
            -- before the relation rule: column "c" of relation "t" does not exist
            (7, 'column "?([^" ]+)"? (of relation "[^"]+" )?does not exist',
             'A coluna %1 não existe.'),
            (8, 'relation "([^"]+)" does not exist', 'A tabela ou visão %1 não existe.'),
            (9, 'function ([^\n]+) does not exist', 'A função %1 não existe.'),
            (10, 'invalid input syntax for type|is of type [^\n]+ but expression is of type',
             'Tipo de dado incompatível com o campo.'),
            (11, 'could not extend file|No space left on device',
             'Não há espaço em disco para gravar os dados.'),
            (12, 'syntax error at or near "([^"]*)"',
             'Erro de sintaxe no comando SQL, próximo de "%1".'),
            (13, '^canceling statement due to user request$', 'A operação foi interrompida.'),
            (14, 'connection to the database server was lost|terminating connection',
             'A conexão com o banco de dados foi perdida.'),
            (15, 'permission denied for [a-z ]+ ([^\n]+)', 'Permissão negada para %1.')
          ) AS r (ordem, padrao, mensagem)
         ORDER BY r.ordem
    LOOP
        achado := regexp_match(texto, regra.padrao);
        IF achado IS NOT NULL THEN
            RETURN replace(regra.mensagem, '%1', coalesce(achado[1], ''));
        END IF;
    END LOOP;
    RETURN texto;
END
$$;

-- A text with its accented Latin letters folded to plain ones, case kept, for searches that
-- ignore accents; immutable, so an expression index can hold it. The letters are the same the
-- module's SQLite connection folds, so both servers find the same rows.
CREATE FUNCTION kavro.sem_acento(texto text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT pg_catalog.translate(texto,
    'ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ',
    'AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy')
$$;
