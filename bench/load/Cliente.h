#pragma once

#include <QString>

namespace vorta::carga {

struct OpcoesCliente {
    QString url;
    int cliente = 1;
    int gravacoes = 25;
    int lotes = 4;
    // Also closes and reopens batches (every third save).
    bool fechador = false;
    int semente = 1;
    // The journal file; "pronto-N" beside it says the client is ready, and it starts when
    // "inicia" appears there.
    QString diario;
};

// One user: the batch list, the batch screen and the requisition screen, offscreen, driven
// through their components as a person would. Returns 0 when it ran to the end (refused saves
// included: they are in its journal), 2 when it could not.
int executaCliente(const OpcoesCliente& opcoes);

} // namespace vorta::carga
