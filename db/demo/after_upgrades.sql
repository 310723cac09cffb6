/* The demo dairy as a demo made today starts: `corvena-db create --demo`
   loads release 1.0.0's demo (demo.sql) right after version 1, lets it take
   every upgrade step as an office's database does (its counter user's
   password is hashed by the step that hashes passwords, its configured
   group gets the new menu items' rows), then runs this. It holds only what
   a demo should show differently from that road; an office's database,
   even one begun from the demo, never runs it, so its own prices stay.

   Prices are per kilogram, as a sale prices a line (price times weight):
   a pack costs its weight (PESO, kilograms per unit) times PRECO_VENDA. Ten
   200 g butters weigh 2 kg and cost 2 x 34,50 = 69,00 (6,90 a pack). */

UPDATE PRODUTO SET PRECO_VENDA = 34.5 WHERE CD_PRODUTO = 4;
UPDATE PRODUTO SET PRECO_VENDA = 31 WHERE CD_PRODUTO = 5;
UPDATE CLIENTE_PRODUTO_DESCONTO SET PRECO = 32.5 WHERE CD_CLIENTE = 1 AND CD_PRODUTO = 4;

/* The record of operations and the import of spreadsheets are no counter
   work (they open for master users only): the counter group does not see
   their items. */
INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (2, 'Registro_de_Operacoes', 'N');
INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (2, 'Importar_Planilha', 'N');

/* Paying the suppliers through the bank: the dairy's account at Banco do
   Brasil with its agreement; José receives by PIX on his mobile, Maria in
   her account at the same bank; Sebastião, with no bank, at the counter. */
UPDATE EMPRESA SET BANCO = '001', AGENCIA = '1584', AGENCIA_DV = '9', CONTA = '210169', CONTA_DV = '6',
                   CONVENIO = '123456'
WHERE CDEMPRESA = 1;
UPDATE FORNECEDOR SET TIPO_PIX = 'TELEFONE', CHAVE_PIX = '+5535991234567' WHERE CD_FORNECEDOR = 1;
UPDATE FORNECEDOR SET BANCO = '001', AG = '1584', AG_DV = '9', CONTA = '12345', CONTA_DV = '5',
                      TIPO_CONTA = 'CORRENTE'
WHERE CD_FORNECEDOR = 2;
