-- The application role: the library enables it with SET ROLE kavro_user, so the logins of the
-- suite are members of it. Roles belong to the whole cluster; it is made once.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_user') THEN
        CREATE ROLE kavro_user NOLOGIN;
    END IF;
EXCEPTION
    WHEN duplicate_object OR unique_violation THEN
        NULL; -- an install into another database of the cluster made it meanwhile
END
$$;

GRANT USAGE ON SCHEMA kavro, kavro_fis, kavro_fin, kavro_ger TO kavro_user;
GRANT SELECT ON ALL TABLES IN SCHEMA kavro_fis, kavro_fin, kavro_ger TO kavro_user;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON kavro.kavro_session, kavro.clausula_in, kavro_fis.inconsistencia_contabilizacao
    TO kavro_user;
GRANT SELECT ON kavro.empresas_permitidas TO kavro_user;

-- The tables behind the session views and the procedures that write shared tables are the
-- owner's alone.
REVOKE ALL ON kavro.kavro_session_linha, kavro.clausula_in_linha,
    kavro_fis.inconsistencia_contabilizacao_linha, kavro.kavro_catalogo FROM PUBLIC;
REVOKE ALL ON kavro_fis.inconsistencia_contabilizacao_linha FROM kavro_user;
REVOKE EXECUTE ON FUNCTION kavro_fis.grava_inconsistencia(), kavro_fis.zera_inconsistencia()
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro_fis.grava_inconsistencia(), kavro_fis.zera_inconsistencia()
    TO kavro_user;
