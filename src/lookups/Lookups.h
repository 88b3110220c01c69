#pragma once

namespace vorta {

// The lookup dialogs of the module, one instance each, in the order the library creates them
// at load: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report.
// Nothing touches the database here.
void createLookupDialogs();
// Frees them at unload, each variable set to none before its form goes. The multi-select
// dialog goes too: nothing of the library may outlive it.
void destroyLookupDialogs();

} // namespace vorta
