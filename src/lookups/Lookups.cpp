/*
 * Creates the four lookup dialogs and frees them again in the same order, each through its own
 * pair of create and destroy functions.
 */
#include "Lookups.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"

namespace vorta {

void createLookupDialogs() {
    createF_PesquisaGlobal();
    createF_PesquisaGlobal2();
    createF_PesquisaGlobal5();
    createF_PesquisaGlobal5Report();
}

void destroyLookupDialogs() {
    destroyF_PesquisaGlobal();
    destroyF_PesquisaGlobal2();
    destroyF_PesquisaGlobal5();
    destroyF_PesquisaGlobal5Report();
}

} // namespace vorta
