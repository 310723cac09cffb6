/* Settling the notes of a receipt on the server, in one call instead of
   three statements per note: a customer paying off hundreds of notes at
   once waits for one round trip, not for more than a thousand. */

SET TERM ^ ;

/* Settles the open notes of customer PCDCLIENTE (only note PCDPEDIDO when
   it is given), oldest (lowest number) first, with PVALOR while it lasts:
   a note the rest covers is paid in full (PAGO 'S'); the first one it does
   not cover is lowered by the rest and stays open. Each note is locked as
   it is read, so what it owes cannot change under the receipt; FALTA only
   goes down by the amount settled, and each note touched gets its link to
   the receipt PCDPAGAMENTO with that amount. PAGAS counts the notes paid
   in full; PARCELA is 1 when one was left partly paid. */

CREATE PROCEDURE BAIXA_NOTAS (PCDPAGAMENTO INTEGER, PCDCLIENTE INTEGER, PCDPEDIDO INTEGER,
                              PVALOR NUMERIC(15,2))
RETURNS (PAGAS INTEGER, PARCELA SMALLINT) AS
DECLARE NOTA INTEGER;
DECLARE DEVIDO NUMERIC(15,2);
DECLARE BAIXA NUMERIC(15,2);
DECLARE ITEM INTEGER;
BEGIN
    PAGAS = 0;
    PARCELA = 0;
    /* FALTA + 0: the customer's notes are few, the open notes of all
       customers are many; found through the customer (or the number) */
    FOR SELECT CD_PEDIDO, FALTA FROM PEDIDO
        WHERE CD_CLIENTE = :PCDCLIENTE
          AND CD_PEDIDO BETWEEN COALESCE(:PCDPEDIDO, -2147483648) AND COALESCE(:PCDPEDIDO, 2147483647)
          AND FALTA + 0 > 0
        ORDER BY CD_PEDIDO
        WITH LOCK
        INTO :NOTA, :DEVIDO DO
    BEGIN
        IF (PVALOR <= 0) THEN
            LEAVE;
        IF (PVALOR >= DEVIDO) THEN
        BEGIN
            BAIXA = DEVIDO;
            PAGAS = PAGAS + 1;
        END
        ELSE
        BEGIN
            BAIXA = PVALOR;
            PARCELA = 1;
        END
        PVALOR = PVALOR - BAIXA;
        UPDATE PEDIDO SET FALTA = FALTA - :BAIXA, PAGO = IIF(:BAIXA = :DEVIDO, 'S', 'N')
        WHERE CD_PEDIDO = :NOTA;
        EXECUTE PROCEDURE INCREMENTA_ITENS_PAGAMENTO RETURNING_VALUES :ITEM;
        INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR)
        VALUES (:ITEM, :PCDPAGAMENTO, :NOTA, :BAIXA);
    END
END^

SET TERM ; ^
