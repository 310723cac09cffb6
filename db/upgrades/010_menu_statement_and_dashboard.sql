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
SELECT G.CDGRUPO, N.ITEM,
       COALESCE((SELECT A.VISIVEL FROM CONFIGACESSO A WHERE A.CDGRUPO = G.CDGRUPO AND A.MENU = N.PERTO), 'S')
FROM (SELECT DISTINCT CDGRUPO FROM CONFIGACESSO) G
CROSS JOIN (SELECT CAST('Extrato_do_Fornecedor' AS VARCHAR(50)) AS ITEM,
                   CAST('Pagar_Fornecedores' AS VARCHAR(50)) AS PERTO FROM RDB$DATABASE
            UNION ALL
            SELECT CAST('Painel' AS VARCHAR(50)), CAST('Relatorios' AS VARCHAR(50)) FROM RDB$DATABASE) N
WHERE NOT EXISTS (SELECT 1 FROM CONFIGACESSO X WHERE X.CDGRUPO = G.CDGRUPO AND X.MENU = N.ITEM);
