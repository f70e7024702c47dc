<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>ArchivePreview</name>
    <message>
        <source>Abrir arquivo de relatório</source>
        <translation>Open report file</translation>
    </message>
    <message>
        <source>Arquivo de relatório (*.raf);;Todos os arquivos (*)</source>
        <translation>Report file (*.raf);;All files (*)</translation>
    </message>
</context>
<context>
    <name>CashFlowDrillDown</name>
    <message>
        <source>Dia</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Empresa Local</source>
        <translation>Local company</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Valor com Sinal</source>
        <translation>Signed amount</translation>
    </message>
    <message>
        <source>Índice</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Valor Contado</source>
        <translation>Counted amount</translation>
    </message>
</context>
<context>
    <name>CashFlowRun</name>
    <message>
        <source>ATENÇÃO: É necessário informar a data inicial</source>
        <translation>WARNING: The initial date is required</translation>
    </message>
    <message>
        <source>ATENÇÃO: É necessário informar a data final</source>
        <translation>WARNING: The final date is required</translation>
    </message>
    <message>
        <source>ATENÇÃO: A data final deve ser maior ou igual a data inicial</source>
        <translation>WARNING: The final date must be on or after the initial date</translation>
    </message>
    <message>
        <source>Não existem dados para serem impressos com os parâmetros informados.!</source>
        <translation>There is no data to print with the given parameters.</translation>
    </message>
    <message>
        <source>Empresa (%1) não cadastrada!</source>
        <translation>Company (%1) not registered!</translation>
    </message>
    <message>
        <source>Espécie inválida! Informe o código numérico da espécie, ou 0 para todas as espécies.</source>
        <translation>Invalid kind! Enter the numeric code of the kind, or 0 for all kinds.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>The file given already exists. <byte value="xd"/>
Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>Export finished! <byte value="xd"/>
Do you want to view the spreadsheet?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process finished ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error writing the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>Microsoft Excel or OpenOffice could not be started.<byte value="xd"/>
Please check that one of them is installed!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
</context>
<context>
    <name>Lookup</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches anywhere in the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado</source>
        <translation>No record found</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
    <message>
        <source>Exportar como pasta de trabalho...</source>
        <translation>Export as workbook...</translation>
    </message>
    <message>
        <source>Exportar como pasta de trabalho</source>
        <translation>Export as workbook</translation>
    </message>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show the selected item&apos;s details</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query&apos;s data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query&apos;s chart</translation>
    </message>
</context>
<context>
    <name>TF_DetalheFluxoCaixa</name>
    <message>
        <source>Detalhe do Fluxo de Caixa</source>
        <translation>Cash flow detail</translation>
    </message>
    <message>
        <source>&amp;Exportar</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Exportar a consulta para planilha</source>
        <translation>Export the query to a spreadsheet</translation>
    </message>
    <message>
        <source>Localizar:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Detalhe do Fluxo de Caixa: </source>
        <translation>Cash flow detail: </translation>
    </message>
    <message>
        <source>%1 lançamento(s)    Total: %2    Valor no relatório: %3</source>
        <translation>%1 entries    Total: %2    Amount in the report: %3</translation>
    </message>
    <message>
        <source>    Diferença: %1</source>
        <translation>    Difference: %1</translation>
    </message>
    <message>
        <source>Registro não encontrado.</source>
        <translation>Record not found.</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Planilha do Excel (*.xlsx)</source>
        <translation>Excel spreadsheet (*.xlsx)</translation>
    </message>
    <message>
        <source>Total (valor no relatório: %1)</source>
        <translation>Total (amount in the report: %1)</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a title&gt;</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal size</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
</context>
<context>
    <name>TF_RFluxoCaixaDiarioRealizado</name>
    <message>
        <source>Relatório Fluxo de Caixa Realizado</source>
        <translation>Realized cash flow report</translation>
    </message>
    <message>
        <source>Empresa Local</source>
        <translation>Local company</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Consulta ...</source>
        <translation>Look up ...</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Data Base</source>
        <translation>Base date</translation>
    </message>
    <message>
        <source> Visualiza Valores por Data</source>
        <translation> Show amounts by date</translation>
    </message>
    <message>
        <source>Opções de Impressão</source>
        <translation>Print options</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>&lt; Todas &gt;</source>
        <translation>&lt; All &gt;</translation>
    </message>
    <message>
        <source>Espécie inválida !</source>
        <translation>Invalid kind!</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Excel (pasta de trabalho)</source>
        <translation>Excel (workbook)</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
    <message>
        <source>Este relatório não tem linhas de consulta para exportar como planilha. Escolha o formato PDF.</source>
        <translation>This report has no query rows to export as a spreadsheet. Choose the PDF format.</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>preview::FindBar</name>
    <message>
        <source>Localizar:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Texto ou valor (ex.: 1234,56)</source>
        <translation>Text or amount (e.g. 1234,56)</translation>
    </message>
    <message>
        <source>Enter: próxima ocorrência; Shift+Enter: anterior</source>
        <translation>Enter: next match; Shift+Enter: previous</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Ocorrência anterior (Shift+Enter)</source>
        <translation>Previous match (Shift+Enter)</translation>
    </message>
    <message>
        <source>Próxima</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Próxima ocorrência (Enter)</source>
        <translation>Next match (Enter)</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Fechar a busca (Esc)</source>
        <translation>Close the search (Esc)</translation>
    </message>
    <message>
        <source>Nenhuma ocorrência</source>
        <translation>No match</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>preview::PreviewTools</name>
    <message>
        <source>Exibição</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Diminuir o zoom (Ctrl+-)</source>
        <translation>Zoom out (Ctrl+-)</translation>
    </message>
    <message>
        <source>Aumentar o zoom (Ctrl++)</source>
        <translation>Zoom in (Ctrl++)</translation>
    </message>
    <message>
        <source>Duas páginas lado a lado</source>
        <translation>Two pages side by side</translation>
    </message>
    <message>
        <source>&amp;Exportar</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Exportar o relatório em PDF ou planilha (Ctrl+E)</source>
        <translation>Export the report as PDF or spreadsheet (Ctrl+E)</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localizar um texto ou valor (Ctrl+F)</source>
        <translation>Find a text or amount (Ctrl+F)</translation>
    </message>
    <message>
        <source>Pai&amp;nel</source>
        <translation>Pa&amp;nel</translation>
    </message>
    <message>
        <source>Miniaturas das páginas e estrutura do relatório (Ctrl+T)</source>
        <translation>Page thumbnails and report outline (Ctrl+T)</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>Voltar para onde estava antes do salto (Alt+Esquerda)</source>
        <translation>Back to where you were before the jump (Alt+Left)</translation>
    </message>
    <message>
        <source>Avança&amp;r</source>
        <translation>For&amp;ward</translation>
    </message>
    <message>
        <source>Refazer o salto desfeito (Alt+Direita)</source>
        <translation>Redo the jump undone (Alt+Right)</translation>
    </message>
    <message>
        <source>Exportar ...</source>
        <translation>Export ...</translation>
    </message>
    <message>
        <source>Localizar ...</source>
        <translation>Find ...</translation>
    </message>
    <message>
        <source>Abrir arquivo de relatório...</source>
        <translation>Open report file...</translation>
    </message>
    <message>
        <source>Miniaturas e estrutura</source>
        <translation>Thumbnails and outline</translation>
    </message>
    <message>
        <source>Duas páginas</source>
        <translation>Two pages</translation>
    </message>
    <message>
        <source>Aumentar o zoom</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Diminuir o zoom</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Avançar</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Não há páginas do relatório para exportar.</source>
        <translation>There are no report pages to export.</translation>
    </message>
</context>
<context>
    <name>preview::SidePanel</name>
    <message>
        <source>Páginas</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>Página %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>(sem descrição)</source>
        <translation>(no description)</translation>
    </message>
</context>
<context>
    <name>report::DeviceWidgets</name>
    <message>
        <source>Imprimindo...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Imprimindo página %1 de %2</source>
        <translation>Printing page %1 of %2</translation>
    </message>
</context>
<context>
    <name>report::PrintSetupDialog</name>
    <message>
        <source>Arquivo de relatório</source>
        <translation>Report archive</translation>
    </message>
    <message>
        <source>Grava as páginas num arquivo que a visualização abre e imprime depois, iguais.</source>
        <translation>Saves the pages to a file that the preview opens and prints later, unchanged.</translation>
    </message>
    <message>
        <source>Arquivo:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Arquivo de relatório (*.raf)</source>
        <translation>Report archive (*.raf)</translation>
    </message>
    <message>
        <source>Informe o arquivo de relatório.</source>
        <translation>Enter the report archive file.</translation>
    </message>
</context>
<context>
    <name>report::Viewer</name>
    <message>
        <source>Gerando página %1...</source>
        <translation>Laying out page %1...</translation>
    </message>
    <message>
        <source>Gerando página %1 (aguardando a página %2)...</source>
        <translation>Laying out page %1 (waiting for page %2)...</translation>
    </message>
    <message>
        <source>Nenhuma página</source>
        <translation>No pages</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Página %1 de ? - geração interrompida</source>
        <translation>Page %1 of ? - layout stopped</translation>
    </message>
    <message>
        <source>Página %1 de ?</source>
        <translation>Page %1 of ?</translation>
    </message>
</context>
<context>
    <name>ui::DateEdit</name>
    <message>
        <source>Calendário (F4)</source>
        <translation>Calendar (F4)</translation>
    </message>
</context>
</TS>
