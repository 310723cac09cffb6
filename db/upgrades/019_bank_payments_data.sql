-- The branch and account the supplier registry kept as text ("0123",
-- "45678-9") become the numbers and check digits the bank files carry,
-- where they read as such: a branch of up to five digits, with or without
-- "-" and one digit (or X); an account likewise, up to twelve digits.
-- Anything else stays as it was typed, for the clerk to mend (until a bank
-- is named, nothing of it is checked or sent).

UPDATE FORNECEDOR
SET AG_DV = UPPER(SUBSTRING(TRIM(AG) FROM POSITION('-' IN TRIM(AG)) + 1)),
    AG = SUBSTRING(TRIM(AG) FROM 1 FOR POSITION('-' IN TRIM(AG)) - 1)
WHERE TRIM(AG) SIMILAR TO '[0-9]{1,5}\-[0-9Xx]' ESCAPE '\';

UPDATE FORNECEDOR SET AG = TRIM(AG) WHERE TRIM(AG) SIMILAR TO '[0-9]{1,5}';

UPDATE FORNECEDOR
SET CONTA_DV = UPPER(SUBSTRING(TRIM(CONTA) FROM POSITION('-' IN TRIM(CONTA)) + 1)),
    CONTA = SUBSTRING(TRIM(CONTA) FROM 1 FOR POSITION('-' IN TRIM(CONTA)) - 1)
WHERE TRIM(CONTA) SIMILAR TO '[0-9]{1,12}\-[0-9Xx]' ESCAPE '\';
