// A libFuzzer target: one of the property checks on every input, over a SQLite database made
// at start (or the server VORTA_TEST_DB names). A broken property aborts, so libFuzzer keeps
// the input.
#include "FuzzProperties.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

vorta::fuzz::Check theCheck = nullptr;
vorta::fuzz::FuzzContext* context = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    for (const vorta::fuzz::NamedCheck& c : vorta::fuzz::allChecks())
        if (qstrcmp(c.name, VORTA_FUZZ_CHECK) == 0)
            theCheck = c.check;
    static QTemporaryDir folder;
    static vorta::test::TestDatabase database(vorta::test::TestDatabase::Seed::Empty);
    static vorta::fuzz::FuzzContext made(database.db(), folder.path());
    context = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        theCheck(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), *context);
    } catch (const vorta::fuzz::PropertyFailure& failure) {
        std::fprintf(stderr, "property broken (%s): %s\n", VORTA_FUZZ_CHECK, failure.what());
        std::abort();
    }
    return 0;
}
