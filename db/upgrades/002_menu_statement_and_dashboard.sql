/* The menu items "Extrato do Fornecedor" (under "Fornecedores") and "Painel"
   (under "Relatórios") in the groups whose menu is configured.

   A group with access rows sees the items whose row says "S", and the
   items without a row as they are designed: visible. So that a new item
   shows to a configured group only where it fits what the group was given,
   each configured group gets a row for each new item, seen as the group
   sees its nearest item: the statement as the payment run
   ("Pagar_Fornecedores", whose figures it explains), the dashboard as the
   reports menu it lies in ("Relatorios"). A group without a row for that
   item sees it, and so sees the new one. Groups without rows keep seeing
   the whole menu; a group made from now on gets every item, as before. A
   row already there is left as it is. */

INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL)
SELECT G.CDGRUPO, 'Extrato_do_Fornecedor',
       COALESCE((SELECT A.VISIVEL FROM CONFIGACESSO A
                 WHERE A.CDGRUPO = G.CDGRUPO AND A.MENU = 'Pagar_Fornecedores'), 'S')
FROM (SELECT DISTINCT CDGRUPO FROM CONFIGACESSO) G
WHERE NOT EXISTS (SELECT 1 FROM CONFIGACESSO X
                  WHERE X.CDGRUPO = G.CDGRUPO AND X.MENU = 'Extrato_do_Fornecedor');

INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL)
SELECT G.CDGRUPO, 'Painel',
       COALESCE((SELECT A.VISIVEL FROM CONFIGACESSO A
                 WHERE A.CDGRUPO = G.CDGRUPO AND A.MENU = 'Relatorios'), 'S')
FROM (SELECT DISTINCT CDGRUPO FROM CONFIGACESSO) G
WHERE NOT EXISTS (SELECT 1 FROM CONFIGACESSO X
                  WHERE X.CDGRUPO = G.CDGRUPO AND X.MENU = 'Painel');
