-- On SQLite this version leaves the daily balances of a written day to the day's mark and to
-- the summing, instead of row triggers of their own. PostgreSQL's balances are appended per
-- statement from the transition tables and are right at every commit: the version only keeps
-- both servers' lists of migrations alike.
SELECT 1;
