#pragma once

#include "UDeDadosParaJSON.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace vorta::integration {

// A string list whose items carry a mapping. Kept in insertion order, keys may repeat (many
// slip fields have no dataset column and share the empty key); a lookup finds the first.
class MappingList {
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping);

    int count() const { return int(m_items.size()); }
    const QString& key(int index) const { return m_items.at(index).first; }
    const TDeDadosParaJSON& mapping(int index) const { return *m_items.at(index).second; }
    // -1 when no item has the key.
    int indexOf(const QString& key) const;
    // nullptr when no item has the key.
    const TDeDadosParaJSON* find(const QString& key) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_items;
};

// The five field-map lists of the bank-slip API, filled in their fixed order.
class MapeamentoDadosPlugBoleto {
public:
    MapeamentoDadosPlugBoleto();

    const MappingList& titulo() const { return m_lists[0]; }    // the slip fields
    const MappingList& impressao() const { return m_lists[1]; } // the print options
    const MappingList& cedente() const { return m_lists[2]; }   // the beneficiary fields
    const MappingList& conta() const { return m_lists[3]; }     // the bank-account fields
    const MappingList& convenio() const { return m_lists[4]; }  // the agreement fields
    // 1 to 5, in the order above.
    const MappingList& list(int number) const { return m_lists[number - 1]; }

private:
    MappingList m_lists[5];
};

} // namespace vorta::integration
