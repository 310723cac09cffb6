-- Each sale line carries the date of its sale, kept by the database: the
-- sales of a period summed per product read the lines of the period by
-- their own index instead of joining every line to its sale (a year of
-- sales in a third of the time). The column is never written by the
-- program; the date of a line is always its sale's.

ALTER TABLE ITENS_PEDIDOS ADD DATA DATE;
CREATE INDEX IX_ITENS_PEDIDOS_DATA ON ITENS_PEDIDOS (DATA);

SET TERM ^ ;

/* A line stored or moved to another sale takes that sale's date. */
CREATE TRIGGER ITENS_PEDIDOS_DATA FOR ITENS_PEDIDOS ACTIVE BEFORE INSERT OR UPDATE POSITION 5 AS
BEGIN
    NEW.DATA = (SELECT P.DATA FROM PEDIDO P WHERE P.CD_PEDIDO = NEW.CD_PEDIDO);
END^

/* A sale whose date changes takes its lines along. */
CREATE TRIGGER PEDIDO_DATA_ITENS FOR PEDIDO ACTIVE AFTER UPDATE POSITION 5 AS
BEGIN
    IF (NEW.DATA IS DISTINCT FROM OLD.DATA) THEN
        UPDATE ITENS_PEDIDOS SET DATA = NEW.DATA WHERE CD_PEDIDO = NEW.CD_PEDIDO;
END^

/* The stock as before, except that a line altered without changing its
   product or quantity (its date following the sale's) leaves the product's
   row alone: nothing moves, and no other sale of that product waits. */
CREATE OR ALTER TRIGGER ITENS_PEDIDOS_ESTOQUE FOR ITENS_PEDIDOS ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (UPDATING AND NEW.CD_PRODUTO IS NOT DISTINCT FROM OLD.CD_PRODUTO
        AND NEW.QUANTIDADE IS NOT DISTINCT FROM OLD.QUANTIDADE) THEN
        EXIT;
    IF (NOT INSERTING) THEN
        UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + COALESCE(OLD.QUANTIDADE, 0)
        WHERE CD_PRODUTO = OLD.CD_PRODUTO;
    IF (NOT DELETING) THEN
        UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL - COALESCE(NEW.QUANTIDADE, 0)
        WHERE CD_PRODUTO = NEW.CD_PRODUTO;
END^

SET TERM ; ^
