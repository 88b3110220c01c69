/*
 * Copies the static field-map rows into five ordered lists, which own their mappings and are
 * searched by key from the front.
 */
#include "U_MapeamentoDadosPlugBoleto.h"

#include "CatalogueTables.h"

namespace vorta::integration {

void MappingList::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping) {
    m_items.emplace_back(key, std::move(mapping));
}

// A linear, case-sensitive search; with a repeated key, later items are reachable only by index.
int MappingList::indexOf(const QString& key) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first == key)
            return int(i);
    }
    return -1;
}

const TDeDadosParaJSON* MappingList::find(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? nullptr : m_items[std::size_t(i)].second.get();
}

MapeamentoDadosPlugBoleto::MapeamentoDadosPlugBoleto() {
    for (const tables::FieldMapRow& row : tables::fieldMaps) {
        // List numbers start at 1, so row.list 1 fills m_lists[0]. Values must stay within 1 to 5.
        m_lists[row.list - 1].add(
            QString::fromUtf8(row.key),
            std::make_unique<TDeDadosParaJSON>(QString::fromUtf8(row.dataSetColumn),
                                               QString::fromUtf8(row.apiField), row.type));
    }
}

} // namespace vorta::integration
