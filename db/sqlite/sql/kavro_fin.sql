-- Finance schema (kavro_fin): banks, accounts, bank movements, titles and their settlements.
--
-- Names chosen here where the report statements leave them open:
--   movimento_bancario.sequencial_movimento_bancario  key of a bank movement; payments,
--       receipts and cheque movements refer to their bank movement through the same name
--   movimento_bancario.sequencial_conta_corrente      account of a movement
--   movimento_bancario.numero_documento, .complemento document and free text
--   titulo_pagar / titulo_receber .origem             B manual, P pagamentos, R recebimentos,
--       O contrapartida, C extrato bancário
--   titulo_pagar / titulo_receber .codigo_especie     title species (especie_titulo)
--   titulo_pagar / titulo_receber .sequencial_titulo_pagar / _receber, .valor, .codigo_empenho,
--       .codigo_empresa_local, .numero_documento, .data_emissao, .data_vencimento
--   custo_titulo_pagar.sequencial_custo_titulo_pagar, .valor, .codigo_empenho
--   pagamento_titulo.sequencial_pagamento_titulo, .data_pagamento, .valor_pago, .valor_juros,
--       .valor_desconto, .valor_liquido (recebimento_titulo alike, with data_recebimento and
--       valor_recebido)
--   cheque_pre.sequencial_cheque_pre, .codigo_empenho, .valor, .data_vencimento, .situacao
--   movimento_cheque_pre.sequencial_movimento_cheque_pre, .tipo_movimento, .valor_liquido
--   conta_corrente.nome_conta (account name), .numero_conta, .digito, .codigo_indice,
--       .saldo_inicial (balance before the account's first movement)
--   agencia.codigo_banco, .codigo_agencia, .digito, .nome_agencia
--   indice / cotacao_indice                           currency indices and their daily values
--   saldo_diario                                      closing balance of each account on each
--       day it moved, kept by the triggers below; kavro_saldo_anterior() reads it
--
-- Branch codes, account numbers and check digits are texts: they carry leading zeros and the
-- digit may be X. Dates are ISO texts ('YYYY-MM-DD', with ' HH:MM:SS' when a time is known).

CREATE TABLE banco (
    codigo_banco INTEGER NOT NULL PRIMARY KEY,
    nome_banco   TEXT    NOT NULL
);

CREATE TABLE agencia (
    sequencial_agencia INTEGER NOT NULL PRIMARY KEY,
    codigo_banco       INTEGER NOT NULL REFERENCES banco (codigo_banco),
    codigo_agencia     TEXT    NOT NULL,
    digito             TEXT,
    nome_agencia       TEXT    NOT NULL,
    cidade             TEXT,
    uf                 TEXT
);
CREATE INDEX agencia_banco ON agencia (codigo_banco);

CREATE TABLE indice (
    codigo_indice INTEGER NOT NULL PRIMARY KEY,
    descricao     TEXT    NOT NULL,
    sigla         TEXT    NOT NULL
);

CREATE TABLE cotacao_indice (
    codigo_indice INTEGER NOT NULL REFERENCES indice (codigo_indice),
    data          DATE    NOT NULL CHECK (data = date(data)),
    valor         NUMERIC NOT NULL,
    PRIMARY KEY (codigo_indice, data)
) WITHOUT ROWID;

CREATE TABLE conta_corrente (
    sequencial_conta_corrente INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL,
    sequencial_agencia        INTEGER NOT NULL REFERENCES agencia (sequencial_agencia),
    numero_conta              TEXT    NOT NULL,
    digito                    TEXT,
    nome_conta                TEXT    NOT NULL,
    codigo_indice             INTEGER REFERENCES indice (codigo_indice),
    incide_fluxo              INTEGER NOT NULL DEFAULT 1 CHECK (incide_fluxo IN (0, 1)),
    ativa                     TEXT    NOT NULL DEFAULT 'S' CHECK (ativa IN ('S', 'N')),
    saldo_inicial             NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX conta_corrente_agencia ON conta_corrente (sequencial_agencia);
CREATE INDEX conta_corrente_empresa ON conta_corrente (codigo_empresa);

CREATE TABLE especie_movimento (
    codigo_especie_movimento INTEGER NOT NULL PRIMARY KEY,
    descricao                TEXT    NOT NULL,
    tipo                     TEXT    NOT NULL CHECK (tipo IN ('C', 'D'))
);

CREATE TABLE especie_titulo (
    codigo_especie INTEGER NOT NULL PRIMARY KEY,
    descricao      TEXT    NOT NULL
);

CREATE TABLE historico_bancario (
    codigo_historico_bancario    INTEGER NOT NULL PRIMARY KEY,
    descricao                    TEXT    NOT NULL,
    codigo_empenho               INTEGER,
    transferencia                INTEGER NOT NULL DEFAULT 0 CHECK (transferencia IN (0, 1)),
    transferencia_automatica     INTEGER NOT NULL DEFAULT 0
                                 CHECK (transferencia_automatica IN (0, 1)),
    gera_movimento_contrapartida INTEGER NOT NULL DEFAULT 0
                                 CHECK (gera_movimento_contrapartida IN (0, 1))
);

CREATE TABLE movimento_bancario (
    sequencial_movimento_bancario INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa                INTEGER NOT NULL,
    sequencial_conta_corrente     INTEGER NOT NULL
                                  REFERENCES conta_corrente (sequencial_conta_corrente),
    data                          DATE    NOT NULL
                                  CHECK (typeof(data) = 'text' AND date(data) IS NOT NULL),
    codigo_historico              INTEGER NOT NULL
                                  REFERENCES historico_bancario (codigo_historico_bancario),
    codigo_especie_movimento      INTEGER NOT NULL
                                  REFERENCES especie_movimento (codigo_especie_movimento),
    codigo_empenho                INTEGER,
    valor                         NUMERIC NOT NULL,
    numero_documento              TEXT,
    complemento                   TEXT,
    -- The two halves of a transfer point at each other; the first half is written before the
    -- second exists, hence a deferred check.
    id_movimento_contrapartida    INTEGER
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario)
                                  DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX movimento_bancario_data ON movimento_bancario (data);
CREATE INDEX movimento_bancario_conta_data ON movimento_bancario (sequencial_conta_corrente, data);
CREATE INDEX movimento_bancario_contrapartida ON movimento_bancario (id_movimento_contrapartida);

CREATE TABLE titulo_pagar (
    sequencial_titulo_pagar INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa          INTEGER NOT NULL,
    codigo_empresa_local    INTEGER NOT NULL,
    codigo_especie          INTEGER REFERENCES especie_titulo (codigo_especie),
    numero_documento        TEXT,
    nome_fornecedor         TEXT,
    data_emissao            DATE,
    data_vencimento         DATE,
    valor                   NUMERIC NOT NULL CHECK (valor > 0), -- payments are apportioned by it
    codigo_empenho          INTEGER,
    origem                  TEXT    NOT NULL
);

CREATE TABLE custo_titulo_pagar (
    sequencial_custo_titulo_pagar INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       INTEGER NOT NULL
                                  REFERENCES titulo_pagar (sequencial_titulo_pagar),
    codigo_empenho                INTEGER,
    valor                         NUMERIC NOT NULL
);
CREATE INDEX custo_titulo_pagar_titulo ON custo_titulo_pagar (sequencial_titulo_pagar);

CREATE TABLE pagamento_titulo (
    sequencial_pagamento_titulo   INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_pagar       INTEGER NOT NULL
                                  REFERENCES titulo_pagar (sequencial_titulo_pagar),
    sequencial_movimento_bancario INTEGER NOT NULL
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_pagamento                DATE    NOT NULL,
    valor_pago                    NUMERIC NOT NULL,
    valor_juros                   NUMERIC NOT NULL DEFAULT 0,
    valor_desconto                NUMERIC NOT NULL DEFAULT 0,
    valor_liquido                 NUMERIC NOT NULL
);
CREATE INDEX pagamento_titulo_movimento ON pagamento_titulo (sequencial_movimento_bancario);
CREATE INDEX pagamento_titulo_titulo ON pagamento_titulo (sequencial_titulo_pagar);

CREATE TABLE titulo_receber (
    sequencial_titulo_receber INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa            INTEGER NOT NULL,
    codigo_empresa_local      INTEGER NOT NULL,
    codigo_especie            INTEGER REFERENCES especie_titulo (codigo_especie),
    numero_documento          TEXT,
    nome_cliente              TEXT,
    data_emissao              DATE,
    data_vencimento           DATE,
    valor                     NUMERIC NOT NULL CHECK (valor > 0),
    codigo_empenho            INTEGER,
    origem                    TEXT    NOT NULL
);

CREATE TABLE recebimento_titulo (
    sequencial_recebimento_titulo INTEGER NOT NULL PRIMARY KEY,
    sequencial_titulo_receber     INTEGER NOT NULL
                                  REFERENCES titulo_receber (sequencial_titulo_receber),
    sequencial_movimento_bancario INTEGER NOT NULL
                                  REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_recebimento              DATE    NOT NULL,
    valor_recebido                NUMERIC NOT NULL,
    valor_juros                   NUMERIC NOT NULL DEFAULT 0,
    valor_desconto                NUMERIC NOT NULL DEFAULT 0,
    valor_liquido                 NUMERIC NOT NULL
);
CREATE INDEX recebimento_titulo_movimento ON recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX recebimento_titulo_titulo ON recebimento_titulo (sequencial_titulo_receber);

CREATE TABLE cheque_pre (
    sequencial_cheque_pre INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa        INTEGER NOT NULL,
    codigo_empresa_local  INTEGER NOT NULL,
    codigo_empenho        INTEGER,
    numero_cheque         TEXT    NOT NULL,
    codigo_banco          INTEGER,
    codigo_agencia        TEXT,
    numero_conta          TEXT,
    nome_emitente         TEXT,
    data_emissao          DATE,
    data_vencimento       DATE    NOT NULL,
    valor                 NUMERIC NOT NULL,
    situacao              TEXT    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'C', 'D'))
);

CREATE TABLE movimento_cheque_pre (
    sequencial_movimento_cheque_pre INTEGER NOT NULL PRIMARY KEY,
    sequencial_cheque_pre           INTEGER NOT NULL
                                    REFERENCES cheque_pre (sequencial_cheque_pre),
    sequencial_movimento_bancario   INTEGER NOT NULL
                                    REFERENCES movimento_bancario (sequencial_movimento_bancario),
    data_movimento                  DATE    NOT NULL,
    tipo_movimento                  TEXT    NOT NULL DEFAULT 'C', -- C compensação, D devolução
    valor_liquido                   NUMERIC NOT NULL
);
CREATE INDEX movimento_cheque_pre_movimento ON movimento_cheque_pre (sequencial_movimento_bancario);
CREATE INDEX movimento_cheque_pre_cheque ON movimento_cheque_pre (sequencial_cheque_pre);

-- Closing balance of an account at the end of each day on which it moved. The report asks for
-- 15 balances per account and fortnight; with this table each answer is one index seek.
CREATE TABLE saldo_diario (
    sequencial_conta_corrente INTEGER NOT NULL,
    data                      DATE    NOT NULL,
    saldo                     NUMERIC NOT NULL,
    PRIMARY KEY (sequencial_conta_corrente, data)
) WITHOUT ROWID;


CREATE TRIGGER movimento_bancario_saldo_insere AFTER INSERT ON movimento_bancario
BEGIN
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, saldo)
    SELECT NEW.sequencial_conta_corrente, date(NEW.data),
           coalesce((SELECT s.saldo FROM saldo_diario s
                      WHERE s.sequencial_conta_corrente = NEW.sequencial_conta_corrente
                        AND s.data < date(NEW.data)
                      ORDER BY s.data DESC LIMIT 1),
                    (SELECT c.saldo_inicial FROM conta_corrente c
                      WHERE c.sequencial_conta_corrente = NEW.sequencial_conta_corrente), 0)
     WHERE NOT EXISTS (SELECT 1 FROM saldo_diario s
                        WHERE s.sequencial_conta_corrente = NEW.sequencial_conta_corrente
                          AND s.data = date(NEW.data));
    UPDATE saldo_diario
       SET saldo = round(saldo + (SELECT CASE e.tipo WHEN 'C' THEN NEW.valor ELSE -NEW.valor END
                              FROM especie_movimento e
                             WHERE e.codigo_especie_movimento = NEW.codigo_especie_movimento), 2)
     WHERE sequencial_conta_corrente = NEW.sequencial_conta_corrente
       AND data >= date(NEW.data);
END;

CREATE TRIGGER movimento_bancario_saldo_exclui AFTER DELETE ON movimento_bancario
BEGIN
    UPDATE saldo_diario
       SET saldo = round(saldo - (SELECT CASE e.tipo WHEN 'C' THEN OLD.valor ELSE -OLD.valor END
                              FROM especie_movimento e
                             WHERE e.codigo_especie_movimento = OLD.codigo_especie_movimento), 2)
     WHERE sequencial_conta_corrente = OLD.sequencial_conta_corrente
       AND data >= date(OLD.data);
END;

CREATE TRIGGER movimento_bancario_saldo_altera
AFTER UPDATE OF sequencial_conta_corrente, data, codigo_especie_movimento, valor
ON movimento_bancario
BEGIN
    UPDATE saldo_diario
       SET saldo = round(saldo - (SELECT CASE e.tipo WHEN 'C' THEN OLD.valor ELSE -OLD.valor END
                              FROM especie_movimento e
                             WHERE e.codigo_especie_movimento = OLD.codigo_especie_movimento), 2)
     WHERE sequencial_conta_corrente = OLD.sequencial_conta_corrente
       AND data >= date(OLD.data);
    INSERT INTO saldo_diario (sequencial_conta_corrente, data, saldo)
    SELECT NEW.sequencial_conta_corrente, date(NEW.data),
           coalesce((SELECT s.saldo FROM saldo_diario s
                      WHERE s.sequencial_conta_corrente = NEW.sequencial_conta_corrente
                        AND s.data < date(NEW.data)
                      ORDER BY s.data DESC LIMIT 1),
                    (SELECT c.saldo_inicial FROM conta_corrente c
                      WHERE c.sequencial_conta_corrente = NEW.sequencial_conta_corrente), 0)
     WHERE NOT EXISTS (SELECT 1 FROM saldo_diario s
                        WHERE s.sequencial_conta_corrente = NEW.sequencial_conta_corrente
                          AND s.data = date(NEW.data));
    UPDATE saldo_diario
       SET saldo = round(saldo + (SELECT CASE e.tipo WHEN 'C' THEN NEW.valor ELSE -NEW.valor END
                              FROM especie_movimento e
                             WHERE e.codigo_especie_movimento = NEW.codigo_especie_movimento), 2)
     WHERE sequencial_conta_corrente = NEW.sequencial_conta_corrente
       AND data >= date(NEW.data);
END;

CREATE TRIGGER conta_corrente_saldo_inicial AFTER UPDATE OF saldo_inicial ON conta_corrente
BEGIN
    UPDATE saldo_diario SET saldo = round(saldo + (NEW.saldo_inicial - OLD.saldo_inicial), 2)
     WHERE sequencial_conta_corrente = NEW.sequencial_conta_corrente;
END;

-- A species whose sign changes would leave every balance it touched wrong.
CREATE TRIGGER especie_movimento_tipo_fixo BEFORE UPDATE OF tipo ON especie_movimento
WHEN NEW.tipo <> OLD.tipo AND EXISTS (SELECT 1 FROM movimento_bancario m
                                       WHERE m.codigo_especie_movimento = OLD.codigo_especie_movimento)
BEGIN
    SELECT RAISE(ABORT, 'O tipo de uma espécie com movimentos não pode ser alterado');
END;

-- ---- The cash flow's movements by day ------------------------------------------------------
-- The report reads a year of movements at a time. Their rows, with what the report filters and
-- groups them by, are kept summed by day here, so that it reads far fewer rows and none of the
-- joins that classify them. The summary is kept lazily: changes to any row a day's figures come
-- from only mark the day (fluxo_caixa_pendente), and fluxo_caixa_atualiza, which the report
-- writes to before it reads, sums the marked days again from the movement tables. A day's rows
-- are thus always those the movement tables give, summed in one pass, however they were changed.

CREATE TABLE fluxo_caixa_dia (
    data                     DATE    NOT NULL, -- the movements' own, with the time if any
    extrato                  INTEGER NOT NULL,
    codigo_empresa           INTEGER NOT NULL,
    codigo_empresa_local     INTEGER,
    codigo_especie_movimento INTEGER NOT NULL,
    origem                   TEXT    NOT NULL,
    codigo_empenho           INTEGER,
    empenho_caixa            INTEGER,
    -- No type: the sums stay what sum() gave, as the report's own reading keeps them.
    valor                            NOT NULL
);
CREATE INDEX fluxo_caixa_dia_data ON fluxo_caixa_dia (data);

CREATE TABLE fluxo_caixa_pendente (
    dia DATE NOT NULL PRIMARY KEY
) WITHOUT ROWID;

-- Writing a row here sums the marked days again; the report does it before it reads. Every
-- movement row of those days is read as the report classifies it: bank statement rows and
-- transfers (no settlement refers to the movement), payments apportioned to the title's cost
-- lines, receipts and cheque settlements. `extrato` marks the bank statement rows, which no
-- local company filters; `empenho_caixa` is the item whose cash-flow flag puts the row in the
-- closing line. Only rows of positive value count.
CREATE VIEW fluxo_caixa_atualiza AS SELECT NULL pedido;

CREATE TRIGGER fluxo_caixa_atualiza INSTEAD OF INSERT ON fluxo_caixa_atualiza
WHEN EXISTS (SELECT 1 FROM fluxo_caixa_pendente)
BEGIN
    DELETE FROM fluxo_caixa_dia
     WHERE data >= (SELECT min(dia) FROM fluxo_caixa_pendente)
       AND data < (SELECT date(max(dia), '+1 day') FROM fluxo_caixa_pendente)
       AND date(data) IN (SELECT dia FROM fluxo_caixa_pendente);
    INSERT INTO fluxo_caixa_dia (data, extrato, codigo_empresa, codigo_empresa_local,
                                 codigo_especie_movimento, origem, codigo_empenho,
                                 empenho_caixa, valor)
    SELECT data, extrato, codigo_empresa, codigo_empresa_local, codigo_especie_movimento, origem,
           codigo_empenho, empenho_caixa, sum(valor)
      FROM (
        SELECT m.data, 1 extrato, m.codigo_empresa, NULL codigo_empresa_local,
               m.codigo_especie_movimento, 'Extrato Bancário' origem, m.codigo_empenho,
               h.codigo_empenho empenho_caixa, m.valor
          FROM movimento_bancario m
          JOIN historico_bancario h ON h.codigo_historico_bancario = m.codigo_historico
         WHERE m.data >= (SELECT min(dia) FROM fluxo_caixa_pendente)
           AND m.data < (SELECT date(max(dia), '+1 day') FROM fluxo_caixa_pendente)
           AND date(m.data) IN (SELECT dia FROM fluxo_caixa_pendente)
           AND NOT EXISTS (SELECT 1 FROM recebimento_titulo r
                            WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
           AND NOT EXISTS (SELECT 1 FROM pagamento_titulo p
                            WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
           AND NOT EXISTS (SELECT 1 FROM movimento_cheque_pre r
                            WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
           AND ((h.transferencia = 0 AND h.transferencia_automatica = 0
                 AND h.gera_movimento_contrapartida = 0 AND m.id_movimento_contrapartida IS NULL)
                OR h.transferencia = 1 OR h.transferencia_automatica = 1
                OR h.gera_movimento_contrapartida = 1 OR m.id_movimento_contrapartida IS NOT NULL)
        UNION ALL
        SELECT m.data, 0, t.codigo_empresa, t.codigo_empresa_local, m.codigo_especie_movimento,
               CASE t.origem WHEN 'B' THEN 'Manual' WHEN 'P' THEN 'Pagamentos'
                             WHEN 'R' THEN 'Recebimentos' WHEN 'O' THEN 'Contrapartida'
                             WHEN 'C' THEN 'Extrato Bancário' ELSE 'Pagamentos' END,
               c.codigo_empenho, t.codigo_empenho,
               round(p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1
                                            ELSE ((c.valor * 100.0) / t.valor) / 100 END, 2)
          FROM movimento_bancario m
          JOIN pagamento_titulo p ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
          JOIN titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
          LEFT JOIN custo_titulo_pagar c ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar
         WHERE m.data >= (SELECT min(dia) FROM fluxo_caixa_pendente)
           AND m.data < (SELECT date(max(dia), '+1 day') FROM fluxo_caixa_pendente)
           AND date(m.data) IN (SELECT dia FROM fluxo_caixa_pendente)
        UNION ALL
        SELECT m.data, 0, t.codigo_empresa, t.codigo_empresa_local, m.codigo_especie_movimento,
               CASE t.origem WHEN 'B' THEN 'Manual' WHEN 'P' THEN 'Pagamentos'
                             WHEN 'R' THEN 'Recebimentos' WHEN 'O' THEN 'Contrapartida'
                             WHEN 'C' THEN 'Extrato Bancário' ELSE 'Recebimentos' END,
               t.codigo_empenho, t.codigo_empenho, r.valor_liquido
          FROM movimento_bancario m
          JOIN recebimento_titulo r ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
          JOIN titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
         WHERE m.data >= (SELECT min(dia) FROM fluxo_caixa_pendente)
           AND m.data < (SELECT date(max(dia), '+1 day') FROM fluxo_caixa_pendente)
           AND date(m.data) IN (SELECT dia FROM fluxo_caixa_pendente)
        UNION ALL
        SELECT m.data, 0, c.codigo_empresa, c.codigo_empresa_local, m.codigo_especie_movimento,
               'Recebimentos', c.codigo_empenho, c.codigo_empenho, r.valor_liquido
          FROM movimento_bancario m
          JOIN movimento_cheque_pre r ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
          JOIN cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre
         WHERE m.data >= (SELECT min(dia) FROM fluxo_caixa_pendente)
           AND m.data < (SELECT date(max(dia), '+1 day') FROM fluxo_caixa_pendente)
           AND date(m.data) IN (SELECT dia FROM fluxo_caixa_pendente)
      ) linha
     WHERE valor > 0
     GROUP BY data, extrato, codigo_empresa, codigo_empresa_local, codigo_especie_movimento,
              origem, codigo_empenho, empenho_caixa;
    DELETE FROM fluxo_caixa_pendente;
END;

-- The days whose figures a change touches are marked; a day already marked stays as it is.
CREATE VIEW fluxo_caixa_marca AS SELECT NULL dia;

CREATE TRIGGER fluxo_caixa_marca INSTEAD OF INSERT ON fluxo_caixa_marca
WHEN NEW.dia IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente p WHERE p.dia = NEW.dia)
BEGIN
    INSERT INTO fluxo_caixa_pendente (dia) VALUES (NEW.dia);
END;

-- A movement or a settlement is written one row at a time, a day at a time: the day is looked
-- up before anything is written, and most rows find it marked already.
CREATE TRIGGER movimento_bancario_fluxo_insere AFTER INSERT ON movimento_bancario
WHEN NOT EXISTS (SELECT 1 FROM fluxo_caixa_pendente WHERE dia = date(NEW.data))
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(NEW.data));
END;

CREATE TRIGGER movimento_bancario_fluxo_exclui AFTER DELETE ON movimento_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(OLD.data));
END;

CREATE TRIGGER movimento_bancario_fluxo_altera AFTER UPDATE ON movimento_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia) VALUES (date(OLD.data)), (date(NEW.data));
END;

-- A settlement's day is its bank movement's.
CREATE TRIGGER pagamento_titulo_fluxo_insere AFTER INSERT ON pagamento_titulo
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER pagamento_titulo_fluxo_exclui AFTER DELETE ON pagamento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER pagamento_titulo_fluxo_altera AFTER UPDATE ON pagamento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

CREATE TRIGGER recebimento_titulo_fluxo_insere AFTER INSERT ON recebimento_titulo
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER recebimento_titulo_fluxo_exclui AFTER DELETE ON recebimento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER recebimento_titulo_fluxo_altera AFTER UPDATE ON recebimento_titulo
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

CREATE TRIGGER movimento_cheque_pre_fluxo_insere AFTER INSERT ON movimento_cheque_pre
WHEN NOT EXISTS (SELECT 1 FROM movimento_bancario m
                   JOIN fluxo_caixa_pendente p ON p.dia = date(m.data)
                  WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario)
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario;
END;

CREATE TRIGGER movimento_cheque_pre_fluxo_exclui AFTER DELETE ON movimento_cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario = OLD.sequencial_movimento_bancario;
END;

CREATE TRIGGER movimento_cheque_pre_fluxo_altera AFTER UPDATE ON movimento_cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT date(m.data) FROM movimento_bancario m
     WHERE m.sequencial_movimento_bancario IN (OLD.sequencial_movimento_bancario,
                                               NEW.sequencial_movimento_bancario);
END;

-- A title, its cost lines, a cheque or a bank history change the rows of every movement that
-- settles or uses them.
CREATE TRIGGER titulo_pagar_fluxo_altera AFTER UPDATE ON titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar IN (OLD.sequencial_titulo_pagar, NEW.sequencial_titulo_pagar);
END;

CREATE TRIGGER custo_titulo_pagar_fluxo_insere AFTER INSERT ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
END;

CREATE TRIGGER custo_titulo_pagar_fluxo_exclui AFTER DELETE ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
END;

CREATE TRIGGER custo_titulo_pagar_fluxo_altera AFTER UPDATE ON custo_titulo_pagar
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM pagamento_titulo p
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
     WHERE p.sequencial_titulo_pagar IN (OLD.sequencial_titulo_pagar, NEW.sequencial_titulo_pagar);
END;

CREATE TRIGGER titulo_receber_fluxo_altera AFTER UPDATE ON titulo_receber
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM recebimento_titulo r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_titulo_receber IN (OLD.sequencial_titulo_receber,
                                           NEW.sequencial_titulo_receber);
END;

CREATE TRIGGER cheque_pre_fluxo_altera AFTER UPDATE ON cheque_pre
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data)
      FROM movimento_cheque_pre r
      JOIN movimento_bancario m
        ON m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
     WHERE r.sequencial_cheque_pre IN (OLD.sequencial_cheque_pre, NEW.sequencial_cheque_pre);
END;

CREATE TRIGGER historico_bancario_fluxo_altera AFTER UPDATE ON historico_bancario
BEGIN
    INSERT INTO fluxo_caixa_marca (dia)
    SELECT DISTINCT date(m.data) FROM movimento_bancario m
     WHERE m.codigo_historico IN (OLD.codigo_historico_bancario, NEW.codigo_historico_bancario);
END;
