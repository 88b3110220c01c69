<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>vorta::TF_Detalhe_Solicitacao_Compra_Usuario</name>
</context>
</TS>
