-- The lines stored before the previous step take their sales' dates.

UPDATE ITENS_PEDIDOS I SET DATA = (SELECT P.DATA FROM PEDIDO P WHERE P.CD_PEDIDO = I.CD_PEDIDO);
