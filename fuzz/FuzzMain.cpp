// A libFuzzer target: one of the property checks on every input, over a SQLite database made
// at start (or the server VORTA_TEST_DB names). A broken property aborts, so libFuzzer keeps
// the input.
#include "FuzzProperties.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

vorta::fuzz::Check theCheck = nullptr;

// What the inputs run against; the members go in the reverse order they were made. Statics
// would not do: Qt's own globals (the SQL connection list) are made after the application, so
// they went first at exit and the application's last clean-up used them after they were gone.
struct Process {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<vorta::test::TestDatabase> database;
    std::unique_ptr<vorta::fuzz::FuzzContext> context;
};
Process* process = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    process = new Process;
    process->app = std::make_unique<QApplication>(*argc, *argv);
    for (const vorta::fuzz::NamedCheck& c : vorta::fuzz::allChecks())
        if (qstrcmp(c.name, VORTA_FUZZ_CHECK) == 0)
            theCheck = c.check;
    process->folder = std::make_unique<QTemporaryDir>();
    process->database =
        std::make_unique<vorta::test::TestDatabase>(vorta::test::TestDatabase::Seed::Empty);
    process->context = std::make_unique<vorta::fuzz::FuzzContext>(process->database->db(),
                                                                  process->folder->path());
    // Registered after everything above (and Qt's globals) exists: it runs first at exit.
    std::atexit([] { delete std::exchange(process, nullptr); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        theCheck(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                 *process->context);
    } catch (const vorta::fuzz::PropertyFailure& failure) {
        std::fprintf(stderr, "property broken (%s): %s\n", VORTA_FUZZ_CHECK, failure.what());
        std::abort();
    }
    return 0;
}
