/* Sales cash days and received cheques. */

/* The duplicate test of cheque entry: a stored cheque with the same
   number on the same account ("... WHERE CONTA = :PCONTA AND NUM_CHEQUE =
   :PNUMCHEQUE"), run at every "GRAVAR" and again when the cheques are
   written. */
CREATE INDEX IX_CHEQUE_NUMERO ON CHEQUE (NUM_CHEQUE, CONTA);
