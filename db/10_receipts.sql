/* Receipts of open notes and the search of received cheques. */

/* The open notes ("... FROM PEDIDO P ... WHERE FALTA > 0"), read by the
   receipts window whenever it opens or a receipt settles a note. */
CREATE INDEX IX_PEDIDO_FALTA ON PEDIDO (FALTA);

/* The criteria of the cheque maintenance and query windows: received
   between two dates, issuer beginning with a text, written off between two
   dates or with a type. Due dates, customers and numbers with accounts
   have their indexes already. */
CREATE INDEX IX_CHEQUE_RECEBIMENTO ON CHEQUE (DT_RECEBIMENTO);
CREATE INDEX IX_CHEQUE_EMITENTE ON CHEQUE (EMITENTE);
CREATE INDEX IX_CHEQUE_BAIXA ON CHEQUE (DTBAIXA);
CREATE INDEX IX_CHEQUE_TIPOSAIDA ON CHEQUE (CD_TIPOSAIDA, DTBAIXA);
