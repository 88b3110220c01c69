<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>LanguageProbe</name>
    <message>
        <source>Lote de solicitações</source>
        <translation>Lote de solicitudes</translation>
    </message>
    <message>
        <source>Solicitação de compra</source>
        <translation>Solicitud de compra</translation>
    </message>
</context>
</TS>
