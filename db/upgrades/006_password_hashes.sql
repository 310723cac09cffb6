-- The users' passwords as salted slow hashes instead of text: SENHA_HASH
-- holds the hash (Argon2id, with its salt and costs inside it); SENHA is
-- emptied by the next step, which hashes what it held.
ALTER TABLE USUARIO ADD SENHA_HASH VARCHAR(128);

-- Wrong passwords in a row, per login name: after three the next try has to
-- wait; an admission removes the row.
CREATE TABLE TENTATIVA_SENHA (
    LOGIN       VARCHAR(10) NOT NULL,
    ERROS       INTEGER NOT NULL,
    ULTIMO_ERRO TIMESTAMP NOT NULL,
    CONSTRAINT PK_TENTATIVA_SENHA PRIMARY KEY (LOGIN)
);
