#pragma once

#include <QDateTime>
#include <QString>

namespace vorta::soap {

// xs:decimal kept as its lexical form, so no digit is lost on the way through.
class TXSDecimal {
public:
    TXSDecimal() = default;
    explicit TXSDecimal(QString text) : m_text(std::move(text)) {}
    virtual ~TXSDecimal() = default;
    const QString& xsText() const { return m_text; }
    void setXsText(const QString& text) { m_text = text; }

private:
    QString m_text;
};

// xs:dateTime.
class TXSDateTime {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(QDateTime value) : m_value(std::move(value)) {}
    virtual ~TXSDateTime() = default;
    const QDateTime& value() const { return m_value; }
    void setValue(const QDateTime& value) { m_value = value; }
    QString xsText() const { return m_value.toString(Qt::ISODateWithMs); }

private:
    QDateTime m_value;
};

} // namespace vorta::soap
