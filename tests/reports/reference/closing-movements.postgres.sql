-- The movement sums of the closing line of every fortnight of the period (QUINZENA, DATA_1..15,
-- TOTAL), read by one statement straight from the movement tables (PostgreSQL). The data-set
-- tests hold the closing line of the report against it.
SELECT v.quinzena "QUINZENA",
       v.data_1::text "DATA_1",
       v.data_2::text "DATA_2",
       v.data_3::text "DATA_3",
       v.data_4::text "DATA_4",
       v.data_5::text "DATA_5",
       v.data_6::text "DATA_6",
       v.data_7::text "DATA_7",
       v.data_8::text "DATA_8",
       v.data_9::text "DATA_9",
       v.data_10::text "DATA_10",
       v.data_11::text "DATA_11",
       v.data_12::text "DATA_12",
       v.data_13::text "DATA_13",
       v.data_14::text "DATA_14",
       v.data_15::text "DATA_15",
       (coalesce(v.data_1, 0) + coalesce(v.data_2, 0) + coalesce(v.data_3, 0) + coalesce(v.data_4, 0) + coalesce(v.data_5, 0) + coalesce(v.data_6, 0) + coalesce(v.data_7, 0) + coalesce(v.data_8, 0) + coalesce(v.data_9, 0) + coalesce(v.data_10, 0) + coalesce(v.data_11, 0) + coalesce(v.data_12, 0) + coalesce(v.data_13, 0) + coalesce(v.data_14, 0) + coalesce(v.data_15, 0))::text "TOTAL"
  FROM (SELECT x.quinzena,
       sum(CASE x.coluna WHEN 1 THEN x.valor END) data_1,
       sum(CASE x.coluna WHEN 2 THEN x.valor END) data_2,
       sum(CASE x.coluna WHEN 3 THEN x.valor END) data_3,
       sum(CASE x.coluna WHEN 4 THEN x.valor END) data_4,
       sum(CASE x.coluna WHEN 5 THEN x.valor END) data_5,
       sum(CASE x.coluna WHEN 6 THEN x.valor END) data_6,
       sum(CASE x.coluna WHEN 7 THEN x.valor END) data_7,
       sum(CASE x.coluna WHEN 8 THEN x.valor END) data_8,
       sum(CASE x.coluna WHEN 9 THEN x.valor END) data_9,
       sum(CASE x.coluna WHEN 10 THEN x.valor END) data_10,
       sum(CASE x.coluna WHEN 11 THEN x.valor END) data_11,
       sum(CASE x.coluna WHEN 12 THEN x.valor END) data_12,
       sum(CASE x.coluna WHEN 13 THEN x.valor END) data_13,
       sum(CASE x.coluna WHEN 14 THEN x.valor END) data_14,
       sum(CASE x.coluna WHEN 15 THEN x.valor END) data_15
  FROM (
SELECT origem, coalesce(codigo_empenho, 1000000) codigo_empenho, data,
       CASE WHEN codigo_empenho IS NULL
            THEN coalesce(sum(valor) OVER (PARTITION BY codigo_empenho
                     ORDER BY data, origem COLLATE "C"
                     ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            ELSE valor END valor,
       (data::date - :data_inicial) / 15 quinzena,
       CASE WHEN data = data::date
            THEN (data::date - :data_inicial) % 15 + 1
       END coluna
  FROM (
SELECT origem, codigo_empenho, data,
       sum(CASE WHEN tipo = 'C' THEN valor ELSE -valor END) valor
  FROM (
SELECT 'Extrato Bancário' origem, e.tipo, m.data, m.codigo_empenho, m.valor
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.historico_bancario h
    ON h.codigo_historico_bancario = m.codigo_historico
  JOIN kavro_fin.especie_movimento e
    ON e.codigo_especie_movimento = m.codigo_especie_movimento
 WHERE NOT EXISTS (SELECT 1 FROM kavro_fin.recebimento_titulo r
                    WHERE r.sequencial_movimento_bancario =
                          m.sequencial_movimento_bancario
                      AND r.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final)
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p
                    WHERE p.sequencial_movimento_bancario =
                          m.sequencial_movimento_bancario
                      AND p.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final)
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.movimento_cheque_pre r
                    WHERE r.sequencial_movimento_bancario =
                          m.sequencial_movimento_bancario
                      AND r.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final)
   AND ((h.transferencia = 0 AND h.transferencia_automatica = 0
         AND h.gera_movimento_contrapartida = 0
         AND m.id_movimento_contrapartida IS NULL)
        OR h.transferencia = 1 OR h.transferencia_automatica = 1
        OR h.gera_movimento_contrapartida = 1
        OR m.id_movimento_contrapartida IS NOT NULL)
   AND m.data >= :data_inicial
   AND m.data <= :data_final
   AND m.data <= :data_base
   AND m.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND h.codigo_empenho IN (SELECT codigo_empenho FROM kavro_ger.empenho
              WHERE fluxo_caixa = 1)
   AND e.codigo_especie_movimento =
       CASE WHEN coalesce(nullif(:especie::text, ''), '0') = '0'
            THEN e.codigo_especie_movimento
            ELSE CAST(:especie::text AS integer) END
   AND ((:codigo_empresa = 1
         AND m.codigo_empresa IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1))
        OR :codigo_empresa = 0)
   AND m.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
UNION ALL
SELECT CASE t.origem WHEN 'B' THEN 'Manual'
                     WHEN 'P' THEN 'Pagamentos'
                     WHEN 'R' THEN 'Recebimentos'
                     WHEN 'O' THEN 'Contrapartida'
                     WHEN 'C' THEN 'Extrato Bancário'
                     ELSE 'Pagamentos' END origem,
       e.tipo, m.data, c.codigo_empenho,
       round(p.valor_liquido * CASE WHEN c.valor IS NULL THEN 1
                  ELSE ((c.valor * 100.0) / t.valor) / 100 END, 2) valor
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.pagamento_titulo p
    ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_pagar t
    ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.custo_titulo_pagar c
    ON c.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  JOIN kavro_fin.especie_movimento e
    ON e.codigo_especie_movimento = m.codigo_especie_movimento
 WHERE p.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND m.data >= :data_inicial
   AND m.data <= :data_final
   AND m.data <= :data_base
   AND m.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND t.codigo_empenho IN (SELECT codigo_empenho FROM kavro_ger.empenho
              WHERE fluxo_caixa = 1)
   AND e.codigo_especie_movimento =
       CASE WHEN coalesce(nullif(:especie::text, ''), '0') = '0'
            THEN e.codigo_especie_movimento
            ELSE CAST(:especie::text AS integer) END
   AND ((:codigo_empresa = 1
         AND t.codigo_empresa IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1))
        OR :codigo_empresa = 0)
   AND t.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
   AND (:empresa_local = 0 OR t.codigo_empresa_local = :empresa_local)
UNION ALL
SELECT CASE t.origem WHEN 'B' THEN 'Manual'
                     WHEN 'P' THEN 'Pagamentos'
                     WHEN 'R' THEN 'Recebimentos'
                     WHEN 'O' THEN 'Contrapartida'
                     WHEN 'C' THEN 'Extrato Bancário'
                     ELSE 'Recebimentos' END origem,
       e.tipo, m.data, t.codigo_empenho, r.valor_liquido valor
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.recebimento_titulo r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_receber t
    ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
  JOIN kavro_fin.especie_movimento e
    ON e.codigo_especie_movimento = m.codigo_especie_movimento
 WHERE r.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND m.data >= :data_inicial
   AND m.data <= :data_final
   AND m.data <= :data_base
   AND m.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND t.codigo_empenho IN (SELECT codigo_empenho FROM kavro_ger.empenho
              WHERE fluxo_caixa = 1)
   AND e.codigo_especie_movimento =
       CASE WHEN coalesce(nullif(:especie::text, ''), '0') = '0'
            THEN e.codigo_especie_movimento
            ELSE CAST(:especie::text AS integer) END
   AND ((:codigo_empresa = 1
         AND t.codigo_empresa IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1))
        OR :codigo_empresa = 0)
   AND t.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
   AND (:empresa_local = 0 OR t.codigo_empresa_local = :empresa_local)
UNION ALL
SELECT 'Recebimentos' origem, e.tipo, m.data, c.codigo_empenho,
       r.valor_liquido valor
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.movimento_cheque_pre r
    ON r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.cheque_pre c ON c.sequencial_cheque_pre = r.sequencial_cheque_pre
  JOIN kavro_fin.especie_movimento e
    ON e.codigo_especie_movimento = m.codigo_especie_movimento
 WHERE r.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND m.data >= :data_inicial
   AND m.data <= :data_final
   AND m.data <= :data_base
   AND m.sequencial_movimento_bancario BETWEEN :movimento_inicial AND :movimento_final
   AND c.codigo_empenho IN (SELECT codigo_empenho FROM kavro_ger.empenho
              WHERE fluxo_caixa = 1)
   AND e.codigo_especie_movimento =
       CASE WHEN coalesce(nullif(:especie::text, ''), '0') = '0'
            THEN e.codigo_especie_movimento
            ELSE CAST(:especie::text AS integer) END
   AND ((:codigo_empresa = 1
         AND c.codigo_empresa IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1))
        OR :codigo_empresa = 0)
   AND c.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas)
   AND (:empresa_local = 0 OR c.codigo_empresa_local = :empresa_local)
) movimento
 WHERE valor > 0
 GROUP BY origem, codigo_empenho, data
) agrupado
) x
  JOIN (
SELECT codigo_grupo_empenho, codigo_empenho, descricao, tipo_financeiro
  FROM kavro_ger.empenho WHERE fluxo_caixa = 1
UNION ALL SELECT 1000001, 1000001, 'EMPENHO NÃO INFORMADO!', 1
UNION ALL SELECT 5000000, 5000000, 'CHEQUES PRE-DATADOS A PAGAR', 1
UNION ALL SELECT 6000000, 6000000, 'CHEQUES PRE-DATADOS A RECEBER', 1
UNION ALL
SELECT codigo_grupo_empenho + 9000000, codigo_empenho + 9000000, descricao,
       tipo_financeiro
  FROM kavro_ger.empenho WHERE fluxo_caixa = 1
) e ON e.codigo_empenho = x.codigo_empenho
  JOIN (
SELECT codigo_grupo_empenho, descricao,
       CASE tipo WHEN 'R' THEN 1 WHEN 'D' THEN 2 WHEN 'I' THEN 3 END ordem,
       CASE tipo WHEN 'R' THEN 'Entradas' WHEN 'D' THEN 'Saídas'
                 WHEN 'I' THEN 'Não Operacionais' END descricao_tipo
  FROM kavro_ger.grupo_empenho
UNION ALL SELECT 1000001, 'EMPENHO NÃO INFORMADO!', 2, 'Saídas'
UNION ALL SELECT 5000000, 'CHEQUES PRE-DATADOS PAGOS', 2, 'Saídas'
UNION ALL SELECT 6000000, 'CHEQUES PRE-DATADOS PAGOS', 1, 'Entradas'
UNION ALL
SELECT codigo_grupo_empenho + 9000000, descricao, 4, 'Previsões'
  FROM kavro_ger.grupo_empenho
) g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 GROUP BY x.quinzena) v
 ORDER BY v.quinzena
