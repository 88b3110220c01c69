#pragma once

#include "InvokeRegistry.h"
#include "Remotable.h"
#include "XsdTypes.h"

#include <QList>
#include <QString>
#include <QXmlStreamWriter>

namespace vorta::soap {

// Writes data contracts as XML elements. The contracts decide which elements to write (an
// optional element only once its property was written); this class decides how.
class ContractWriter {
public:
    // Child elements go into ns unless flagged unqualified.
    ContractWriter(QXmlStreamWriter& xml, QString ns);

    // The element with the contract's elements inside; a missing contract writes xsi:nil.
    void writeContract(const QString& element, const TRemotable* contract);

    void writeText(const QString& name, const QString& value, ElementFlags flags);
    void writeInteger(const QString& name, qint64 value, ElementFlags flags);
    void writeBoolean(const QString& name, bool value, ElementFlags flags);
    void writeDecimal(const QString& name, const TXSDecimal* value, ElementFlags flags);
    void writeDateTime(const QString& name, const TXSDateTime* value, ElementFlags flags);
    void writeObject(const QString& name, const TRemotable* value, ElementFlags flags);

    // A wrapper element with one itemName element per entry; unbounded: the entries repeat
    // under name with no wrapper.
    template <typename T>
    void writeObjects(const QString& name, const QList<T*>& items, const QString& itemName,
                      ElementFlags flags) {
        if (flags & Unbounded) {
            for (const T* item : items)
                writeObject(name, item, flags);
            return;
        }
        start(name, flags);
        for (const T* item : items)
            writeObject(itemName, item, flags & Unqualified);
        m_xml.writeEndElement();
    }
    void writeIntegers(const QString& name, const QList<int>& items, const QString& itemName,
                       ElementFlags flags);

    QXmlStreamWriter& xml() { return m_xml; }

private:
    void start(const QString& name, ElementFlags flags);
    // A missing value: xsi:nil where the element is nillable, else an empty element.
    void writeNil(const QString& name, ElementFlags flags);

    QXmlStreamWriter& m_xml;
    QString m_ns;
};

} // namespace vorta::soap
