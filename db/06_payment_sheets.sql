/* Supplier payment sheets: building the lines of a sheet, posting its milk
   side and its products side.

   A sheet dated D pays, per supplier, the unpaid milk deliveries
   (ENTRADA_PRODUTO with CD_PRODUTO = 1), the unpaid purchases of other
   products and the open vouchers dated up to D, however old. The ticked
   vouchers (ACAO = 'S') are the supplier's haver.

   Vouchers and the two sides of a sheet: the marks are shared by the milk
   and the products windows, so the build deducts every ticked voucher on
   the milk side (TOTALHAVER) and none on the products side
   (HAVERPRODUTOS = 0). Whichever side is posted first settles the
   vouchers it deducts, and the other side stops deducting them: posting
   the milk clears a product haver still open, posting products that
   deduct vouchers takes them out of a milk haver still open. No voucher
   is ever deducted twice. */

CREATE EXCEPTION E_FOLHA_INEXISTENTE 'Não existe folha de pagamento nesta data.';
CREATE EXCEPTION E_FOLHA_LANCADA 'Esta Folha Já Foi Lançada, não pode ser mais modificada!!';
CREATE EXCEPTION E_FOLHA_JA_LANCADA 'Esta folha Já Foi Lançada';
CREATE EXCEPTION E_FOLHA_PRECO_GERAL 'Só é possivel Lançar Folha Com Preço Individual, mude para o preço individual';
CREATE EXCEPTION E_FOLHA_DESATUALIZADA 'Entradas de leite ou vales desta folha mudaram depois que ela foi montada. Monte a folha de novo (Preço Individual) antes de lançar.';
CREATE EXCEPTION E_FOLHA_LANCADA_APAGAR 'Esta folha já foi lançada e não pode ser apagada.';

/* At most one sheet is being built: only an unposted sheet
   (FOLHALANCADA = 'N') has a key in this index. */
CREATE UNIQUE INDEX UX_FOLHAPGTO_ABERTA ON FOLHAPGTO COMPUTED BY (CASE WHEN FOLHALANCADA = 'N' THEN 0 END);

/* What changed, since a sheet was built, in what its milk side pays.
   Posting must settle exactly what the lines were built from: a delivery
   or voucher stored, altered or deleted afterwards would otherwise be
   settled without being paid (or paid without existing). Every change of
   an unpaid milk delivery or an open voucher adds one row here, naming
   the supplier and the date of the row changed, and the transaction that
   changed it; rows are only ever inserted, so workstations storing milk
   never wait on each other. A sheet's posting looks only at the suppliers
   named since its build, whatever the size of the sheet. */
CREATE TABLE FOLHA_MUDANCA (
    TRANSACAO           BIGINT NOT NULL,
    CD_FORNECEDOR       INTEGER,
    DATA                DATE
);
CREATE INDEX IX_FOLHA_MUDANCA_TRANSACAO ON FOLHA_MUDANCA (TRANSACAO);

/* The last build of each sheet: changes made by this transaction or a
   later one may not be in its lines. It is the oldest read-write
   transaction open when the build began, so that a change committed
   during the build, unseen by it, still counts as later. */
CREATE TABLE FOLHA_MONTAGEM (
    DATA                DATE NOT NULL,
    TRANSACAO           BIGINT NOT NULL,
    CONSTRAINT PK_FOLHA_MONTAGEM PRIMARY KEY (DATA)
);

SET TERM ^ ;

/* A new sheet is unposted on both sides. */
CREATE TRIGGER FOLHAPGTO_INCLUI FOR FOLHAPGTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    NEW.FOLHALANCADA = COALESCE(NEW.FOLHALANCADA, 'N');
    NEW.PRODUTOSPAGOS = COALESCE(NEW.PRODUTOSPAGOS, 'N');
END^

/* Posted is final: a window writing back an older copy of the row does
   not make a posted sheet unposted again. */
CREATE TRIGGER FOLHAPGTO_ALTERA FOR FOLHAPGTO ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
    IF (OLD.FOLHALANCADA = 'S') THEN
        NEW.FOLHALANCADA = 'S';
    IF (OLD.PRODUTOSPAGOS = 'S') THEN
        NEW.PRODUTOSPAGOS = 'S';
END^

/* A sheet with either side posted is the record of a payment (its
   deliveries, purchases and vouchers point at its lines, the cash book
   holds its money): it cannot be deleted. A sheet being built goes with
   its lines and its build, so that a sheet created again for the date is
   built afresh (its first build ticks the open vouchers). */
CREATE TRIGGER FOLHAPGTO_APAGA FOR FOLHAPGTO ACTIVE BEFORE DELETE POSITION 0 AS
BEGIN
    IF (OLD.FOLHALANCADA = 'S' OR OLD.PRODUTOSPAGOS = 'S') THEN
        EXCEPTION E_FOLHA_LANCADA_APAGAR;
    DELETE FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = OLD.DATA;
    DELETE FROM FOLHA_MONTAGEM WHERE DATA = OLD.DATA;
END^

/* The milk a sheet pays: deliveries of milk (product 1) not yet paid.
   A row settled by a posting (PAGO 'N' to 'S' with a line's key) leaves
   every sheet still to be built: that is no change to log, and it is
   tested first, since a posting settles every row of its sheet. */
CREATE TRIGGER ENTRADA_PRODUTO_FOLHA FOR ENTRADA_PRODUTO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (OLD.PAGO = 'N' AND NEW.PAGO = 'S' AND NEW.CD_PAG_FORNECEDOR IS NOT NULL) THEN
            EXIT;
        IF (NEW.PAGO IS NOT DISTINCT FROM OLD.PAGO
            AND NEW.QUANTLTBOM IS NOT DISTINCT FROM OLD.QUANTLTBOM
            AND NEW.QUANTLTACIDO IS NOT DISTINCT FROM OLD.QUANTLTACIDO
            AND NEW.CD_FORNECEDOR IS NOT DISTINCT FROM OLD.CD_FORNECEDOR
            AND NEW.DTENTRADA IS NOT DISTINCT FROM OLD.DTENTRADA
            AND NEW.CD_PRODUTO IS NOT DISTINCT FROM OLD.CD_PRODUTO) THEN
            EXIT;
    END
    IF (NOT INSERTING AND OLD.CD_PRODUTO = 1 AND OLD.PAGO = 'N') THEN
        INSERT INTO FOLHA_MUDANCA (TRANSACAO, CD_FORNECEDOR, DATA)
        VALUES (CURRENT_TRANSACTION, OLD.CD_FORNECEDOR, OLD.DTENTRADA);
    IF (NOT DELETING AND NEW.CD_PRODUTO = 1 AND NEW.PAGO = 'N'
        AND (INSERTING OR NOT (OLD.CD_PRODUTO = 1 AND OLD.PAGO = 'N')
             OR NEW.CD_FORNECEDOR IS DISTINCT FROM OLD.CD_FORNECEDOR
             OR NEW.DTENTRADA IS DISTINCT FROM OLD.DTENTRADA)) THEN
        INSERT INTO FOLHA_MUDANCA (TRANSACAO, CD_FORNECEDOR, DATA)
        VALUES (CURRENT_TRANSACTION, NEW.CD_FORNECEDOR, NEW.DTENTRADA);
END^

/* The vouchers a sheet deducts: open vouchers (their ticks and values),
   settled by a posting as deliveries are. */
CREATE TRIGGER ADIANTAMENTO_FOLHA FOR ADIANTAMENTO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (OLD.PAGO = 'N' AND NEW.PAGO = 'S' AND NEW.CD_PAG_FORNECEDOR IS NOT NULL) THEN
            EXIT;
        IF (NEW.PAGO IS NOT DISTINCT FROM OLD.PAGO
            AND NEW.ACAO IS NOT DISTINCT FROM OLD.ACAO
            AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR
            AND NEW.CD_FORNECEDOR IS NOT DISTINCT FROM OLD.CD_FORNECEDOR
            AND NEW.DTVALE IS NOT DISTINCT FROM OLD.DTVALE) THEN
            EXIT;
    END
    IF (NOT INSERTING AND OLD.PAGO = 'N') THEN
        INSERT INTO FOLHA_MUDANCA (TRANSACAO, CD_FORNECEDOR, DATA)
        VALUES (CURRENT_TRANSACTION, OLD.CD_FORNECEDOR, OLD.DTVALE);
    IF (NOT DELETING AND NEW.PAGO = 'N'
        AND (INSERTING OR OLD.PAGO IS DISTINCT FROM 'N'
             OR NEW.CD_FORNECEDOR IS DISTINCT FROM OLD.CD_FORNECEDOR
             OR NEW.DTVALE IS DISTINCT FROM OLD.DTVALE)) THEN
        INSERT INTO FOLHA_MUDANCA (TRANSACAO, CD_FORNECEDOR, DATA)
        VALUES (CURRENT_TRANSACTION, NEW.CD_FORNECEDOR, NEW.DTVALE);
END^

/* Builds (or rebuilds) the lines of the sheet of PDTPAGAMENTO: one line
   per supplier, active or not, with an unpaid delivery, an unpaid purchase
   or an open voucher up to that date. Good milk is valued at the general
   price (PPRECOINDIVIDUAL 'N') or at the supplier's own PRECO ('S'); acid
   milk at the general acid price in both modes.

   The first build ticks the period's open vouchers; a rebuild keeps the
   marks, updates the existing lines in place (their keys stay), drops the
   lines of suppliers with nothing left to pay, and leaves the products
   columns alone once the products of the sheet are paid. Amounts are
   rounded to cents; ADESCONTAR is the part of the haver the milk does
   not cover. The sheet's totals are refreshed from its lines, and its
   build recorded for the posting (FOLHA_MUDANCA). */
CREATE PROCEDURE MONTAFOLHA (PDTPAGAMENTO DATE, PPRECOINDIVIDUAL CHAR(1)) AS
DECLARE DESDE BIGINT;
DECLARE LANCADA CHAR(1);
DECLARE PRODUTOS_PAGOS CHAR(1);
DECLARE PRECO_BOM NUMERIC(15,2);
DECLARE PRECO_ACIDO NUMERIC(15,2);
DECLARE CREDITO NUMERIC(18,2);
DECLARE HAVER NUMERIC(18,2);
DECLARE LIQUIDO NUMERIC(18,2);
DECLARE OUTROS NUMERIC(18,2);
DECLARE HAVER_PRODUTOS NUMERIC(18,2);
DECLARE LIQUIDO_PRODUTOS NUMERIC(18,2);
BEGIN
    /* Locking the sheet's row makes two builds of one sheet take turns. */
    SELECT FOLHALANCADA, PRODUTOSPAGOS FROM FOLHAPGTO WHERE DATA = :PDTPAGAMENTO
    WITH LOCK INTO :LANCADA, :PRODUTOS_PAGOS;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_FOLHA_INEXISTENTE;
    IF (LANCADA = 'S') THEN
        EXCEPTION E_FOLHA_LANCADA;
    PRODUTOS_PAGOS = COALESCE(PRODUTOS_PAGOS, 'N');

    /* Before anything is read: a change by a transaction open now may be
       committed too late for this build to see it. Read-only transactions
       change nothing. */
    SELECT MIN(MON$TRANSACTION_ID) FROM MON$TRANSACTIONS WHERE MON$READ_ONLY = 0 INTO :DESDE;
    DESDE = MINVALUE(COALESCE(DESDE, CURRENT_TRANSACTION), CURRENT_TRANSACTION);

    PRECO_BOM = 0;
    PRECO_ACIDO = 0;
    SELECT COALESCE(PRECO_LEITE, 0), COALESCE(PRECOLEITEACIDO, 0) FROM CONFIGURACAO
    WHERE CD_CONFIGURACAO = 1 INTO :PRECO_BOM, :PRECO_ACIDO;

    IF (NOT EXISTS (SELECT 1 FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO)) THEN
        UPDATE ADIANTAMENTO SET ACAO = 'S'
        WHERE PAGO = 'N' AND DTVALE <= :PDTPAGAMENTO AND ACAO IS DISTINCT FROM 'S';

    /* One statement builds, refreshes and drops the lines. Its source has
       a row per supplier with something to pay (A.PAGAR = 1) or with a
       line already (A.PAGAR = 0 when nothing is left to pay). */
    MERGE INTO PAGAMENTO_FORNECEDOR L
    USING (
        SELECT A.CD_FORNECEDOR, COALESCE(F.NOME, A.NOME) AS NOME, A.BOM, A.ACIDO, A.OUTROS, A.HAVER,
               IIF(A.ITENS_LEITE > 0 OR (A.ITENS > 0 AND :PRODUTOS_PAGOS <> 'S'), 1, 0) AS PAGAR,
               IIF(:PPRECOINDIVIDUAL = 'S', COALESCE(F.PRECO, 0), :PRECO_BOM) AS PRECO_BOM,
               ROUND(A.BOM * IIF(:PPRECOINDIVIDUAL = 'S', COALESCE(F.PRECO, 0), :PRECO_BOM)
                     + A.ACIDO * :PRECO_ACIDO, 2) AS CREDITO
        /* One pass over the unpaid intakes, grouped by supplier and
           product; milk and purchases are told apart on the groups. */
        FROM (SELECT X.CD_FORNECEDOR, MAX(X.NOME) AS NOME,
                     SUM(IIF(X.CD_PRODUTO = 1, COALESCE(X.BOM, 0), 0)) AS BOM,
                     SUM(IIF(X.CD_PRODUTO = 1, COALESCE(X.ACIDO, 0), 0)) AS ACIDO,
                     SUM(IIF(X.CD_PRODUTO <> 1, COALESCE(X.OUTROS, 0), 0)) AS OUTROS,
                     SUM(X.HAVER) AS HAVER,
                     SUM(X.ITENS) AS ITENS,
                     SUM(IIF(X.CD_PRODUTO = 1 OR X.ITENS_VALE = 1, X.ITENS, 0)) AS ITENS_LEITE
              FROM (SELECT E.CD_FORNECEDOR, E.CD_PRODUTO, CAST(NULL AS VARCHAR(60)) AS NOME,
                           SUM(E.QUANTLTBOM) AS BOM, SUM(E.QUANTLTACIDO) AS ACIDO,
                           SUM(E.VLRTOTAL) AS OUTROS, CAST(0 AS NUMERIC(18,2)) AS HAVER,
                           COUNT(*) AS ITENS, 0 AS ITENS_VALE
                    FROM ENTRADA_PRODUTO E
                    WHERE E.PAGO = 'N' AND E.DTENTRADA <= :PDTPAGAMENTO
                    GROUP BY E.CD_FORNECEDOR, E.CD_PRODUTO
                    UNION ALL
                    SELECT V.CD_FORNECEDOR, NULL, NULL, 0, 0, 0,
                           SUM(IIF(V.ACAO = 'S', COALESCE(V.VALOR, 0), 0)), COUNT(*), 1
                    FROM ADIANTAMENTO V
                    WHERE V.PAGO = 'N' AND V.DTVALE <= :PDTPAGAMENTO
                    GROUP BY V.CD_FORNECEDOR
                    UNION ALL
                    SELECT P.CD_FORNECEDOR, NULL, P.NOME, 0, 0, 0, 0, 0, 0
                    FROM PAGAMENTO_FORNECEDOR P
                    WHERE P.DATAFOLHA = :PDTPAGAMENTO) X
              GROUP BY X.CD_FORNECEDOR) A
        LEFT JOIN FORNECEDOR F ON F.CD_FORNECEDOR = A.CD_FORNECEDOR
    ) S
    ON L.DATAFOLHA = :PDTPAGAMENTO AND L.CD_FORNECEDOR = S.CD_FORNECEDOR
    /* Nothing left to pay: the line goes, unless it records paid
       products (then only its milk side is emptied). Once the products
       are paid, purchases alone make no line. */
    WHEN MATCHED AND S.PAGAR = 0 AND (:PRODUTOS_PAGOS <> 'S' OR COALESCE(L.TOTALOUTROS, 0) <= 0) THEN
        DELETE
    WHEN MATCHED AND S.PAGAR = 0 THEN UPDATE SET
        QUANTLTBOM = 0, QUANTLTACIDO = 0, TOTALCREDITO = 0, TOTALHAVER = 0, LIQUIDO = 0, ADESCONTAR = 0
    WHEN MATCHED THEN UPDATE SET
        NOME = S.NOME,
        QUANTLTBOM = S.BOM,
        QUANTLTACIDO = S.ACIDO,
        PRECOLTBOM = S.PRECO_BOM,
        PRECOLTACIDO = :PRECO_ACIDO,
        TOTALCREDITO = S.CREDITO,
        TOTALHAVER = S.HAVER,
        LIQUIDO = S.CREDITO - S.HAVER,
        ADESCONTAR = IIF(S.HAVER > S.CREDITO, S.HAVER - S.CREDITO, 0),
        TOTALOUTROS = IIF(:PRODUTOS_PAGOS = 'S', L.TOTALOUTROS, S.OUTROS),
        HAVERPRODUTOS = IIF(:PRODUTOS_PAGOS = 'S', L.HAVERPRODUTOS, 0),
        LIQUIDOPRODUTOS = IIF(:PRODUTOS_PAGOS = 'S', L.LIQUIDOPRODUTOS, S.OUTROS)
    WHEN NOT MATCHED AND S.PAGAR = 1 THEN INSERT
        (CD_PAG_FORNECEDOR, DATAFOLHA, CD_FORNECEDOR, NOME, QUANTLTBOM, QUANTLTACIDO,
         PRECOLTBOM, PRECOLTACIDO, TOTALCREDITO, TOTALHAVER, LIQUIDO, ADESCONTAR,
         TOTALOUTROS, HAVERPRODUTOS, LIQUIDOPRODUTOS)
    VALUES
        (NEXT VALUE FOR GEN_PAG_FORNECEDOR, :PDTPAGAMENTO, S.CD_FORNECEDOR, S.NOME, S.BOM, S.ACIDO,
         S.PRECO_BOM, :PRECO_ACIDO, S.CREDITO, S.HAVER, S.CREDITO - S.HAVER,
         IIF(S.HAVER > S.CREDITO, S.HAVER - S.CREDITO, 0),
         IIF(:PRODUTOS_PAGOS = 'S', 0, S.OUTROS), 0, IIF(:PRODUTOS_PAGOS = 'S', 0, S.OUTROS));

    SELECT SUM(CAST(TOTALCREDITO AS NUMERIC(15,2))), SUM(CAST(TOTALHAVER AS NUMERIC(15,2))),
           SUM(CAST(LIQUIDO AS NUMERIC(15,2))), SUM(TOTALOUTROS), SUM(HAVERPRODUTOS), SUM(LIQUIDOPRODUTOS)
    FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO
    INTO :CREDITO, :HAVER, :LIQUIDO, :OUTROS, :HAVER_PRODUTOS, :LIQUIDO_PRODUTOS;
    UPDATE FOLHAPGTO SET
        TOTALCREDITO = COALESCE(:CREDITO, 0),
        TOTALDEBITO = COALESCE(:HAVER, 0),
        TOTALPAGO = COALESCE(:LIQUIDO, 0),
        TOTALOUTROS = COALESCE(:OUTROS, 0),
        HAVERPRODUTOS = COALESCE(:HAVER_PRODUTOS, 0),
        LIQUIDOPRODUTOS = COALESCE(:LIQUIDO_PRODUTOS, 0),
        LANCAR = :PPRECOINDIVIDUAL
    WHERE DATA = :PDTPAGAMENTO;

    UPDATE OR INSERT INTO FOLHA_MONTAGEM (DATA, TRANSACAO) VALUES (:PDTPAGAMENTO, :DESDE) MATCHING (DATA);
    /* Only one sheet is being built: older changes concern no sheet. */
    DELETE FROM FOLHA_MUDANCA WHERE TRANSACAO < :DESDE;
END^

CREATE PROCEDURE MONTAPAGAMENTOFORNECEDORGERAL (PDTPAGAMENTO DATE) AS
BEGIN
    EXECUTE PROCEDURE MONTAFOLHA :PDTPAGAMENTO, 'N';
END^

CREATE PROCEDURE MONTAPAGAMENTOFORNECEDOR (PDTPAGAMENTO DATE) AS
BEGIN
    EXECUTE PROCEDURE MONTAFOLHA :PDTPAGAMENTO, 'S';
END^

/* Posts the milk side of the sheet of PDTPAGAMENTO: each line's deliveries
   and ticked vouchers of the period are settled (PAGO 'S' and the line's
   key), the vouchers leave their supplier's TOTAL_DEBITO, and the sheet
   becomes posted. Only a sheet built with the individual prices is
   posted, and only while its lines still match the deliveries and ticked
   vouchers: the suppliers named in FOLHA_MUDANCA since the build are
   compared with their lines (a delivery or voucher stored, altered or
   deleted after the build would otherwise be settled without being paid,
   or paid without existing). */
CREATE PROCEDURE LANCAFOLHA (PDTPAGAMENTO DATE) AS
DECLARE LANCADA CHAR(1);
DECLARE LANCAR CHAR(1);
DECLARE PRODUTOS_PAGOS CHAR(1);
DECLARE DESDE BIGINT;
DECLARE FORNECEDOR INTEGER;
DECLARE BOM NUMERIC(18,2);
DECLARE ACIDO NUMERIC(18,2);
DECLARE HAVER NUMERIC(18,2);
DECLARE HAVER_PRODUTOS NUMERIC(18,2);
DECLARE LIQUIDO_PRODUTOS NUMERIC(18,2);
BEGIN
    SELECT FOLHALANCADA, LANCAR, PRODUTOSPAGOS FROM FOLHAPGTO WHERE DATA = :PDTPAGAMENTO
    WITH LOCK INTO :LANCADA, :LANCAR, :PRODUTOS_PAGOS;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_FOLHA_INEXISTENTE;
    IF (LANCADA IS DISTINCT FROM 'N') THEN
        EXCEPTION E_FOLHA_JA_LANCADA;
    IF (LANCAR IS DISTINCT FROM 'S') THEN
        EXCEPTION E_FOLHA_PRECO_GERAL;

    SELECT TRANSACAO FROM FOLHA_MONTAGEM WHERE DATA = :PDTPAGAMENTO INTO :DESDE;
    IF (DESDE IS NULL) THEN
        EXCEPTION E_FOLHA_DESATUALIZADA;
    FOR SELECT DISTINCT CD_FORNECEDOR FROM FOLHA_MUDANCA
        WHERE TRANSACAO >= :DESDE AND DATA <= :PDTPAGAMENTO
        INTO :FORNECEDOR DO
    BEGIN
        SELECT COALESCE(CAST(QUANTLTBOM AS NUMERIC(18,2)), 0), COALESCE(CAST(QUANTLTACIDO AS NUMERIC(18,2)), 0),
               COALESCE(CAST(TOTALHAVER AS NUMERIC(18,2)), 0)
        FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO AND CD_FORNECEDOR = :FORNECEDOR
        INTO :BOM, :ACIDO, :HAVER;
        /* a supplier without a line has nothing settled by this sheet */
        IF (ROW_COUNT > 0) THEN
        BEGIN
            /* the supplier's index, not the date's (which would read
               every row up to the date) */
            SELECT :BOM - COALESCE(SUM(QUANTLTBOM), 0), :ACIDO - COALESCE(SUM(QUANTLTACIDO), 0)
            FROM ENTRADA_PRODUTO
            WHERE CD_FORNECEDOR = :FORNECEDOR AND DTENTRADA <= :PDTPAGAMENTO AND CD_PRODUTO = 1 AND PAGO = 'N'
            PLAN (ENTRADA_PRODUTO INDEX (IX_ENTRADA_PRODUTO_FORN))
            INTO :BOM, :ACIDO;
            SELECT :HAVER - COALESCE(SUM(VALOR), 0) FROM ADIANTAMENTO
            WHERE CD_FORNECEDOR = :FORNECEDOR AND DTVALE <= :PDTPAGAMENTO AND ACAO = 'S' AND PAGO = 'N'
            PLAN (ADIANTAMENTO INDEX (IX_ADIANTAMENTO_FORN))
            INTO :HAVER;
            IF (BOM <> 0 OR ACIDO <> 0 OR HAVER <> 0) THEN
                EXCEPTION E_FOLHA_DESATUALIZADA;
        END
    END

    MERGE INTO FORNECEDOR F
    USING (SELECT V.CD_FORNECEDOR, SUM(V.VALOR) AS VALOR
           FROM ADIANTAMENTO V
           JOIN PAGAMENTO_FORNECEDOR L
             ON L.DATAFOLHA = :PDTPAGAMENTO AND L.CD_FORNECEDOR = V.CD_FORNECEDOR
           WHERE V.ACAO = 'S' AND V.PAGO = 'N' AND V.DTVALE <= :PDTPAGAMENTO
           GROUP BY V.CD_FORNECEDOR) S
    ON F.CD_FORNECEDOR = S.CD_FORNECEDOR
    WHEN MATCHED THEN UPDATE SET TOTAL_DEBITO = TOTAL_DEBITO - COALESCE(S.VALOR, 0);

    /* Settling in one pass over the period's rows, in the order they lie
       (by date), each taking its line's key from a hash of the sheet's
       lines: "+ 0" keeps the indexes out of the join, which would
       otherwise reach each supplier's rows through its index, jumping
       from page to page (about a third dearer). */
    MERGE INTO ADIANTAMENTO V
    USING (SELECT CD_FORNECEDOR + 0 AS FORNECEDOR, CD_PAG_FORNECEDOR FROM PAGAMENTO_FORNECEDOR
           WHERE DATAFOLHA = :PDTPAGAMENTO) L
    ON V.CD_FORNECEDOR + 0 = L.FORNECEDOR AND V.ACAO = 'S' AND V.PAGO = 'N'
       AND V.DTVALE <= :PDTPAGAMENTO
    WHEN MATCHED THEN UPDATE SET PAGO = 'S', CD_PAG_FORNECEDOR = L.CD_PAG_FORNECEDOR;

    MERGE INTO ENTRADA_PRODUTO E
    USING (SELECT CD_FORNECEDOR + 0 AS FORNECEDOR, CD_PAG_FORNECEDOR FROM PAGAMENTO_FORNECEDOR
           WHERE DATAFOLHA = :PDTPAGAMENTO) L
    ON E.CD_FORNECEDOR + 0 = L.FORNECEDOR AND E.CD_PRODUTO = 1 AND E.PAGO = 'N'
       AND E.DTENTRADA <= :PDTPAGAMENTO
    WHEN MATCHED THEN UPDATE SET PAGO = 'S', CD_PAG_FORNECEDOR = L.CD_PAG_FORNECEDOR;

    UPDATE FOLHAPGTO SET FOLHALANCADA = 'S' WHERE DATA = :PDTPAGAMENTO;

    /* The vouchers are settled now: products still to be paid deduct none. */
    IF (PRODUTOS_PAGOS IS DISTINCT FROM 'S'
        AND EXISTS (SELECT 1 FROM PAGAMENTO_FORNECEDOR
                    WHERE DATAFOLHA = :PDTPAGAMENTO AND HAVERPRODUTOS <> 0)) THEN
    BEGIN
        UPDATE PAGAMENTO_FORNECEDOR SET HAVERPRODUTOS = 0, LIQUIDOPRODUTOS = TOTALOUTROS
        WHERE DATAFOLHA = :PDTPAGAMENTO AND HAVERPRODUTOS <> 0;
        SELECT SUM(HAVERPRODUTOS), SUM(LIQUIDOPRODUTOS) FROM PAGAMENTO_FORNECEDOR
        WHERE DATAFOLHA = :PDTPAGAMENTO INTO :HAVER_PRODUTOS, :LIQUIDO_PRODUTOS;
        UPDATE FOLHAPGTO SET HAVERPRODUTOS = COALESCE(:HAVER_PRODUTOS, 0),
                             LIQUIDOPRODUTOS = COALESCE(:LIQUIDO_PRODUTOS, 0)
        WHERE DATA = :PDTPAGAMENTO;
    END
END^

/* Posts the products side of the sheet of PDTPAGAMENTO. The lines taking
   part are those with a product credit (TOTALOUTROS > 0). Their product
   columns are first brought up to date with the purchases being settled
   now (no purchase is settled without being paid), and a line that
   deducts vouchers on the products side deducts exactly the ticked
   vouchers it settles. Purchases and those vouchers get PAGO 'S' and the
   line's key; the vouchers leave TOTAL_DEBITO and, while the milk side is
   not posted, its haver. */
CREATE PROCEDURE LANCAFOLHAPRODUTOS (PDTPAGAMENTO DATE) AS
DECLARE LANCADA CHAR(1);
DECLARE PRODUTOS_PAGOS CHAR(1);
DECLARE HAVER NUMERIC(18,2);
DECLARE LIQUIDO NUMERIC(18,2);
DECLARE OUTROS NUMERIC(18,2);
DECLARE HAVER_PRODUTOS NUMERIC(18,2);
DECLARE LIQUIDO_PRODUTOS NUMERIC(18,2);
BEGIN
    SELECT FOLHALANCADA, PRODUTOSPAGOS FROM FOLHAPGTO WHERE DATA = :PDTPAGAMENTO
    WITH LOCK INTO :LANCADA, :PRODUTOS_PAGOS;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_FOLHA_INEXISTENTE;
    IF (TRIM(COALESCE(PRODUTOS_PAGOS, '')) NOT IN ('', 'N')) THEN
        EXCEPTION E_FOLHA_JA_LANCADA;

    MERGE INTO PAGAMENTO_FORNECEDOR L
    USING (SELECT P.CD_PAG_FORNECEDOR,
                  (SELECT SUM(E.VLRTOTAL) FROM ENTRADA_PRODUTO E
                   WHERE E.CD_FORNECEDOR = P.CD_FORNECEDOR AND E.CD_PRODUTO <> 1
                     AND E.PAGO = 'N' AND E.DTENTRADA <= :PDTPAGAMENTO) AS OUTROS,
                  (SELECT SUM(V.VALOR) FROM ADIANTAMENTO V
                   WHERE V.CD_FORNECEDOR = P.CD_FORNECEDOR AND V.ACAO = 'S'
                     AND V.PAGO = 'N' AND V.DTVALE <= :PDTPAGAMENTO) AS HAVER
           FROM PAGAMENTO_FORNECEDOR P
           WHERE P.DATAFOLHA = :PDTPAGAMENTO AND P.TOTALOUTROS > 0) S
    ON L.CD_PAG_FORNECEDOR = S.CD_PAG_FORNECEDOR
    WHEN MATCHED THEN UPDATE SET
        TOTALOUTROS = COALESCE(S.OUTROS, 0),
        HAVERPRODUTOS = IIF(L.HAVERPRODUTOS > 0, COALESCE(S.HAVER, 0), 0),
        LIQUIDOPRODUTOS = COALESCE(S.OUTROS, 0) - IIF(L.HAVERPRODUTOS > 0, COALESCE(S.HAVER, 0), 0);

    MERGE INTO FORNECEDOR F
    USING (SELECT V.CD_FORNECEDOR, SUM(V.VALOR) AS VALOR
           FROM ADIANTAMENTO V
           JOIN PAGAMENTO_FORNECEDOR L
             ON L.DATAFOLHA = :PDTPAGAMENTO AND L.CD_FORNECEDOR = V.CD_FORNECEDOR
           WHERE L.TOTALOUTROS > 0 AND L.HAVERPRODUTOS > 0
             AND V.ACAO = 'S' AND V.PAGO = 'N' AND V.DTVALE <= :PDTPAGAMENTO
           GROUP BY V.CD_FORNECEDOR) S
    ON F.CD_FORNECEDOR = S.CD_FORNECEDOR
    WHEN MATCHED THEN UPDATE SET TOTAL_DEBITO = TOTAL_DEBITO - COALESCE(S.VALOR, 0);

    MERGE INTO ADIANTAMENTO V
    USING (SELECT CD_FORNECEDOR, CD_PAG_FORNECEDOR FROM PAGAMENTO_FORNECEDOR
           WHERE DATAFOLHA = :PDTPAGAMENTO AND TOTALOUTROS > 0 AND HAVERPRODUTOS > 0) L
    ON V.CD_FORNECEDOR = L.CD_FORNECEDOR AND V.ACAO = 'S' AND V.PAGO = 'N'
       AND V.DTVALE <= :PDTPAGAMENTO
    WHEN MATCHED THEN UPDATE SET PAGO = 'S', CD_PAG_FORNECEDOR = L.CD_PAG_FORNECEDOR
    WHEN NOT MATCHED AND 1 = 0 THEN INSERT (CD_ADIANTAMENTO) VALUES (0);

    MERGE INTO ENTRADA_PRODUTO E
    USING (SELECT CD_FORNECEDOR, CD_PAG_FORNECEDOR FROM PAGAMENTO_FORNECEDOR
           WHERE DATAFOLHA = :PDTPAGAMENTO AND TOTALOUTROS > 0) L
    ON E.CD_FORNECEDOR = L.CD_FORNECEDOR AND E.CD_PRODUTO <> 1 AND E.PAGO = 'N'
       AND E.DTENTRADA <= :PDTPAGAMENTO
    WHEN MATCHED THEN UPDATE SET PAGO = 'S', CD_PAG_FORNECEDOR = L.CD_PAG_FORNECEDOR
    WHEN NOT MATCHED AND 1 = 0 THEN INSERT (CD_ENTRADA) VALUES (0);

    IF (LANCADA IS DISTINCT FROM 'S') THEN
        UPDATE PAGAMENTO_FORNECEDOR SET TOTALHAVER = 0, LIQUIDO = TOTALCREDITO, ADESCONTAR = 0
        WHERE DATAFOLHA = :PDTPAGAMENTO AND TOTALOUTROS > 0 AND HAVERPRODUTOS > 0;

    SELECT SUM(CAST(TOTALHAVER AS NUMERIC(15,2))), SUM(CAST(LIQUIDO AS NUMERIC(15,2))),
           SUM(TOTALOUTROS), SUM(HAVERPRODUTOS), SUM(LIQUIDOPRODUTOS)
    FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO
    INTO :HAVER, :LIQUIDO, :OUTROS, :HAVER_PRODUTOS, :LIQUIDO_PRODUTOS;
    UPDATE FOLHAPGTO SET
        PRODUTOSPAGOS = 'S',
        TOTALOUTROS = COALESCE(:OUTROS, 0),
        HAVERPRODUTOS = COALESCE(:HAVER_PRODUTOS, 0),
        LIQUIDOPRODUTOS = COALESCE(:LIQUIDO_PRODUTOS, 0)
    WHERE DATA = :PDTPAGAMENTO;
    IF (LANCADA IS DISTINCT FROM 'S') THEN
        UPDATE FOLHAPGTO SET TOTALDEBITO = COALESCE(:HAVER, 0), TOTALPAGO = COALESCE(:LIQUIDO, 0)
        WHERE DATA = :PDTPAGAMENTO;
END^

SET TERM ; ^
