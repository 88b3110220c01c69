<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>vorta::AnexosSolicitacao</name>
    <message>
        <source>Adiciona Anexo</source>
        <translation>Agrega Anexo</translation>
    </message>
    <message>
        <source>Exclui Anexo</source>
        <translation>Borra Anexo</translation>
    </message>
    <message>
        <source>Visualizar Anexo</source>
        <translation>Visualizar Anexo</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agrega</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Visualiza Anexo</source>
        <translation>Visualiza Anexo</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Nome Arquivo</source>
        <translation>Nombre del Archivo</translation>
    </message>
    <message>
        <source>Envia p/ Fornecedor</source>
        <translation>Enviar al Proveedor</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>A solicitação não tem ano e número: o arquivo não pode ser anexado.</source>
        <translation>La solicitud no tiene año y número: el archivo no puede ser anexado.</translation>
    </message>
    <message>
        <source>O nome do arquivo &quot;%1&quot; não é válido.</source>
        <translation>El nombre del archivo &quot;%1&quot; no es válido.</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;:&#xd;%2</source>
        <translation>No fue posible leer el archivo &quot;%1&quot;:&#xd;%2</translation>
    </message>
    <message>
        <source>Deseja excluir o arquivo?</source>
        <translation>¿Desea borrar el archivo?</translation>
    </message>
    <message>
        <source>Não foi possível criar a cópia temporária do arquivo &quot;%1&quot;:&#xd;%2</source>
        <translation>No fue posible crear la copia temporal del archivo &quot;%1&quot;:&#xd;%2</translation>
    </message>
</context>
<context>
    <name>vorta::ArquivoTemporario</name>
    <message>
        <source>Não é um arquivo.</source>
        <translation>No es un archivo.</translation>
    </message>
    <message>
        <source>O arquivo não foi lido por inteiro.</source>
        <translation>El archivo no fue leído por completo.</translation>
    </message>
    <message>
        <source>Nome de arquivo inválido.</source>
        <translation>Nombre de archivo inválido.</translation>
    </message>
</context>
<context>
    <name>vorta::TF_SolicitacoesPendentes</name>
    <message>
        <source>Solicitações Pendentes</source>
        <translation>Solicitudes Pendientes</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
</context>
</TS>
