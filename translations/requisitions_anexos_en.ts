<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>vorta::AnexosSolicitacao</name>
    <message>
        <source>Adiciona Anexo</source>
        <translation>Add Attachment</translation>
    </message>
    <message>
        <source>Exclui Anexo</source>
        <translation>Delete Attachment</translation>
    </message>
    <message>
        <source>Visualizar Anexo</source>
        <translation>View Attachment</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Visualiza Anexo</source>
        <translation>View Attachment</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Nome Arquivo</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>Envia p/ Fornecedor</source>
        <translation>Send to Supplier</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>A solicitação não tem ano e número: o arquivo não pode ser anexado.</source>
        <translation>The requisition has no year and number: the file cannot be attached.</translation>
    </message>
    <message>
        <source>O nome do arquivo &quot;%1&quot; não é válido.</source>
        <translation>The file name &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;:&#xd;%2</source>
        <translation>The file &quot;%1&quot; could not be read:&#xd;%2</translation>
    </message>
    <message>
        <source>Deseja excluir o arquivo?</source>
        <translation>Delete the file?</translation>
    </message>
    <message>
        <source>Não foi possível criar a cópia temporária do arquivo &quot;%1&quot;:&#xd;%2</source>
        <translation>The temporary copy of the file &quot;%1&quot; could not be created:&#xd;%2</translation>
    </message>
</context>
<context>
    <name>vorta::ArquivoTemporario</name>
    <message>
        <source>Não é um arquivo.</source>
        <translation>Not a file.</translation>
    </message>
    <message>
        <source>O arquivo não foi lido por inteiro.</source>
        <translation>The file was not read in full.</translation>
    </message>
    <message>
        <source>Nome de arquivo inválido.</source>
        <translation>Invalid file name.</translation>
    </message>
</context>
<context>
    <name>vorta::TF_SolicitacoesPendentes</name>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Pending Requisitions</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
</context>
</TS>
