<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>vorta::TF_LotesSolicitacao</name>
    <message>
        <source>Lotes de Solicitação</source>
        <translation>Requisition batches</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>Criado por</source>
        <translation>Created by</translation>
    </message>
    <message>
        <source>Fechamento</source>
        <translation>Closed on</translation>
    </message>
</context>
<context>
    <name>vorta::TF_LoteSolicitacao</name>
    <message>
        <source>Lote de Solicitação</source>
        <translation>Requisition batch</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>Uso interno</source>
        <translation>Internal notes</translation>
    </message>
</context>
</TS>
