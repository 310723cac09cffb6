/* The record of who did what: one row for every action that moves money
   or stock and for every try to log in, appended in the action's own
   transaction (so an action that is refused leaves none). The rows are
   only ever added: the database itself refuses to change or delete them,
   whoever asks. The moment is the server's clock; the user is the one
   logged in (or the login typed, for a refused try), the workstation the
   machine's name; the keys and the amounts are text as the windows show
   them. The table has no key and no index on purpose: every action pays
   for each page its commit writes, and an index page more made a milk
   delivery a fifth slower, while the rows are read only now and then, by
   a master user, a period at a time (their order is the moment's). */

CREATE EXCEPTION E_REGISTRO_OPERACAO 'O registro de operações não pode ser alterado nem apagado.';

CREATE TABLE REGISTRO_OPERACAO (
    DATA_HORA    TIMESTAMP NOT NULL,
    CDUSUARIO    INTEGER,
    LOGIN        VARCHAR(10),
    ESTACAO      VARCHAR(60),
    ACAO         VARCHAR(40) NOT NULL,
    CHAVES       VARCHAR(200),
    VALORES      VARCHAR(300)
);


SET TERM ^ ;

/* The moment is the database's, whatever the insert says. */
CREATE TRIGGER REGISTRO_OPERACAO_BI FOR REGISTRO_OPERACAO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    NEW.DATA_HORA = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER REGISTRO_OPERACAO_BUD FOR REGISTRO_OPERACAO ACTIVE BEFORE UPDATE OR DELETE POSITION 0 AS
BEGIN
    EXCEPTION E_REGISTRO_OPERACAO;
END^

SET TERM ; ^

-- The workstations append rows and read them; changing or deleting them is
-- not theirs to do even before the trigger refuses it.
GRANT SELECT, INSERT ON REGISTRO_OPERACAO TO ROLE CORVENA_ESTACAO;
GRANT USAGE ON EXCEPTION E_REGISTRO_OPERACAO TO ROLE CORVENA_ESTACAO;
