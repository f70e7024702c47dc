-- On PostgreSQL this version writes out the statement triggers' SQL per table, which was put
-- together and planned anew at every firing. SQLite's triggers are compiled with the statement
-- that fires them and have nothing of the kind: the version only keeps both servers' lists of
-- migrations alike.
SELECT 1;
