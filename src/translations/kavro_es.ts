<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>ArchivePreview</name>
    <message>
        <source>Abrir arquivo de relatório</source>
        <translation>Abrir archivo de informe</translation>
    </message>
    <message>
        <source>Arquivo de relatório (*.raf);;Todos os arquivos (*)</source>
        <translation>Archivo de informe (*.raf);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>CashFlowDrillDown</name>
    <message>
        <source>Dia</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Asiento</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Empresa Local</source>
        <translation>Empresa local</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Compromiso</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Valor com Sinal</source>
        <translation>Valor con signo</translation>
    </message>
    <message>
        <source>Índice</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>Valor Contado</source>
        <translation>Valor computado</translation>
    </message>
</context>
<context>
    <name>CashFlowRun</name>
    <message>
        <source>ATENÇÃO: É necessário informar a data inicial</source>
        <translation>ATENCIÓN: Es necesario informar la fecha inicial</translation>
    </message>
    <message>
        <source>ATENÇÃO: É necessário informar a data final</source>
        <translation>ATENCIÓN: Es necesario informar la fecha final</translation>
    </message>
    <message>
        <source>ATENÇÃO: A data final deve ser maior ou igual a data inicial</source>
        <translation>ATENCIÓN: La fecha final debe ser mayor o igual a la fecha inicial</translation>
    </message>
    <message>
        <source>Não existem dados para serem impressos com os parâmetros informados.!</source>
        <translation>No existen datos para imprimir con los parámetros informados.</translation>
    </message>
    <message>
        <source>Empresa (%1) não cadastrada!</source>
        <translation>¡Empresa (%1) no registrada!</translation>
    </message>
    <message>
        <source>Espécie inválida! Informe o código numérico da espécie, ou 0 para todas as espécies.</source>
        <translation>¡Especie inválida! Informe el código numérico de la especie, o 0 para todas las especies.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo informado ya existe. <byte value="xd"/>
¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>¡Exportación concluida! <byte value="xd"/>
¿Desea ver la hoja de cálculo?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso concluido ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor, verifique si está instalado el programa: Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.<byte value="xd"/>
¡Verifique si alguno de estos programas está instalado!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
</context>
<context>
    <name>Lookup</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Terminado en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado</source>
        <translation>Ningún registro encontrado</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Terminado</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
    <message>
        <source>Exportar como pasta de trabalho...</source>
        <translation>Exportar como libro de trabajo...</translation>
    </message>
    <message>
        <source>Exportar como pasta de trabalho</source>
        <translation>Exportar como libro de trabajo</translation>
    </message>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Libro de Excel (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Ver detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Ver el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>TF_DetalheFluxoCaixa</name>
    <message>
        <source>Detalhe do Fluxo de Caixa</source>
        <translation>Detalle del flujo de caja</translation>
    </message>
    <message>
        <source>&amp;Exportar</source>
        <translation>&amp;Exportar</translation>
    </message>
    <message>
        <source>Exportar a consulta para planilha</source>
        <translation>Exportar la consulta a hoja de cálculo</translation>
    </message>
    <message>
        <source>Localizar:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>Detalhe do Fluxo de Caixa: </source>
        <translation>Detalle del flujo de caja: </translation>
    </message>
    <message>
        <source>%1 lançamento(s)    Total: %2    Valor no relatório: %3</source>
        <translation>%1 asiento(s)    Total: %2    Valor en el informe: %3</translation>
    </message>
    <message>
        <source>    Diferença: %1</source>
        <translation>    Diferencia: %1</translation>
    </message>
    <message>
        <source>Registro não encontrado.</source>
        <translation>Registro no encontrado.</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Planilha do Excel (*.xlsx)</source>
        <translation>Hoja de cálculo de Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Total (valor no relatório: %1)</source>
        <translation>Total (valor en el informe: %1)</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
</context>
<context>
    <name>TF_RFluxoCaixaDiarioRealizado</name>
    <message>
        <source>Relatório Fluxo de Caixa Realizado</source>
        <translation>Informe de flujo de caja realizado</translation>
    </message>
    <message>
        <source>Empresa Local</source>
        <translation>Empresa local</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Consulta ...</source>
        <translation>Consulta ...</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Data Base</source>
        <translation>Fecha base</translation>
    </message>
    <message>
        <source> Visualiza Valores por Data</source>
        <translation> Ver valores por fecha</translation>
    </message>
    <message>
        <source>Opções de Impressão</source>
        <translation>Opciones de impresión</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Sintético</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Analítico</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; Todas &gt;</translation>
    </message>
    <message>
        <source>Espécie inválida !</source>
        <translation>¡Especie inválida!</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Excel (pasta de trabalho)</source>
        <translation>Excel (libro de trabajo)</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se informó la ruta para guardar el archivo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Este relatório não tem linhas de consulta para exportar como planilha. Escolha o formato PDF.</source>
        <translation>Este informe no tiene filas de consulta para exportar como hoja de cálculo. Elija el formato PDF.</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>preview::FindBar</name>
    <message>
        <source>Localizar:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>Texto ou valor (ex.: 1234,56)</source>
        <translation>Texto o valor (ej.: 1234,56)</translation>
    </message>
    <message>
        <source>Enter: próxima ocorrência; Shift+Enter: anterior</source>
        <translation>Enter: siguiente coincidencia; Shift+Enter: anterior</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Ocorrência anterior (Shift+Enter)</source>
        <translation>Coincidencia anterior (Shift+Enter)</translation>
    </message>
    <message>
        <source>Próxima</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Próxima ocorrência (Enter)</source>
        <translation>Siguiente coincidencia (Enter)</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Fechar a busca (Esc)</source>
        <translation>Cerrar la búsqueda (Esc)</translation>
    </message>
    <message>
        <source>Nenhuma ocorrência</source>
        <translation>Ninguna coincidencia</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>preview::PreviewTools</name>
    <message>
        <source>Exibição</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>Diminuir o zoom (Ctrl+-)</source>
        <translation>Reducir el zoom (Ctrl+-)</translation>
    </message>
    <message>
        <source>Aumentar o zoom (Ctrl++)</source>
        <translation>Aumentar el zoom (Ctrl++)</translation>
    </message>
    <message>
        <source>Duas páginas lado a lado</source>
        <translation>Dos páginas lado a lado</translation>
    </message>
    <message>
        <source>&amp;Exportar</source>
        <translation>&amp;Exportar</translation>
    </message>
    <message>
        <source>Exportar o relatório em PDF ou planilha (Ctrl+E)</source>
        <translation>Exportar el informe en PDF u hoja de cálculo (Ctrl+E)</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localizar um texto ou valor (Ctrl+F)</source>
        <translation>Buscar un texto o valor (Ctrl+F)</translation>
    </message>
    <message>
        <source>Pai&amp;nel</source>
        <translation>Pa&amp;nel</translation>
    </message>
    <message>
        <source>Miniaturas das páginas e estrutura do relatório (Ctrl+T)</source>
        <translation>Miniaturas de las páginas y estructura del informe (Ctrl+T)</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Volver</translation>
    </message>
    <message>
        <source>Voltar para onde estava antes do salto (Alt+Esquerda)</source>
        <translation>Volver a donde estaba antes del salto (Alt+Izquierda)</translation>
    </message>
    <message>
        <source>Avança&amp;r</source>
        <translation>Ava&amp;nzar</translation>
    </message>
    <message>
        <source>Refazer o salto desfeito (Alt+Direita)</source>
        <translation>Rehacer el salto deshecho (Alt+Derecha)</translation>
    </message>
    <message>
        <source>Exportar ...</source>
        <translation>Exportar ...</translation>
    </message>
    <message>
        <source>Localizar ...</source>
        <translation>Buscar ...</translation>
    </message>
    <message>
        <source>Abrir arquivo de relatório...</source>
        <translation>Abrir archivo de informe...</translation>
    </message>
    <message>
        <source>Miniaturas e estrutura</source>
        <translation>Miniaturas y estructura</translation>
    </message>
    <message>
        <source>Duas páginas</source>
        <translation>Dos páginas</translation>
    </message>
    <message>
        <source>Aumentar o zoom</source>
        <translation>Aumentar el zoom</translation>
    </message>
    <message>
        <source>Diminuir o zoom</source>
        <translation>Reducir el zoom</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Avançar</source>
        <translation>Avanzar</translation>
    </message>
    <message>
        <source>Não há páginas do relatório para exportar.</source>
        <translation>No hay páginas del informe para exportar.</translation>
    </message>
</context>
<context>
    <name>preview::SidePanel</name>
    <message>
        <source>Páginas</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation>Estructura</translation>
    </message>
    <message>
        <source>Página %1</source>
        <translation>Página %1</translation>
    </message>
    <message>
        <source>(sem descrição)</source>
        <translation>(sin descripción)</translation>
    </message>
</context>
<context>
    <name>report::DeviceWidgets</name>
    <message>
        <source>Imprimindo...</source>
        <translation>Imprimiendo...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Imprimindo página %1 de %2</source>
        <translation>Imprimiendo página %1 de %2</translation>
    </message>
</context>
<context>
    <name>report::PrintSetupDialog</name>
    <message>
        <source>Arquivo de relatório</source>
        <translation>Archivo de informe</translation>
    </message>
    <message>
        <source>Grava as páginas num arquivo que a visualização abre e imprime depois, iguais.</source>
        <translation>Guarda las páginas en un archivo que la vista previa abre e imprime después, idénticas.</translation>
    </message>
    <message>
        <source>Arquivo:</source>
        <translation>Archivo:</translation>
    </message>
    <message>
        <source>Arquivo de relatório (*.raf)</source>
        <translation>Archivo de informe (*.raf)</translation>
    </message>
    <message>
        <source>Informe o arquivo de relatório.</source>
        <translation>Informe el archivo de informe.</translation>
    </message>
</context>
<context>
    <name>report::Viewer</name>
    <message>
        <source>Gerando página %1...</source>
        <translation>Generando página %1...</translation>
    </message>
    <message>
        <source>Gerando página %1 (aguardando a página %2)...</source>
        <translation>Generando página %1 (esperando la página %2)...</translation>
    </message>
    <message>
        <source>Nenhuma página</source>
        <translation>Ninguna página</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Página %1 de ? - geração interrompida</source>
        <translation>Página %1 de ? - generación interrumpida</translation>
    </message>
    <message>
        <source>Página %1 de ?</source>
        <translation>Página %1 de ?</translation>
    </message>
</context>
<context>
    <name>ui::DateEdit</name>
    <message>
        <source>Calendário (F4)</source>
        <translation>Calendario (F4)</translation>
    </message>
</context>
</TS>
