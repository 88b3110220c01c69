// The material lookup over 100 000 materials: how long F_PesquisaGlobal5 takes to open up to
// its grid painted, and to show the rows of a search ("Contendo" and "Iniciado") of 10 to
// 1 000 rows, on the backend VORTA_BENCH_DB names (a temporary SQLite folder when unset).
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vorta;

namespace {

constexpr int kMaterials = 100000;
constexpr int kRuns = 7;

QTextStream out(stdout);

// Demo-style names: family, size, finish and line each cycle at a different pace, so that a
// prefix of one, two, three or four parts picks 10 000, 1 000, 100 or 10 materials.
const char* const kInsert = R"(
INSERT INTO vorta_mat.material (codigo_material, nome, codigo_familia, codigo_grupo,
                                codigo_unidade_medida)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
SELECT 100000 + i,
       CASE i % 10 WHEN 0 THEN 'PARAFUSO SEXTAVADO' WHEN 1 THEN 'ROLAMENTO'
                   WHEN 2 THEN 'ÓLEO HIDRÁULICO' WHEN 3 THEN 'CORREIA EM V'
                   WHEN 4 THEN 'RETENTOR' WHEN 5 THEN 'MANGUEIRA HIDRÁULICA'
                   WHEN 6 THEN 'CABO FLEXÍVEL' WHEN 7 THEN 'DISJUNTOR TRIPOLAR'
                   WHEN 8 THEN 'LUVA DE VAQUETA' ELSE 'GRAXA DE LÍTIO' END || ' ' ||
       CASE (i / 10) % 10 WHEN 0 THEN 'M8 x 30' WHEN 1 THEN '6205 ZZ' WHEN 2 THEN 'ISO VG 68'
                   WHEN 3 THEN 'A-48' WHEN 4 THEN '35x52x7' WHEN 5 THEN '1/2 R2'
                   WHEN 6 THEN '2,5 mm²' WHEN 7 THEN '63 A' WHEN 8 THEN 'CANO CURTO'
                   ELSE 'EP2' END || ' ' ||
       CASE (i / 100) % 10 WHEN 0 THEN 'ZINCADO' WHEN 1 THEN 'INOX' WHEN 2 THEN 'NACIONAL'
                   WHEN 3 THEN 'IMPORTADO' WHEN 4 THEN 'REFORÇADO' WHEN 5 THEN 'PADRÃO'
                   WHEN 6 THEN 'ESPECIAL' WHEN 7 THEN 'LEVE' WHEN 8 THEN 'PESADO'
                   ELSE 'CLASSE 8.8' END || ' LINHA ' ||
       CASE (i / 1000) % 10 WHEN 0 THEN 'AZUL' WHEN 1 THEN 'VERDE' WHEN 2 THEN 'OURO'
                   WHEN 3 THEN 'PRATA' WHEN 4 THEN 'BRONZE' WHEN 5 THEN 'ÁGUIA'
                   WHEN 6 THEN 'SERRA' WHEN 7 THEN 'PINHEIRO' WHEN 8 THEN 'ARAUCÁRIA'
                   ELSE 'TROPICAL' END,
       10 + i % 10, 1 + (i / 10) % 10, 'PC'
FROM n
)";

const QString kLookup = QStringLiteral(
    "SELECT codigo_material, nome FROM vorta_mat.material /*prg# 2073*/ WHERE codigo_familia "
    "IS NOT NULL%1");

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Opens the lookup and runs WORK once the grid is painted; WORK closes it. The time to that
// first paint is the opening time.
double openAndRun(TF_PesquisaGlobal5* f, const QString& sql,
                  const std::function<void()>& work = {}) {
    QElapsedTimer t;
    double opened = -1;
    QTimer::singleShot(0, f, [&] {
        // The whole window, grid included, painted once it is on screen.
        while (!f->windowHandle() || !f->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        f->repaint();
        opened = ms(t);
        if (work)
            work();
        f->done(ModalResult::Cancel);
    });
    t.start();
    f->Open(sql, 1, 2, 1, pgWordSearch);
    return opened;
}

struct SearchCase {
    QString label;
    int op; // 0 Iniciado, 2 Contendo
    QString text;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    try {
        test::TestDatabase tdb(test::TestDatabase::Seed::Empty);
        Database& db = tdb.db();
        out << "backend: " << (tdb.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
        QElapsedTimer t;
        t.start();
        db.exec(QString::fromUtf8(kInsert).arg(kMaterials - 1));
        out << QStringLiteral("%1 materials generated in %2 s\n")
                   .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.material"))
                            .toLongLong())
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        // A failure is printed, not shown in a box nobody would close.
        Application::setExceptionHandler(
            [](const std::exception& e) { out << "error: " << e.what() << "\n"; });
        TF_PesquisaGlobal5* f = createF_PesquisaGlobal5();
        f->RadioMaiuscula->setChecked(true);

        // Opening, for a statement of 1 000 rows and for every material.
        struct OpenCase {
            QString label;
            QString filter;
        };
        const QList<OpenCase> opens = {
            {QStringLiteral("1 000 materials"), QStringLiteral(" AND codigo_material < 101000")},
            {QStringLiteral("100 000 materials"), QString()},
        };
        for (const OpenCase& c : opens) {
            std::vector<double> times;
            int rows = 0;
            for (int run = 0; run < kRuns; ++run)
                times.push_back(
                    openAndRun(f, kLookup.arg(c.filter), [&] { rows = f->Query->recordCount(); }));
            out << QStringLiteral("open, %1: %2 rows shown, median %3 ms (best %4, worst %5)\n")
                       .arg(c.label)
                       .arg(rows)
                       .arg(median(times), 0, 'f', 1)
                       .arg(*std::min_element(times.begin(), times.end()), 0, 'f', 1)
                       .arg(*std::max_element(times.begin(), times.end()), 0, 'f', 1);
            out.flush();
        }

        // Searches over every material, typed in lower case as users do.
        const QList<SearchCase> searches = {
            {QStringLiteral("Iniciado, 10 rows"), 0,
             QStringLiteral("rolamento 6205 zz inox linha verde")},
            {QStringLiteral("Iniciado, 100 rows"), 0, QStringLiteral("rolamento 6205 zz inox")},
            {QStringLiteral("Iniciado, 1 000 rows"), 0, QStringLiteral("rolamento 6205 zz")},
            {QStringLiteral("Contendo, 10 rows"), 2,
             QStringLiteral("correia em v a-48 leve linha prata")},
            {QStringLiteral("Contendo, 100 rows"), 2, QStringLiteral("a-48 leve linha prata")},
            {QStringLiteral("Contendo, 1 000 rows"), 2, QStringLiteral("leve linha prata")},
        };
        for (const SearchCase& c : searches) {
            std::vector<double> times;
            int rows = 0;
            openAndRun(f, kLookup.arg(QString()), [&] {
                f->ComboBox1->setCurrentIndex(1);
                f->ComboBox2->setCurrentIndex(c.op);
                f->Word_Search->setText(c.text);
                for (int run = 0; run < kRuns; ++run) {
                    QElapsedTimer s;
                    s.start();
                    // Two or more rows end the search with the silent abort.
                    guard([&] { f->B_LocalizaClick(); });
                    f->DBGrid1->viewport()->repaint();
                    times.push_back(ms(s));
                    rows = f->Query->recordCount();
                }
            });
            out << QStringLiteral("search, %1: %2 rows shown, median %3 ms (best %4, worst %5)\n")
                       .arg(c.label)
                       .arg(rows)
                       .arg(median(times), 0, 'f', 1)
                       .arg(*std::min_element(times.begin(), times.end()), 0, 'f', 1)
                       .arg(*std::max_element(times.begin(), times.end()), 0, 'f', 1);
            out.flush();
        }
        destroyF_PesquisaGlobal5();
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
