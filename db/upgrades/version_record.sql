-- The record of a database's versions: one row per version reached, when,
-- and by which program. Made by the first upgrade (or with a new database),
-- before the first step; not a step itself.

CREATE TABLE VERSAO_BANCO (
    VERSAO      INTEGER NOT NULL,
    APLICADA_EM TIMESTAMP NOT NULL,
    PROGRAMA    VARCHAR(20) NOT NULL,
    DESCRICAO   VARCHAR(100),
    CONSTRAINT PK_VERSAO_BANCO PRIMARY KEY (VERSAO)
);
