// Requisition attachments: storing a 50 MB file through the "Anexos" tab (read, insert, list
// reopened) and viewing it (contents fetched, private copy written), each with its time and the
// process's peak memory above what it held before; then opening the list of a requisition with
// five 20 MB files beside one without any, and beside the same list reading the contents too.
#include "AnexosSolicitacao.h"

#include "Application.h"
#include "DatabaseAliases.h"
#include "Dialogs.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vorta;

namespace {

constexpr int kMb = 1024 * 1024;
// Both run counts are odd, so median() returns a true middle value: index 1 of 3 runs, index 4 of
// 9.
constexpr int kRuns = 3;
constexpr int kListRuns = 9;

QTextStream out(stdout);

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(42);
    // The generator fills whole 32-bit words, so size has to be a multiple of 4 or the last bytes
    // stay uninitialized. The fixed seed gives the same contents on every start of the bench.
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Picks one figure out of the process status: for "VmRSS:   51200 kB" and the key "VmRSS:" it cuts
// the key, trims, and returns 51200. An unreadable file or a missing key gives -1.
qint64 statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The peak resident size restarts from the current one (Linux 4.0 and later).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Measure {
    double ms;
    double peakMb; // above the resident size before
};

// The peak is reset before the resident size is read, and both status reads lie outside the timed
// span. The work must not call measure() itself, because an inner reset would lose the outer peak.
Measure measure(const std::function<void()>& work) {
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = timer.nsecsElapsed() / 1e6;
    const qint64 peak = statusKb("VmHWM:");
    // The status figures are in kB, so a peak 51200 above the start is reported as 50 MB.
    return {ms, (peak - before) / 1024.0};
}

// Takes a copy, so the caller's run order survives the sort. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const QString& what, const std::vector<Measure>& runs) {
    std::vector<double> ms, peak;
    for (const Measure& m : runs) {
        ms.push_back(m.ms);
        peak.push_back(m.peakMb);
    }
    // Time is summed up by its median, but memory by its largest run: a later run may start with
    // memory that an earlier one left resident and so show less growth.
    out << QStringLiteral("%1: median %2 ms (min %3), peak memory +%4 MB\n")
               .arg(what, -44)
               .arg(median(ms), 0, 'f', 1)
               .arg(*std::min_element(ms.begin(), ms.end()), 0, 'f', 1)
               .arg(*std::max_element(peak.begin(), peak.end()), 0, 'f', 0);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is built, so this has to come first; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    Application::setExceptionHandler(
        [](const std::exception& e) { qFatal("bench_anexos: %s", e.what()); });
    // qFatal ends the process, which is why this lambda needs no return value. A message box would
    // otherwise wait for an answer inside a measurement.
    Dialogs::setResponder([](const MessageRecord& m) -> int {
        qFatal("bench_anexos: unexpected message: %s", qPrintable(m.text));
    });
    int status = 0;
    {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        DatabaseAliases::set(QStringLiteral("Data_Base"), tdb.db());
        QTemporaryDir files;
        QTemporaryDir tmp;

        // These bytes stay allocated through all the runs, so they belong to the resident size
        // before each measurement and not to the peaks reported.
        const QByteArray big = randomBytes(50 * kMb);
        const QString bigPath = files.filePath(QStringLiteral("desenho-50mb.pdf"));
        {
            // The scope closes the file, so all its bytes are written out before the tab reads it.
            QFile f(bigPath);
            f.open(QIODevice::WriteOnly);
            f.write(big);
        }

        AnexosSolicitacao tab;
        int opened = 0;
        // Stands in for opening the file in an outside program: it reports success and counts the
        // calls, which the check after the runs compares with kRuns.
        tab.setAbreArquivo([&](const QUrl&) {
            ++opened;
            return true;
        });
        tab.setPastaTemporaria(tmp.path());
        tab.setEscolheArquivo([&] { return bigPath; });

        // ---- a 50 MB file, stored and viewed
        std::vector<Measure> stores, views;
        for (int run = 0; run < kRuns; ++run) {
            // Each run has its own requisition (100, 101, 102), so each list starts without the
            // files of earlier runs and ends with one record.
            tab.abreLista(2026, 100 + run);
            stores.push_back(measure([&] { tab.B_AdicionaAnexoClick(nullptr); }));
            // Kept between the two measurements, so its time counts neither as storing nor as
            // viewing.
            tab.gravaPendente();
            views.push_back(measure([&] { tab.B_VisualizaAnexoClick(nullptr); }));
        }
        if (opened != kRuns || tab.Q_Anexos->recordCount() != 1)
            qFatal("bench_anexos: the files were not stored and viewed");
        report(QStringLiteral("store a 50 MB file"), stores);
        report(QStringLiteral("view a 50 MB file"), views);

        // ---- the list: five 20 MB files against none
        const QByteArray twenty = big.left(20 * kMb);
        for (int i = 0; i < 5; ++i)
            tdb.db().writeBlob(
                QStringLiteral("INSERT INTO vorta_mat.solicitacao_compra_anexos "
                               "(id_solicitacao_compra_anexos, ano_solicitacao, "
                               "numero_solicitacao, nome_arquivo, anexo, "
                               "enviar_fornecedor, usuario, data) VALUES (?, 2026, 500, "
                               "?, ?, 1, 'DEMO', trunc_day(sysdate()))"),
                {10 + i, QStringLiteral("foto-%1.jpg").arg(i), twenty});
        std::vector<Measure> withFiles, without, withContents;
        // The two lists take turns within each round, so a slow spell of the machine weighs on
        // both. Requisition 501 has no attachment rows.
        for (int run = 0; run < kListRuns; ++run) {
            withFiles.push_back(measure([&] { tab.abreLista(2026, 500); }));
            without.push_back(measure([&] { tab.abreLista(2026, 501); }));
        }
        Query contents;
        contents.setDatabaseName(QStringLiteral("Data_Base"));
        contents.setSqlText(QStringLiteral("SELECT a.* FROM vorta_mat.solicitacao_compra_anexos a "
                                           "WHERE a.ano_solicitacao = 2026 AND "
                                           "a.numero_solicitacao = 500"));
        for (int run = 0; run < kRuns; ++run)
            withContents.push_back(measure([&] {
                // Closing first makes each run fetch the rows again instead of keeping the open
                // result.
                contents.close();
                contents.open();
                if (contents.recordCount() != 5 ||
                    contents.fieldByName(QStringLiteral("ANEXO")).asBlob().size() != 20 * kMb)
                    qFatal("bench_anexos: the contents were not read");
            }));
        // The last round left requisition 501 open, so 500 is opened again before its five records
        // are counted.
        tab.abreLista(2026, 500);
        if (tab.Q_Anexos->recordCount() != 5)
            qFatal("bench_anexos: the list does not hold the five files");
        report(QStringLiteral("open the list: five 20 MB files"), withFiles);
        report(QStringLiteral("open the list: no file"), without);
        report(QStringLiteral("(the list reading the contents too)"), withContents);
        // The alias refers to tdb's database, so it is removed before the end of this block
        // destroys tdb.
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    }
    return status;
}
