-- The deliveries and vouchers still to be paid, by date: a payment sheet
-- posted reaches the rows it settles without reading the settled history
-- before them (a year of it, or ten).

CREATE INDEX IX_ENTRADA_PRODUTO_PAGO ON ENTRADA_PRODUTO (PAGO, DTENTRADA);
CREATE INDEX IX_ADIANTAMENTO_PAGO ON ADIANTAMENTO (PAGO, DTVALE);
