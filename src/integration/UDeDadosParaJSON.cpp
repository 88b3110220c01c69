/*
 * Builds one column-to-field mapping, moving both names into place; neither is checked, so empty
 * names are accepted.
 */
#include "UDeDadosParaJSON.h"

namespace vorta::integration {

TDeDadosParaJSON::TDeDadosParaJSON(QString aNomeColunaDataSet, QString aNomeColunaAPI,
                                   TJSONTipoCampo aTipoDoCampoJSon)
    : m_nomeColunaDataSet(std::move(aNomeColunaDataSet)),
      m_nomeColunaAPI(std::move(aNomeColunaAPI)), m_tipoDoCampoJSON(aTipoDoCampoJSon) {}

} // namespace vorta::integration
