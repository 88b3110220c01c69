// The library's constructor and destructor. This unit is linked after every other one, so its
// constructor runs once the whole library is initialised and its destructor before any of the
// library's own static objects go.
namespace vorta::plugin {
void carrega() noexcept;
void descarrega() noexcept;
} // namespace vorta::plugin

namespace {

__attribute__((constructor)) void aoCarregar() {
    vorta::plugin::carrega();
}

__attribute__((destructor)) void aoDescarregar() {
    vorta::plugin::descarrega();
}

} // namespace
