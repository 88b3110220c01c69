/*
 * Contract values are written as XML elements on a stream writer, with an optional namespace for
 * the element names. Everything goes through one routine that opens an element, and each writer
 * closes what it opened. Objects nest by recursion: the object writes its own properties back
 * through this same writer while its element is open.
 */
#include "ContractWriter.h"

namespace vorta::soap {

namespace {
const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

ContractWriter::ContractWriter(QXmlStreamWriter& xml, QString ns)
    : m_xml(xml), m_ns(std::move(ns)) {}

void ContractWriter::start(const QString& name, ElementFlags flags) {
    if ((flags & Unqualified) || m_ns.isEmpty())
        m_xml.writeStartElement(name);
    else
        m_xml.writeStartElement(m_ns, name);
}

// Without the Nillable flag a missing value still leaves an empty element, not an omitted one. The
// attribute has to follow the start tag directly, before any content.
void ContractWriter::writeNil(const QString& name, ElementFlags flags) {
    start(name, flags);
    if (flags & Nillable)
        m_xml.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    m_xml.writeEndElement();
}

void ContractWriter::writeContract(const QString& element, const TRemotable* contract) {
    writeObject(element, contract, Nillable);
}

void ContractWriter::writeText(const QString& name, const QString& value, ElementFlags flags) {
    start(name, flags);
    // The stream writer escapes markup characters here, so values are passed in unescaped. An
    // empty string gives an empty element, never a nil one.
    m_xml.writeCharacters(value);
    m_xml.writeEndElement();
}

void ContractWriter::writeInteger(const QString& name, qint64 value, ElementFlags flags) {
    writeText(name, QString::number(value), flags);
}

void ContractWriter::writeBoolean(const QString& name, bool value, ElementFlags flags) {
    writeText(name, value ? QStringLiteral("true") : QStringLiteral("false"), flags);
}

void ContractWriter::writeDecimal(const QString& name, const TXSDecimal* value,
                                  ElementFlags flags) {
    if (value)
        writeText(name, value->xsText(), flags);
    else
        writeNil(name, flags);
}

void ContractWriter::writeDateTime(const QString& name, const TXSDateTime* value,
                                   ElementFlags flags) {
    if (value)
        writeText(name, value->xsText(), flags);
    else
        writeNil(name, flags);
}

void ContractWriter::writeObject(const QString& name, const TRemotable* value, ElementFlags flags) {
    if (!value) {
        writeNil(name, flags);
        return;
    }
    start(name, flags);
    value->writeProperties(*this);
    m_xml.writeEndElement();
}

void ContractWriter::writeIntegers(const QString& name, const QList<int>& items,
                                   const QString& itemName, ElementFlags flags) {
    start(name, flags);
    // Items inherit only the Unqualified flag, so they match the list's namespace use. An empty
    // list gives an element without children, not a nil.
    for (int v : items)
        writeInteger(itemName, v, flags & Unqualified);
    m_xml.writeEndElement();
}

} // namespace vorta::soap
