<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>LanguageProbe</name>
    <message>
        <source>Lote de solicitações</source>
        <translation>Requisition batch</translation>
    </message>
    <message>
        <source>Solicitação de compra</source>
        <translation>Purchase requisition</translation>
    </message>
</context>
</TS>
