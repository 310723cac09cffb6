-- On a server, the users the server knows get their rights and their
-- hashes leave the database: those the step that hashed the passwords of
-- release 1.0.0 made users of the server with them, and those known from
-- another database of the server. Done by the program (accesscontrol,
-- "server_users_passwords"), for SQL cannot give a server's users their
-- rights there. Nothing to do on one computer; the users of a database
-- already hashed (release 1.1.0) get provisional passwords from
-- corvena-db upgrade with the account file, or corvena-db account.
--
-- A database of release 1.0.0 (the version record says it was known by its
-- shape), upgraded now or by release 1.1.0, still has its users' passwords
-- as text in the free space of its file: the upgrade makes the file anew.
-- A database made new had none but the scripts' own.
INSERT INTO ARQUIVO_A_REFAZER (MOTIVO)
SELECT 'senhas da versão 1.0.0 como texto no espaço livre do arquivo' FROM VERSAO_BANCO
WHERE VERSAO = 1 AND DESCRICAO <> '1.0.0 (banco novo)';
