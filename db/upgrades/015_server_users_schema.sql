/* On a server, the server says who is working: every user of the program is
   a user of the server (CONTA, made from his login), who logs in with his
   own password, checked by the server and never kept in the database; the
   workstations' account of CorvenaConta.INI only opens the door to the
   login (role CORVENA_PORTARIA). TROCA_SENHA = 'S' asks the user for a new
   password at his next login (a password given him by the administrator or
   a master user). A try to log in is counted before it is checked
   (ABERTAS: tries counted and not yet decided). */
ALTER TABLE USUARIO ADD CONTA VARCHAR(31);
ALTER TABLE USUARIO ADD TROCA_SENHA CHAR(1);
CREATE UNIQUE INDEX UQ_USUARIO_CONTA ON USUARIO (CONTA);

ALTER TABLE TENTATIVA_SENHA ADD ABERTAS INTEGER DEFAULT 0 NOT NULL;

CREATE ROLE CORVENA_PORTARIA;

CREATE EXCEPTION E_SO_MASTER 'Somente um usuário master altera usuários, grupos e o acesso aos menus.';
CREATE EXCEPTION E_OUTRO_USUARIO 'O registro de operações só recebe linhas de quem está conectado.';
CREATE EXCEPTION E_SEM_USUARIO 'Esta conta do servidor não é de nenhum usuário do Corvena.';
CREATE EXCEPTION E_SENHA_NO_BANCO 'Num servidor as senhas ficam com o servidor, nunca no banco de dados.';
