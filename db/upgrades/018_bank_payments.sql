-- Paying the suppliers through the bank: where the money of each supplier
-- goes, the dairy's own account and agreement with its bank, and the
-- remittance files (CNAB 240) made of the posted payment sheets with what
-- the bank's return said of each payment.

-- The supplier's bank: AG and CONTA are the branch and the account
-- (numbers), each with its check digit apart; an account of twelve digits
-- is what the files carry. The holder's CPF or CNPJ when the account is not
-- the supplier's own; a PIX key and its kind ("CPF", "CNPJ", "E-MAIL",
-- "TELEFONE", "ALEATÓRIA"). The kind of account: "CORRENTE", "POUPANÇA",
-- "PAGAMENTO".
ALTER TABLE FORNECEDOR ALTER CONTA TYPE VARCHAR(12);
ALTER TABLE FORNECEDOR ADD BANCO VARCHAR(3);
ALTER TABLE FORNECEDOR ADD AG_DV VARCHAR(1);
ALTER TABLE FORNECEDOR ADD CONTA_DV VARCHAR(1);
ALTER TABLE FORNECEDOR ADD TIPO_CONTA VARCHAR(9);
ALTER TABLE FORNECEDOR ADD CPF_CNPJ_TITULAR VARCHAR(14);
ALTER TABLE FORNECEDOR ADD TIPO_PIX VARCHAR(9);
ALTER TABLE FORNECEDOR ADD CHAVE_PIX VARCHAR(77);

-- The dairy's account, from which the suppliers are paid, and its
-- agreement with the bank ("convênio").
ALTER TABLE EMPRESA ADD BANCO VARCHAR(3);
ALTER TABLE EMPRESA ADD AGENCIA VARCHAR(5);
ALTER TABLE EMPRESA ADD AGENCIA_DV VARCHAR(1);
ALTER TABLE EMPRESA ADD CONTA VARCHAR(12);
ALTER TABLE EMPRESA ADD CONTA_DV VARCHAR(1);
ALTER TABLE EMPRESA ADD CONVENIO VARCHAR(20);

-- A remittance: one side of a posted sheet (LADO 'L' the milk, 'P' the
-- products) sent to the bank in one file, under the company's next number
-- (the bank takes each number once: it is drawn holding the company's row,
-- and never given twice, whoever asks, wherever).
CREATE SEQUENCE GEN_REMESSA;
CREATE TABLE REMESSA (
    CD_REMESSA      INTEGER NOT NULL,
    CDEMPRESA       SMALLINT NOT NULL,
    NUMERO          INTEGER NOT NULL,
    DATAFOLHA       DATE NOT NULL,
    LADO            CHAR(1) NOT NULL,
    GERADA_EM       TIMESTAMP NOT NULL,
    DATA_PAGAMENTO  DATE NOT NULL,
    BANCO           VARCHAR(3) NOT NULL,
    CONVENIO        VARCHAR(20),
    ARQUIVO         VARCHAR(60) NOT NULL,
    QUANTIDADE      INTEGER NOT NULL,
    TOTAL           NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_REMESSA PRIMARY KEY (CD_REMESSA),
    CONSTRAINT UQ_REMESSA_NUMERO UNIQUE (CDEMPRESA, NUMERO),
    CONSTRAINT FK_REMESSA_EMPRESA FOREIGN KEY (CDEMPRESA) REFERENCES EMPRESA (CDEMPRESA),
    CONSTRAINT FK_REMESSA_FOLHA FOREIGN KEY (DATAFOLHA) REFERENCES FOLHAPGTO (DATA),
    CONSTRAINT CK_REMESSA_LADO CHECK (LADO IN ('L', 'P'))
);
CREATE INDEX IX_REMESSA_FOLHA ON REMESSA (DATAFOLHA, LADO);

-- Each payment of a remittance: the sheet's line it pays, how (FORMA:
-- 'PIX', 'CREDITO' in the dairy's bank, 'TED') and where to (DESTINO, as
-- sent), and what the bank said: SITUACAO 'A' awaiting its return, 'P'
-- paid (on DATA_EFETIVACAO, with the bank's authentication), 'R' refused
-- (its occurrence codes). SEU_NUMERO is the number the file gives it and
-- the return gives back.
CREATE TABLE REMESSA_PAGAMENTO (
    CD_REMESSA          INTEGER NOT NULL,
    SEQUENCIA           INTEGER NOT NULL,
    SEU_NUMERO          VARCHAR(20) NOT NULL,
    CD_PAG_FORNECEDOR   INTEGER NOT NULL,
    CD_FORNECEDOR       INTEGER NOT NULL,
    FORMA               VARCHAR(7) NOT NULL,
    DESTINO             VARCHAR(120),
    VALOR               NUMERIC(15,2) NOT NULL,
    SITUACAO            CHAR(1) DEFAULT 'A' NOT NULL,
    OCORRENCIAS         VARCHAR(10),
    DATA_EFETIVACAO     DATE,
    VALOR_EFETIVADO     NUMERIC(15,2),
    AUTENTICACAO        VARCHAR(64),
    NOSSO_NUMERO        VARCHAR(20),
    CONSTRAINT PK_REMESSA_PAGAMENTO PRIMARY KEY (CD_REMESSA, SEQUENCIA),
    CONSTRAINT FK_REMESSA_PAGAMENTO_REMESSA FOREIGN KEY (CD_REMESSA) REFERENCES REMESSA (CD_REMESSA),
    CONSTRAINT FK_REMESSA_PAGAMENTO_LINHA FOREIGN KEY (CD_PAG_FORNECEDOR)
        REFERENCES PAGAMENTO_FORNECEDOR (CD_PAG_FORNECEDOR),
    CONSTRAINT CK_REMESSA_PAGAMENTO_SITUACAO CHECK (SITUACAO IN ('A', 'P', 'R'))
);
-- SEU_NUMERO is unique within a company (its remittance's number and the
-- payment's place), not across companies: each numbers its own files.
CREATE INDEX IX_REMESSA_PAGAMENTO_SEU ON REMESSA_PAGAMENTO (SEU_NUMERO);
CREATE INDEX IX_REMESSA_PAGAMENTO_LINHA ON REMESSA_PAGAMENTO (CD_PAG_FORNECEDOR);
CREATE INDEX IX_REMESSA_PAGAMENTO_FORN ON REMESSA_PAGAMENTO (CD_FORNECEDOR);

-- The workstations record remittances and their payments and write the
-- bank's answer into them; none is ever deleted.
GRANT SELECT, INSERT ON REMESSA TO ROLE CORVENA_ESTACAO;
GRANT SELECT, INSERT, UPDATE ON REMESSA_PAGAMENTO TO ROLE CORVENA_ESTACAO;
GRANT USAGE ON SEQUENCE GEN_REMESSA TO ROLE CORVENA_ESTACAO;
