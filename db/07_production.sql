/* Production runs and stock. The windows write a run, its output lines
   and its produced items; the stock they move is kept here, by relative
   updates only, so that concurrent movements of the same product add up:

   - an output line takes its quantity from its product when stored and
     gives it back when deleted; an altered line gives the old quantity back
     to the old product and takes the new one from the new product. Lines of
     category "R" (returned goods reused) move QUANT_DEVOLVIDA, the others
     ("P" primary, "S" secondary inputs) ESTOQUE_ATUAL;
   - a produced (or packed) item raises the stock of the product made, in
     the same way;
   - deleting a run deletes its lines and items, which give their stock
     back through the rules above. */

SET TERM ^ ;

/* A run stored without a key gets the next one of its sequence. Rows that
   arrive with a key of their own keep it. */
CREATE TRIGGER PRODUCAO_CHAVE FOR PRODUCAO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CD_PRODUCAO IS NULL) THEN
    BEGIN
        NEW.CD_PRODUCAO = NEXT VALUE FOR GEN_PRODUCAO;
        WHILE (EXISTS (SELECT 1 FROM PRODUCAO WHERE CD_PRODUCAO = NEW.CD_PRODUCAO)) DO
            NEW.CD_PRODUCAO = NEXT VALUE FOR GEN_PRODUCAO;
    END
END^

CREATE TRIGGER PRODUCAO_APAGA FOR PRODUCAO ACTIVE BEFORE DELETE POSITION 0 AS
BEGIN
    DELETE FROM SAIDA_PRODUCAO WHERE CD_PRODUCAO = OLD.CD_PRODUCAO;
    DELETE FROM ITENS_PRODUCAO WHERE CD_PRODUCAO = OLD.CD_PRODUCAO;
END^

CREATE TRIGGER SAIDA_PRODUCAO_ESTOQUE FOR SAIDA_PRODUCAO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (NOT INSERTING) THEN
    BEGIN
        IF (OLD.CATEGORIA = 'R') THEN
            UPDATE PRODUTO SET QUANT_DEVOLVIDA = COALESCE(QUANT_DEVOLVIDA, 0) + COALESCE(OLD.QUANT, 0)
            WHERE CD_PRODUTO = OLD.CD_PRODUTO;
        ELSE
            UPDATE PRODUTO SET ESTOQUE_ATUAL = COALESCE(ESTOQUE_ATUAL, 0) + COALESCE(OLD.QUANT, 0)
            WHERE CD_PRODUTO = OLD.CD_PRODUTO;
    END
    IF (NOT DELETING) THEN
    BEGIN
        IF (NEW.CATEGORIA = 'R') THEN
            UPDATE PRODUTO SET QUANT_DEVOLVIDA = COALESCE(QUANT_DEVOLVIDA, 0) - COALESCE(NEW.QUANT, 0)
            WHERE CD_PRODUTO = NEW.CD_PRODUTO;
        ELSE
            UPDATE PRODUTO SET ESTOQUE_ATUAL = COALESCE(ESTOQUE_ATUAL, 0) - COALESCE(NEW.QUANT, 0)
            WHERE CD_PRODUTO = NEW.CD_PRODUTO;
        /* taking from a product that is not there would take from nothing */
        IF (ROW_COUNT = 0) THEN
            EXCEPTION E_PRODUTO_INEXISTENTE;
    END
END^

CREATE TRIGGER ITENS_PRODUCAO_ESTOQUE FOR ITENS_PRODUCAO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (NOT INSERTING) THEN
        UPDATE PRODUTO SET ESTOQUE_ATUAL = COALESCE(ESTOQUE_ATUAL, 0) - COALESCE(OLD.QUANTIDADE, 0)
        WHERE CD_PRODUTO = OLD.CD_PRODUTO;
    IF (NOT DELETING) THEN
    BEGIN
        UPDATE PRODUTO SET ESTOQUE_ATUAL = COALESCE(ESTOQUE_ATUAL, 0) + COALESCE(NEW.QUANTIDADE, 0)
        WHERE CD_PRODUTO = NEW.CD_PRODUTO;
        IF (ROW_COUNT = 0) THEN
            EXCEPTION E_PRODUTO_INEXISTENTE;
    END
END^

SET TERM ; ^
