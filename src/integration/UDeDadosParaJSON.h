#pragma once

#include <QString>

namespace vorta::integration {

// How a mapped value is written in the bank-slip API's JSON documents.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping: a dataset column, the API's JSON field and the field's JSON type.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString aNomeColunaDataSet, QString aNomeColunaAPI,
                     TJSONTipoCampo aTipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return m_nomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { m_nomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return m_nomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { m_nomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_tipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { m_tipoDoCampoJSON = value; }

private:
    QString m_nomeColunaDataSet;
    QString m_nomeColunaAPI;
    TJSONTipoCampo m_tipoDoCampoJSON;
};

} // namespace vorta::integration
