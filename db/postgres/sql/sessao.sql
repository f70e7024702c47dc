-- Schema kavro, first part: what makes tables private to a database session. The tables
-- themselves follow in each schema's script.
--
-- Session-private tables (kavro.kavro_session, kavro.clausula_in and
-- kavro_fis.inconsistencia_contabilizacao). The statements name them with their schema, so PostgreSQL's temporary tables (which live in a schema of their own) cannot
-- stand in for them. Each is a view over a table whose rows carry the identity of the database
-- session that wrote them: its backend process id and the moment that backend started (the pair
-- the server's own log calls the session id; a process id alone is reused by later sessions).
-- The view shows, changes and deletes only the current session's rows and fills the identity in
-- on insert. It is a security barrier, so no function in a caller's condition sees other rows
-- first; the tables behind it are granted to nobody. A filter in the view, rather than a
-- row-level security policy, also holds for superusers and table owners, whom policies skip.
-- The rows of ended sessions are removed whenever a session clears its rows.

DO $$
BEGIN
    IF NOT (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user)
       AND NOT pg_has_role(current_user, 'pg_read_all_stats', 'USAGE') THEN
        RAISE EXCEPTION 'Os objetos Kavro precisam ser instalados por um superusuário ou por um '
                        'membro de pg_read_all_stats.';
    END IF;
END
$$;

CREATE SCHEMA kavro;

-- Marker of the Kavro objects, so that a replacing install never drops schemas it did not make.
CREATE TABLE kavro.kavro_catalogo (
    chave text NOT NULL PRIMARY KEY,
    valor text
);

-- When the current backend started; with pg_backend_pid() it names the session. The server
-- shows a backend's start only to its login's roles and to readers of all statistics, and a
-- session that enabled the application role is neither: the function runs as its owner, who
-- must be a superuser or a member of pg_read_all_stats (checked above).
-- Restricted to the leader of a parallel plan, where the backend is the session's own; the
-- statements that read the session tables may still have parallel parts.
CREATE FUNCTION kavro.inicio_sessao() RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT a.backend_start FROM pg_stat_get_activity(pg_backend_pid()) a
$$;

-- Removes the rows of sessions that have ended, and those of an earlier session whose process
-- id this one reuses. Process ids of every backend are visible without privileges, so a live
-- session's rows are never taken for dead ones.
CREATE FUNCTION kavro.limpa_sessoes_encerradas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF pg_trigger_depth() > 1 THEN
        RETURN NULL; -- the deletes below fire this trigger again
    END IF;
    DELETE FROM kavro.kavro_session_linha l
     WHERE l.sessao_pid NOT IN (SELECT a.pid FROM pg_stat_get_activity(NULL) a
                                 WHERE a.pid IS NOT NULL)
        OR (l.sessao_pid = pg_backend_pid() AND l.sessao_inicio <> kavro.inicio_sessao());
    DELETE FROM kavro.clausula_in_linha l
     WHERE l.sessao_pid NOT IN (SELECT a.pid FROM pg_stat_get_activity(NULL) a
                                 WHERE a.pid IS NOT NULL)
        OR (l.sessao_pid = pg_backend_pid() AND l.sessao_inicio <> kavro.inicio_sessao());
    DELETE FROM kavro_fis.inconsistencia_contabilizacao_linha l
     WHERE l.sessao_pid NOT IN (SELECT a.pid FROM pg_stat_get_activity(NULL) a
                                 WHERE a.pid IS NOT NULL)
        OR (l.sessao_pid = pg_backend_pid() AND l.sessao_inicio <> kavro.inicio_sessao());
    RETURN NULL;
END
$$;

