-- The users' passwords as salted slow hashes instead of text: SENHA_HASH
-- holds the hash (Argon2id, with its salt and costs inside it); SENHA is
-- emptied by the next step, which hashes what it held.
ALTER TABLE USUARIO ADD SENHA_HASH VARCHAR(128);
