/* The milk intake report's rows, day by day: per day and supplier the
   litres of good and acid milk and their values, the day's rows by the
   supplier's name. A period of every supplier is read one day at a time,
   so the first day's rows come at once instead of after the whole period
   is grouped and sorted (a year of a 300-supplier dairy: 0,3 s before the
   first row); one supplier's days come in one reading.

   The values are those of the day's litres at today's prices, each rounded
   to the cent (so the totals are the sums of the rows): with PRECOINDIVIDUAL
   'S' both kinds at the supplier's PRECO, otherwise good milk at the
   configured PRECO_LEITE and acid milk at PRECOLEITEACIDO. Other products
   are never counted. Litres and values are of the columns a delivery
   stores them in (a new type here, wider, would widen every parameter of
   its scale the program checks against the widest). */

SET TERM ^ ;

CREATE PROCEDURE ENTRADA_LEITE_DIAS (DTINICIO DATE, DTFIM DATE, CDFORNECEDOR INTEGER, PRECOINDIVIDUAL CHAR(1))
RETURNS (DTENTRADA DATE, NOME TYPE OF COLUMN FORNECEDOR.NOME, CD_FORNECEDOR INTEGER,
         QBOM TYPE OF COLUMN ENTRADA_PRODUTO.QUANTLTBOM, TOTBOM TYPE OF COLUMN ENTRADA_PRODUTO.VLRTOTAL,
         QACIDO TYPE OF COLUMN ENTRADA_PRODUTO.QUANTLTACIDO, TOTACIDO TYPE OF COLUMN ENTRADA_PRODUTO.VLRTOTAL,
         TOTAL TYPE OF COLUMN ENTRADA_PRODUTO.VLRTOTAL)
AS
DECLARE DE DATE;
DECLARE ATE DATE;
DECLARE PRECO TYPE OF COLUMN FORNECEDOR.PRECO;
DECLARE PRECOBOM TYPE OF COLUMN CONFIGURACAO.PRECO_LEITE;
DECLARE PRECOACIDO TYPE OF COLUMN CONFIGURACAO.PRECOLEITEACIDO;
BEGIN
    SELECT COALESCE(C.PRECO_LEITE, 0), COALESCE(C.PRECOLEITEACIDO, 0)
    FROM RDB$DATABASE LEFT JOIN CONFIGURACAO C ON C.CD_CONFIGURACAO = 1
    INTO :PRECOBOM, :PRECOACIDO;
    -- every supplier: from the first day with milk, one day at a time;
    -- one supplier: the whole period at once
    IF (CDFORNECEDOR IS NULL) THEN
    BEGIN
        SELECT MIN(E.DTENTRADA) FROM ENTRADA_PRODUTO E
        WHERE E.CD_PRODUTO = 1 AND E.DTENTRADA BETWEEN :DTINICIO AND :DTFIM
        INTO :DE;
        ATE = DE;
    END
    ELSE
    BEGIN
        DE = DTINICIO;
        ATE = DTFIM;
    END
    WHILE (DE IS NOT NULL) DO
    BEGIN
        FOR SELECT G.DTENTRADA, F.NOME, G.CD_FORNECEDOR, G.QBOM, G.QACIDO, COALESCE(F.PRECO, 0)
            FROM (SELECT E.DTENTRADA, E.CD_FORNECEDOR,
                         COALESCE(SUM(E.QUANTLTBOM), 0) AS QBOM, COALESCE(SUM(E.QUANTLTACIDO), 0) AS QACIDO
                  FROM ENTRADA_PRODUTO E
                  WHERE E.CD_PRODUTO = 1 AND E.DTENTRADA BETWEEN :DE AND :ATE
                    AND (:CDFORNECEDOR IS NULL OR E.CD_FORNECEDOR = :CDFORNECEDOR)
                  GROUP BY E.DTENTRADA, E.CD_FORNECEDOR) G
            JOIN FORNECEDOR F ON F.CD_FORNECEDOR = G.CD_FORNECEDOR
            ORDER BY G.DTENTRADA, F.NOME
            INTO :DTENTRADA, :NOME, :CD_FORNECEDOR, :QBOM, :QACIDO, :PRECO
        DO
        BEGIN
            TOTBOM = CAST(QBOM * IIF(PRECOINDIVIDUAL = 'S', PRECO, PRECOBOM) AS NUMERIC(18,2));
            TOTACIDO = CAST(QACIDO * IIF(PRECOINDIVIDUAL = 'S', PRECO, PRECOACIDO) AS NUMERIC(18,2));
            TOTAL = TOTBOM + TOTACIDO;
            SUSPEND;
        END
        IF (CDFORNECEDOR IS NULL) THEN
        BEGIN
            -- the next day with milk
            SELECT MIN(E.DTENTRADA) FROM ENTRADA_PRODUTO E
            WHERE E.CD_PRODUTO = 1 AND E.DTENTRADA > :ATE AND E.DTENTRADA <= :DTFIM
            INTO :DE;
            ATE = DE;
        END
        ELSE
            DE = NULL;
    END
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE ENTRADA_LEITE_DIAS TO ROLE CORVENA_ESTACAO;
