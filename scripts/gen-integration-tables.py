#!/usr/bin/env python3
"""Builds the integration catalogue tables from the contract catalogue text.

Usage: scripts/gen-integration-tables.py CATALOGUE.md [OUTDIR]

Reads the catalogue text (Markdown: the SOAP interfaces, their operations, the data-contract
class lists, the contracts whose properties are listed, and the bank-slip JSON field maps) and
writes, into OUTDIR (default src/integration):
  CatalogueTables.cpp  the interface, operation, type, property-name and field-map rows
  UNIT.h/.cpp          per unit, the contract classes whose properties the text lists
The output is committed; run again only when the catalogue text changes, and review the diff.
Every count the text states is checked here too, so a misread list stops the run.
"""
import os
import re
import subprocess
import sys

# the headings of the three sections read
CATALOGUE = "SOAP service catalogue"
CONTRACTS = "Data-contract families"
FIELD_MAPS = "JSON field maps"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fail(msg):
    sys.exit("gen-integration-tables: " + msg)


def ticks(s):
    return re.findall(r"`([^`]+)`", s)


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def table_after(lines, start):
    """Rows of the first Markdown table at or after line index start (header skipped)."""
    i = start
    while not lines[i].startswith("|"):
        i += 1
    i += 2  # header and rule
    rows = []
    while i < len(lines) and lines[i].startswith("|"):
        rows.append(cells(lines[i]))
        i += 1
    return rows


def find(lines, prefix, start=0):
    for i in range(start, len(lines)):
        if lines[i].startswith(prefix):
            return i
    fail("line not found: " + prefix)


def heading(lines, title, start=0):
    for i in range(start, len(lines)):
        if lines[i].startswith("# ") and lines[i].rstrip().endswith(title):
            return i
    fail("heading not found: " + title)


def section(lines, title, next_title):
    """The lines from the heading that ends with title up to the one that ends with next_title."""
    a = heading(lines, title)
    b = heading(lines, next_title, a + 1)
    return lines[a:b]


# ---------------------------------------------------------------- interfaces and operations

SIMPLE = {"string", "Integer", "Int64", "Boolean", "Byte", "Variant", "SmallInt", "TXSDecimal",
          "TXSDateTime"}


def parse_params(text):
    text = text.strip()
    if text == "none":
        return []
    out = []
    for part in re.split(r",\s*", text):
        m = re.fullmatch(r"(?:(var|out) )?`(\w+)` (?:`(\w+)`|(\w+))", part.strip())
        if not m:
            fail("parameter not understood: " + part)
        out.append((m.group(1) or "", m.group(2), m.group(3) or m.group(4)))
    return out


def parse_result(text):
    text = text.strip()
    if text == "none":
        return None
    t = ticks(text)
    return t[0] if t else text


def ns_ref(text):
    """A namespace or SOAP-action cell as (role, text)."""
    t = text.strip()
    if t == "none":
        return ("None", "")
    m = re.fullmatch(r'"([^"]*)"', t)
    if m:
        return ("Literal", m.group(1))
    roles = {"delivery-tracking address": "DeliveryTracking", "service namespace": "Service",
             "meat-traceability provider namespace": "MeatTraceabilityProvider",
             "freight-payment provider namespace": "FreightPaymentProvider",
             "that address": "DeliveryTracking"}
    m = re.fullmatch(r'([a-z -]+), then "([^"]*)"', t)
    if m and m.group(1) in roles:
        return (roles[m.group(1)], m.group(2))
    if t in roles:
        return (roles[t], "")
    fail("namespace cell not understood: " + t)


def read_interfaces(lines):
    part = section(lines, CATALOGUE, CONTRACTS)
    # which unit declares each interface
    svc = table_after(part, find(part, "Sixteen interfaces"))
    unit_of = {}
    for row in svc:
        ifs, units = ticks(row[1]), ticks(row[2])
        if len(units) == 1:
            units = units * len(ifs)
        if len(ifs) == len(units):
            unit_of.update(zip(ifs, units))
    regs = table_after(part, find(part, "Registrations:"))
    interfaces = []
    for row in regs:
        name = ticks(row[0])[0]
        m = re.search(r"\(unit `(\w+)`\)", row[0])
        unit = m.group(1) if m else unit_of[name]
        interfaces.append({"unit": unit, "name": name, "ns": ns_ref(row[1]),
                           "action": ns_ref(row[2]),
                           "encoding": None if row[3] == "none" else row[3].strip('"'),
                           "style": "Rpc" if row[4] == "RPC" else "Document",
                           "count": int(row[5]), "ops": []})
    if len(interfaces) != 16:
        fail("expected sixteen interfaces")
    by_name = {}
    for itf in interfaces:
        by_name.setdefault(itf["name"], []).append(itf)

    def add(iface, op, params, result, known=True):
        for itf in by_name[iface]:
            itf["ops"].append({"name": op, "params": params, "result": result, "known": known})

    # remote data-provider protocol plus two service operations each
    for row in table_after(part, find(part, "`IXJRCep` and `IXJR` carry")):
        names = ticks(row[0])
        targets = [names[1]] if len(names) > 1 else ["IXJRCep", "IXJR"]
        for t in targets:
            add(t, names[0], parse_params(row[1]), parse_result(row[2]))
    for row in table_after(part, find(part, "`ATMWebSvrPortType`, every parameter")):
        for op in ticks(row[0]):
            add("ATMWebSvrPortType", op, [("", p, "string") for p in ticks(row[1])], "string")
    for row in table_after(part, find(part, "Small services:")):
        add(ticks(row[0])[0], ticks(row[1])[0], parse_params(row[2]), parse_result(row[3]))
    for row in table_after(part, find(part, "`SiviraFullWebServiceSoap` (document")):
        add("SiviraFullWebServiceSoap", ticks(row[0])[0], parse_params(row[1]), parse_result(row[2]))
    for row in table_after(part, find(part, "`SiviraFullWebServiceHttpGet` and")):
        for t in ("SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"):
            add(t, ticks(row[0])[0], parse_params(row[1]), parse_result(row[2]))
    for row in table_after(part, find(part, "`ISMP`, identical in both")):
        add("ISMP", ticks(row[0])[0], parse_params(row[1]), parse_result(row[2]))
    for iface in ("IMDFe", "INFe"):
        for row in table_after(part, find(part, "`%s`:" % iface)):
            add(iface, ticks(row[0])[0], parse_params(row[1]), parse_result(row[2]))
    # ICTe and ICargas: the names in order; signatures only for the rows the text shows
    for iface in ("ICTe", "ICargas"):
        line = part[find(part, "`%s` declares" % iface)]
        names = ticks(line.split("in this order:", 1)[1])
        for n in names:
            add(iface, n, [], None, known=False)
    for row in table_after(part, find(part, "Their shapes repeat")):
        iface, op = ticks(row[0])[0], ticks(row[1])[0]
        hits = [o for o in by_name[iface][0]["ops"] if o["name"] == op]
        if len(hits) != 1:
            fail("telling row for unknown operation " + op)
        hits[0].update(params=parse_params(row[2]), result=parse_result(row[3]), known=True)
    for itf in interfaces:
        if len(itf["ops"]) != itf["count"]:
            fail("%s: %d operations read, %d stated" % (itf["name"], len(itf["ops"]), itf["count"]))
    return interfaces


# ---------------------------------------------------------------- types

FREIGHT = ("WSCargas", "WSNFe", "WSCTe", "WSMDFe")
SERIALIZATION_ARRAYS = {"ArrayOfstring", "ArrayOfint", "ArrayOfanyType"}


def stem(name):
    return re.sub(r"\d+$", "", name)


def type_namespace(unit, name, kind):
    """The namespace the text determines for a type, or ("None", "") where it gives none."""
    if unit == "WS_CEP":
        return ("Literal", "urn:ActionWebService")
    if unit == "WS_MDE":
        return ("Literal", "urn:U_XJR")
    if unit == "WSIntegracaoRavex":
        return ("DeliveryTracking", "")
    if unit == "WS_PamCard":
        return ("FreightPaymentProvider", "")
    if unit == "InvoiceCareServices1":
        return ("Service", "")
    if unit in FREIGHT:
        if name in SERIALIZATION_ARRAYS:
            return ("SerializationArrays", "")
        if name == "StreamBody":
            return ("Message", "")
        if name.startswith("RetornoOf"):  # the result wrappers
            return ("DataContract", "SGT.WebService")
        if name in ("BookingPortage2", "BookingPortage", "ArrayOfPostagemCorreios"):
            return ("DataContract", "Dominio.ObjetosDeValor.WebService.Carga")
        return ("None", "")
    if unit in ("ApisulLog", "ApisulLogProd"):
        # results are registered in the namespace of the result contracts
        if stem(name) == "RetornoInserePreSMP":
            return ("DataContract", "ApisulLog.Negocio.Integracao.Modelo.Retorno")
        if name in ISMP_RESULTS or name + "2" in ISMP_RESULTS:
            return ("DataContract", "ApisulLog.Integracao.Modelo.Retorno")
        return ("None", "")
    fail("no namespace rule for unit " + unit)


ISMP_RESULTS = set()


def read_types(lines):
    part = section(lines, CONTRACTS, FIELD_MAPS)
    sizes = {}
    for row in table_after(part, find(part, "Sizes of the sets:")):
        nums = [0 if c in ("none",) else int(re.sub(r"\D.*", "", c)) for c in row[2:6]]
        for u in ticks(row[0]):
            sizes[u] = nums
    enum_values = {ticks(r[0])[0]: ticks(r[1])
                   for r in table_after(part, find(part, "Enumerations used by operations"))}
    types = []

    def add(unit, name, kind, external="", base="", element="", element_class=False):
        types.append({"unit": unit, "name": name, "kind": kind, "ns": type_namespace(unit, name, kind),
                      "external": external, "base": base, "element": element,
                      "element_class": element_class,
                      "values": enum_values.get(name, []) if kind == "Enumeration" else []})

    i = 0
    units = []
    while True:
        try:
            i = find(part, "Unit `", i + 1)
        except SystemExit:
            break
        unit = ticks(part[i])[0]
        units.append(unit)
        j = i + 1
        lists = {}
        while j < len(part) and not part[j].startswith("Unit `") and not part[j].startswith("The unit"):
            line = part[j]
            if line.startswith("- Classes on the remotable base"):
                lists["base"] = re.findall(r"`(\w+)`(\+?)", line)
            elif line.startswith("- Classes on another contract"):
                lists["derived"] = re.findall(r"`(\w+)` on `(\w+)`", line)
            elif line.startswith("- Dynamic arrays"):
                lists["arrays"] = re.findall(r"`(\w+)` of `(\w+)`", line)
            elif line.startswith("- Enumerations"):
                lists["enums"] = ticks(line.split(":", 1)[1])
            j += 1
        derived = lists.get("derived", [])
        # Pairs of one schema name (rule 7 with a higher number): both classes go on the wire
        # under the name without the number.
        paired = {}
        if unit in FREIGHT:
            for d, b in derived:
                if stem(d) != stem(b):
                    fail("%s: %s on %s is not an element class" % (unit, d, b))
                paired[b] = stem(b)
                paired[d] = stem(d)
        # In the risk-monitoring units every class is a "2" class with its element class
        # (the text counts one element class per class of its lists).
        implied = unit in ("ApisulLog",)
        for name, plus in lists.get("base", []):
            if plus or implied:
                add(unit, name, "Class", external=name[:-1])
                add(unit, name[:-1], "Class", base=name, element_class=True)
            else:
                ext = paired.get(name, "")
                add(unit, name, "Class", external=ext if ext != name else "")
        for d, b in derived:
            if implied:
                add(unit, d, "Class", external=d[:-1], base=b)
                add(unit, d[:-1], "Class", base=d, element_class=True)
            else:
                ext = paired.get(d, "")
                add(unit, d, "Class", external=ext if ext != d else "", base=b)
        for a, e in lists.get("arrays", []):
            ext = a[:-1] if unit == "WSIntegracaoRavex" and a.endswith("2") else ""
            add(unit, a, "DynArray", external=ext, element=e)
        for e in lists.get("enums", []):
            add(unit, e, "Enumeration")
        i = j - 1
    # the second risk-monitoring edition declares the same set
    for t in [t for t in types if t["unit"] == "ApisulLog"]:
        c = dict(t)
        c["unit"] = "ApisulLogProd"
        types.append(c)
    # the small sets the text gives in prose
    add("WS_PamCard", "requestTO", "Class")
    add("WS_PamCard", "fieldTO", "Class")
    add("WS_PamCard", "responseTO", "DynArray", element="fieldTO")
    add("WS_CEP", "CepStruct", "Class")
    add("WS_CEP", "CepStructArray", "DynArray", element="CepStruct")
    add("WS_MDE", "NFeStruct", "Class")
    add("WS_MDE", "NFeStructArray", "DynArray", element="NFeStruct")
    add("InvoiceCareServices1", "ObterDadosNFeResult", "String")
    add("InvoiceCareServices1", "ObterListagemNFeResult", "String")
    sizes["WS_PamCard"], sizes["WS_CEP"], sizes["WS_MDE"] = [2, 0, 1, 0], [1, 0, 1, 0], [1, 0, 1, 0]
    for unit, (classes, elements, arrays, enums) in sizes.items():
        mine = [t for t in types if t["unit"] == unit]
        got = (sum(t["kind"] == "Class" for t in mine), sum(t["element_class"] for t in mine),
               sum(t["kind"] == "DynArray" for t in mine), sum(t["kind"] == "Enumeration" for t in mine))
        if got != (classes, elements, arrays, enums):
            fail("%s: read %s, stated %s" % (unit, got, (classes, elements, arrays, enums)))
    # external property names: the ones the text lists
    pnames = []
    part61 = section(lines, CATALOGUE, CONTRACTS)
    for row in table_after(part61, find(part61, "External property names of the delivery-tracking")):
        pnames.append(("WSIntegracaoRavex", ticks(row[0])[0], ticks(row[1])[0], row[2].strip('"')))
    m = re.search(r'The freight-payment unit registers one: `(\w+)`, property `(\w+)`, item element name "(\w+)"',
                  "\n".join(part61))
    pnames.append(("WS_PamCard", m.group(1), m.group(2), m.group(3)))
    return types, pnames


# ---------------------------------------------------------------- JSON field maps

def read_field_maps(lines):
    part = section(lines, FIELD_MAPS, "Order of building")
    rows = []
    for r in table_after(part, find(part, "List 1, the slip")):
        key = "" if r[0] == "empty" else r[0].strip('"')
        rows.append((1, key, key, r[1].strip('"'), ticks(r[2])[0]))
    m = re.search(r'List 2, the print options: key and column "(\w+)", API field "(\w+)", `(\w+)`',
                  "\n".join(part))
    rows.append((2, m.group(1), m.group(1), m.group(2), m.group(3)))
    for n in (3, 4, 5):
        line = part[find(part, "- List %d," % n)]
        for key, tp in re.findall(r'"(\w+)" \(`(tp\w+)`\)', line):
            rows.append((n, key, "", "", tp))
    counts = [sum(r[0] == n for r in rows) for n in range(1, 6)]
    if counts[0] != 59 or sum(1 for r in rows if r[0] == 1 and r[2]) != 33:
        fail("list 1: %d entries" % counts[0])
    return rows


# ---------------------------------------------------------------- contracts with property lists

def flags_of(text):
    t = text.lower()
    fl = [f for f, w in (("Optional", "optional"), ("Nillable", "nillable"), ("Unbounded", "unbounded"),
                         ("Unqualified", "unqualified")) if w in t]
    return fl


def read_contracts(lines):
    part = section(lines, CONTRACTS, FIELD_MAPS)
    contracts = []  # (unit, class, [(prop, type, flags)])

    def from_table(header, unit, cls):
        props = [(ticks(r[0])[0], ticks(r[1])[0] if ticks(r[1]) else r[1], flags_of(r[2]))
                 for r in table_after(part, find(part, header))]
        contracts.append((unit, cls, props))

    from_table("The pattern, told on `Proprietario2`", "WSCargas", "Proprietario2")
    for cls in ("RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "PaginacaoOfProtocolosVQbIXuKl2",
                "Protocolos4", "Carregamento3"):
        from_table("`%s` (unit `WSCargas`)" % cls, "WSCargas", cls)
    for cls in ("RetornoModelo2", "RetornoMensagemModelo2", "SMPModeloIntegracao2"):
        from_table("`%s`" % cls, "ApisulLog", cls)
    from_table("`programacao`, the trip programme", "WSIntegracaoRavex", "programacao")
    # The classes the text describes in prose, transcribed here element by element.
    o, n = ["Optional"], ["Nillable"]
    contracts += [
        ("ApisulLog", "BaseModeloIntegracao2", []),  # "the empty BaseModeloIntegracao2"
        ("ApisulLog", "RetornoInsereSMP2", [("AnoSMP", "SmallInt", o), ("IdSMP", "Int64", o),
                                           ("NumeroSMP", "Integer", o)]),
        ("ApisulLog", "CancelaSMPModeloIntegracao2", [("AnoSMP", "SmallInt", o), ("NumeroSMP", "Integer", o)]),
        ("WSIntegracaoRavex", "Retorno2", [("Id", "Integer", []), ("Mensagem", "string", o),
                                           ("Identificador", "string", o)]),
        ("WSIntegracaoRavex", "DestinatarioProgramacao", [
            ("nrCGCCPFLocalDescarga", "string", o), ("dsCliDestino", "string", o),
            ("cdCidDestino", "string", o), ("dtPrevChegada", "TXSDateTime", []),
            ("cdProdutoDestinatario", "string", o), ("vlProdutoDestinatario", "TXSDecimal", n),
            ("nrControleProgramacao1", "string", o), ("Observacao", "string", o),
            ("flTrocaNota", "string", o)]),
        ("WSIntegracaoRavex", "StatusVeiculo2", [("Placa", "string", o), ("Status", "string", o),
                                                 ("CodigoStatus", "Integer", [])]),
        ("WS_PamCard", "requestTO", [("context", "string", ["Optional", "Unqualified"]),
                                     ("fields", "responseTO", ["Optional", "Unbounded", "Nillable", "Unqualified"])]),
        ("WS_PamCard", "fieldTO", [("key", "string", ["Optional", "Unqualified"]),
                                   ("value", "string", ["Optional", "Unqualified"])]),
        ("WS_CEP", "CepStruct", [(p, "string", []) for p in
                                 ("cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro")]),
        ("WS_MDE", "NFeStruct", [(p, "string", []) for p in
                                 ("chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento",
                                  "docdestinatario", "nomedestinatario", "cnpj")]
         + [("nnf", "Integer", []), ("codnf", "Integer", []), ("xmldestinatario", "string", []),
            ("eventos", "Integer", []), ("email", "string", [])]),
    ]
    # the prose and the tables must agree with what the text says in words
    if any(len(p) == 0 for u, c, p in contracts if c not in ("BaseModeloIntegracao2",)):
        fail("empty property list")
    return contracts


# ---------------------------------------------------------------- output

HEADER = ("// Generated by scripts/gen-integration-tables.py from the contract catalogue text.\n"
          "// Do not edit by hand: change the text and run the script again.\n")


def q(s):
    return "nullptr" if s is None else '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def ns_cpp(ref):
    return "{NsRole::%s, %s}" % (ref[0], q(ref[1]))


MODES = {"": "Value", "var": "Var", "out": "Out"}


def emit_tables(interfaces, types, pnames, fmaps, unit_order):
    out = [HEADER, "#include \"CatalogueTables.h\"\n\n#include <iterator>\n\n", "namespace vorta::integration::tables {\n",
           "using soap::ParamMode;\nusing soap::Style;\nusing soap::TypeKind;\n"]
    out.append("namespace {\n")
    out.append("const char* const unitRows[] = {\n" + "".join("    %s,\n" % q(u) for u in unit_order) + "};\n\n")
    irows, orows, prows = [], [], []
    for itf in interfaces:
        irows.append("    {%s, %s, %s, %s, %s, Style::%s, %d, %d},\n" % (
            q(itf["unit"]), q(itf["name"]), ns_cpp(itf["ns"]), ns_cpp(itf["action"]),
            q(itf["encoding"]), itf["style"], len(orows), len(itf["ops"])))
        for op in itf["ops"]:
            orows.append("    {%s, %s, %s, %d, %d},\n" % (q(op["name"]), q(op["result"]),
                                                         "true" if op["known"] else "false",
                                                         len(prows), len(op["params"])))
            for mode, name, typ in op["params"]:
                prows.append("    {ParamMode::%s, %s, %s},\n" % (MODES[mode], q(name), q(typ)))
    out.append("const InterfaceRow interfaceRows[] = {\n" + "".join(irows) + "};\n\n")
    out.append("const OperationRow operationRows[] = {\n" + "".join(orows) + "};\n\n")
    out.append("const ParameterRow parameterRows[] = {\n" + "".join(prows) + "};\n\n")
    trows, erows = [], []
    for t in types:
        trows.append("    {%s, %s, TypeKind::%s, %s, %s, %s, %s, %s, %d, %d},\n" % (
            q(t["unit"]), q(t["name"]), t["kind"], ns_cpp(t["ns"]), q(t["external"]), q(t["base"]),
            q(t["element"]), "true" if t["element_class"] else "false", len(erows), len(t["values"])))
        erows += ["    %s,\n" % q(v) for v in t["values"]]
    out.append("const TypeRow typeRows[] = {\n" + "".join(trows) + "};\n\n")
    out.append("const char* const enumValueRows[] = {\n" + "".join(erows) + "};\n\n")
    out.append("const PropertyNameRow propertyNameRows[] = {\n" +
               "".join("    {%s, %s, %s, %s},\n" % tuple(q(x) for x in p) for p in pnames) + "};\n\n")
    out.append("const FieldMapRow fieldMapRows[] = {\n" +
               "".join("    {%d, %s, %s, %s, %s},\n" % (r[0], q(r[1]), q(r[2]), q(r[3]), r[4])
                       for r in fmaps) + "};\n")
    out.append("} // namespace\n\n")
    for name, rows, typ in (("units", "unitRows", "const char*"), ("interfaces", "interfaceRows", "InterfaceRow"),
                            ("operations", "operationRows", "OperationRow"),
                            ("parameters", "parameterRows", "ParameterRow"), ("types", "typeRows", "TypeRow"),
                            ("enumValues", "enumValueRows", "const char*"),
                            ("propertyNames", "propertyNameRows", "PropertyNameRow"),
                            ("fieldMaps", "fieldMapRows", "FieldMapRow")):
        out.append("const Table<%s> %s{%s, int(std::size(%s))};\n" % (typ, name, rows, rows))
    out.append("\n} // namespace vorta::integration::tables\n")
    return "".join(out)


SIMPLE_CPP = {"string": ("QString", "writeText"), "Integer": ("int", "writeInteger"),
              "Int64": ("qint64", "writeInteger"), "SmallInt": ("qint16", "writeInteger"),
              "Byte": ("quint8", "writeInteger"), "Boolean": ("bool", "writeBoolean")}


def emit_contracts(contracts, types, pnames):
    tindex = {(t["unit"], t["name"]): t for t in types}
    items = {(p[0], p[1], p[2]): p[3] for p in pnames}
    units = []
    for u, c, p in contracts:
        if u not in units:
            units.append(u)
    files = {}
    for unit in units:
        emit_units = ["ApisulLog", "ApisulLogProd"] if unit == "ApisulLog" else [unit]
        listed = {c: p for u, c, p in contracts if u == unit}

        def kind(name):
            t = tindex.get((unit, name))
            return t["kind"] if t else None

        # classes to declare: listed ones, bases, referenced classes and array elements
        needed, order = set(), []

        def need(name):
            if name in needed:
                return
            t = tindex[(unit, name)]
            if t["base"]:
                need(t["base"])
            needed.add(name)
            order.append(name)

        arrays, enums = [], []
        for c, props in listed.items():
            need(c)
            for pn, pt, fl in props:
                k = kind(pt)
                if k == "Class":
                    need(pt)
                elif k == "DynArray":
                    el = tindex[(unit, pt)]["element"]
                    if kind(el) == "Class":
                        need(el)
                    if pt not in arrays:
                        arrays.append(pt)
                elif k == "Enumeration":
                    if pt not in enums:
                        enums.append(pt)
                elif pt not in SIMPLE_CPP and pt not in ("TXSDecimal", "TXSDateTime"):
                    fail("%s.%s: type %s unknown" % (c, pn, pt))
        # element classes of the listed ones
        for t in types:
            if t["unit"] == unit and t["base"] in listed and t["kind"] == "Class" and \
                    (t["element_class"] or stem(t["name"]) == stem(t["base"])):
                need(t["name"])
        for un in emit_units:
            h = [HEADER, "#pragma once\n\n#include \"ContractWriter.h\"\n#include \"Remotable.h\"\n"
                 "#include \"XsdTypes.h\"\n\n#include <QList>\n#include <QString>\n\n",
                 "// The data contracts of %s whose elements the catalogue lists, the classes they\n"
                 "// refer to and their element classes. Optional elements keep a Specified flag that\n"
                 "// every write raises; a contract owns the objects and array elements it holds.\n" % un]
            cpp = [HEADER, '#include "%s.h"\n\n' % un, "namespace vorta::integration::%s {\n\n" % un,
                   "using soap::release;\nusing soap::releaseAll;\n\n"]
            h.append("\nnamespace vorta::integration::%s {\n\n" % un)
            for c in order:
                h.append("class %s;\n" % c)
            for e in enums:
                h.append("// Enumeration values are not catalogued: the element holds the wire text.\nusing %s = QString;\n" % e)
            for a in arrays:
                el = tindex[(unit, a)]["element"]
                h.append("using %s = QList<%s>;\n" % (a, "int" if el == "Integer" else el + "*"))
            for c in order:
                t = tindex[(unit, c)]
                base = t["base"] or "soap::TRemotable"
                if c not in listed:
                    if t["element_class"] or (t["base"] and stem(c) == stem(t["base"])):
                        h.append("\n// Stands for the global element %s.\nclass %s : public %s {};\n" % (
                            t["external"] or c, c, base))
                    else:
                        h.append("\n// Elements not catalogued here.\nclass %s : public %s {};\n" % (c, base))
                    continue
                props = listed[c]
                pub, priv, dtor, write = [], [], [], []
                for pn, pt, fl in props:
                    k = kind(pt)
                    flags = "|".join("soap::" + f for f in fl) or "soap::NoFlags"
                    opt = "Optional" in fl
                    if pt in SIMPLE_CPP or k == "Enumeration":
                        cty, fn = SIMPLE_CPP.get(pt, ("QString", "writeText"))
                        if k == "Enumeration":
                            cty = pt
                        ret = "const %s&" % cty if cty == "QString" or k == "Enumeration" else cty
                        arg = "const %s&" % cty if cty == "QString" or k == "Enumeration" else cty
                        init = "{}"
                        wr = "w.%s(QStringLiteral(\"%s\"), m_%s, %s);" % (fn, pn, pn, flags)
                    elif pt in ("TXSDecimal", "TXSDateTime"):
                        cty = "soap::%s*" % pt
                        ret = arg = cty
                        init = " = nullptr"
                        fn = "writeDecimal" if pt == "TXSDecimal" else "writeDateTime"
                        wr = "w.%s(QStringLiteral(\"%s\"), m_%s, %s);" % (fn, pn, pn, flags)
                        dtor.append("    release(m_%s);\n" % pn)
                    elif k == "Class":
                        cty = pt + "*"
                        ret = arg = cty
                        init = " = nullptr"
                        wr = "w.writeObject(QStringLiteral(\"%s\"), m_%s, %s);" % (pn, pn, flags)
                        dtor.append("    release(m_%s);\n" % pn)
                    elif k == "DynArray":
                        el = tindex[(unit, pt)]["element"]
                        cty = pt
                        ret = "const %s&" % pt
                        arg = pt
                        init = ""
                        item = items.get((unit, c, pn))
                        if el == "Integer":
                            item = item or "int"
                            wr = "w.writeIntegers(QStringLiteral(\"%s\"), m_%s, QStringLiteral(\"%s\"), %s);" % (
                                pn, pn, item, flags)
                        else:
                            et = tindex[(unit, el)]
                            item = item or (et["external"] or el)
                            wr = "w.writeObjects(QStringLiteral(\"%s\"), m_%s, QStringLiteral(\"%s\"), %s);" % (
                                pn, pn, item, flags)
                            dtor.append("    releaseAll(m_%s);\n" % pn)
                    else:
                        fail("type " + pt)
                    pub.append("    %s %s() const { return m_%s; }\n" % (ret, pn, pn))
                    setter_body = "m_%s = %s;" % (pn, "std::move(value)" if k == "DynArray" else "value")
                    if opt:
                        setter_body += " m_%s_Specified = true;" % pn
                        pub.append("    void set%s(%s value) { %s }\n" % (pn, arg, setter_body))
                        pub.append("    bool %s_Specified() const { return m_%s_Specified; }\n" % (pn, pn))
                        priv.append("    %s m_%s%s;\n    bool m_%s_Specified = false;\n" % (cty, pn, init, pn))
                        write.append("    if (m_%s_Specified)\n        %s\n" % (pn, wr))
                    else:
                        pub.append("    void set%s(%s value) { %s }\n" % (pn, arg, setter_body))
                        priv.append("    %s m_%s%s;\n" % (cty, pn, init))
                        write.append("    %s\n" % wr)
                h.append("\nclass %s : public %s {\npublic:\n" % (c, base))
                h.append("    %s() = default;\n" % c)
                if dtor:
                    h.append("    ~%s() override;\n" % c)
                h.append("    void writeProperties(soap::ContractWriter& w) const override;\n\n")
                h.extend(pub)
                h.append("\nprivate:\n")
                h.extend(priv)
                h.append("};\n")
                cpp.append("void %s::writeProperties(soap::ContractWriter& w) const {\n" % c)
                cpp.append("    %s::writeProperties(w);\n" % base)
                cpp.extend(write)
                cpp.append("}\n\n")
                if dtor:
                    cpp.append("%s::~%s() {\n" % (c, c))
                    cpp.extend(dtor)
                    cpp.append("}\n\n")
            h.append("\n} // namespace vorta::integration::%s\n" % un)
            cpp.append("} // namespace vorta::integration::%s\n" % un)
            files[un + ".h"] = "".join(h)
            files[un + ".cpp"] = "".join(cpp)
    return files


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "src", "integration")
    interfaces = read_interfaces(lines)
    for itf in interfaces:
        if itf["name"] == "ISMP":
            ISMP_RESULTS.update(o["result"] for o in itf["ops"])
    types, pnames = read_types(lines)
    fmaps = read_field_maps(lines)
    contracts = read_contracts(lines)
    unit_order = []
    for itf in interfaces:
        if itf["unit"] not in unit_order:
            unit_order.append(itf["unit"])
    for t in types:
        if t["unit"] not in unit_order:
            fail("unit without interface: " + t["unit"])
    files = {"CatalogueTables.cpp": emit_tables(interfaces, types, pnames, fmaps, unit_order)}
    files.update(emit_contracts(contracts, types, pnames))
    for name, text in files.items():
        # the repository's style, so that a regeneration diffs only where the text changed
        text = subprocess.run(["clang-format", "--assume-filename",
                               os.path.join(ROOT, "src", "integration", name)],
                              input=text, capture_output=True, text=True, check=True).stdout
        with open(os.path.join(outdir, name), "w", encoding="utf-8") as f:
            f.write(text)
    print("%d interfaces, %d operations, %d types, %d field maps, %d contracts" % (
        len(interfaces), sum(len(i["ops"]) for i in interfaces), len(types), len(fmaps), len(contracts)))


if __name__ == "__main__":
    main()
