-- Codes of new suppliers, customers and products drawn from generators of
-- their own, as the movements' keys are (db/03_keys.sql): the import of a
-- spreadsheet stores hundreds of rows of a registry in one action, at any
-- workstation. The registry windows still give a new row the largest code
-- plus one, so the import first brings the generator past the largest code
-- stored and steps over a code a row has already; a code drawn is never
-- handed out again, also when the import is refused.
CREATE SEQUENCE GEN_FORNECEDOR;
CREATE SEQUENCE GEN_CLIENTE;
CREATE SEQUENCE GEN_PRODUTO;

-- The import runs at a workstation, for a master user.
GRANT USAGE ON SEQUENCE GEN_FORNECEDOR TO ROLE CORVENA_ESTACAO;
GRANT USAGE ON SEQUENCE GEN_CLIENTE TO ROLE CORVENA_ESTACAO;
GRANT USAGE ON SEQUENCE GEN_PRODUTO TO ROLE CORVENA_ESTACAO;
