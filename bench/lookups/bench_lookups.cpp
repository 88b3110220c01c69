// The material lookup over 1 000 000 materials (VORTA_BENCH_MATERIALS to change it): how long
// F_PesquisaGlobal5 takes to open up to its first rows painted, how long it then reads the rest
// in the background and its longest pause of the event loop meanwhile, and the time from Enter
// to the grid painted for searches ("Iniciado" and "Contendo") of 10 to 1 000 rows; each beside
// the same statement run by the driver alone (every value of every row read) and by the
// backend's command-line client (sqlite3, psql), on the backend VORTA_BENCH_DB names (SQLite
// when unset); on PostgreSQL a "Contendo" also beside the statement with the phrase alone as
// its condition, as it ran before the search was led by its rarest words. SQLite's materials are
// generated once into bench-data/ of the build folder and reused; PostgreSQL's cluster is new on
// every run.
#include "Application.h"
#include "BareClient.h"
#include "C_PesquisaGlobal5.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "Dialogs.h"
#include "Params.h"
#include "PesquisaSearchBar.h"
#include "Query.h"
#include "SchemaInstaller.h"
#include "SearchIndexes.h"
#include "SqlCompare.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace vorta;

namespace {

constexpr int kRuns = 7;

QTextStream out(stdout);

// Demo-style names: family, size, finish, line and series each cycle at a different pace, so
// that every name is different and a prefix of one to four parts picks 100 000, 10 000, 1 000
// or 100 materials (a tenth of the series, 10).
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
                   ELSE 'TROPICAL' END || ' SERIE ' ||
       CASE WHEN (i / 10000) % 100 < 10 THEN '0' ELSE '' END ||
       CAST((i / 10000) % 100 AS VARCHAR(3)),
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

int materialCount() {
    const int n = qEnvironmentVariableIntValue("VORTA_BENCH_MATERIALS");
    return n > 0 ? n : 1000000;
}

// The materials, their search indexes built after them (faster than row by row), then the
// statistics the planner reads.
void generate(const Database& db, int materials) {
    if (db.isSQLite()) {
        // Without the triggers that keep the search index row by row; built whole below.
        for (const SearchIndexes::Column& c : SearchIndexes::columns()) {
            if (c.table != QLatin1String("material"))
                continue;
            for (const QString& trigger : c.triggers())
                db.exec(QStringLiteral("DROP TRIGGER %1.%2").arg(c.schema, trigger));
        }
        db.exec(QString::fromUtf8(kInsert).arg(materials - 1));
        SearchIndexes::create(db);
        db.exec(QStringLiteral("ANALYZE"));
        return;
    }
    const QString index = QStringLiteral("ix_material_nome_trgm");
    const QString definition =
        db.scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = ?"), {index})
            .toString();
    if (!definition.isEmpty())
        db.exec(QStringLiteral("DROP INDEX vorta_mat.%1").arg(index));
    db.exec(QString::fromUtf8(kInsert).arg(materials - 1));
    if (!definition.isEmpty())
        db.exec(definition);
    db.exec(QStringLiteral("ANALYZE"));
}

// SQLite: the folder of generated materials kept in the build folder, made on the first run.
QString cachedSqliteFolder(int materials) {
    const QString folder =
        QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../../bench-data/materials-%1").arg(materials));
    if (QFile::exists(folder + QStringLiteral("/ready")))
        return folder;
    const QString staging = folder + QStringLiteral(".tmp");
    QDir(staging).removeRecursively();
    {
        ConnectOptions options;
        options.create = true;
        Database db = Database::open(QStringLiteral("sqlite:") + staging,
                                     QStringLiteral("bench-generate"), options);
        SchemaInstaller::installInto(db, false);
        TransactionGuard tx(db);
        generate(db, materials);
        tx.commit();
    }
    Database::close(QStringLiteral("bench-generate"));
    QDir(folder).removeRecursively();
    if (!QDir().rename(staging, folder))
        throw Error(QStringLiteral("não foi possível guardar %1").arg(folder));
    QFile ready(folder + QStringLiteral("/ready"));
    ready.open(QIODevice::WriteOnly);
    return folder;
}

struct SearchCase {
    QString label;
    int op; // 0 Iniciado, 2 Contendo
    QString text;
};

// The statement the lookup ran, with its values: run by the driver alone (every value of every
// row read) and by the command-line client, its values written in.
struct Bare {
    double driver = 0;
    double client = 0;
    int rows = 0;
};

Bare bare(const Database& db, const QString& url, const BoundStatement& statement) {
    const QString& text = statement.text;
    const QVariantList& values = statement.values;
    Bare result;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = db.exec(text, values);
        const int columns = q.record().count();
        int n = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                q.value(c);
            ++n;
        }
        times.push_back(ms(t));
        result.rows = n;
    }
    result.driver = median(times);
    QString failure;
    result.client = bench::clientMs(url, bench::withLiterals(text, values), kRuns, &failure);
    if (result.client <= 0)
        out << "  (client run failed: " << failure << ")\n";
    return result;
}

Bare bare(const Database& db, const QString& url, Query& query) {
    const ParsedSql parsed = parseSql(query.sqlText());
    return bare(db, url, {parsed.text, query.params().bindValues(parsed.occurrences)});
}

// The search's statement with its phrase as the one condition (PostgreSQL runs a search of
// several words led by the rarest of them).
Bare barePhrase(const Database& db, const QString& url, Query& query, const SearchCase& c) {
    const SqlCompare::Condition condition =
        PesquisaSql::conditionLine(*query.findField(QStringLiteral("nome")), LetterCase::Upper,
                                   PesquisaSql::operators().at(c.op), c.text);
    return bare(db, url, PesquisaSql::withCondition(query.sql(), query.params(), condition));
}

// Opens the lookup and runs WORK once the grid is painted; WORK closes it. The time to that
// first paint is the opening time.
double openAndRun(TF_PesquisaGlobal5* f, const QString& sql,
                  const std::function<void(const QElapsedTimer&)>& work = {}) {
    QElapsedTimer t;
    double opened = -1;
    QTimer::singleShot(0, f, [&] {
        // The whole window, grid included, painted once it is on screen.
        while (!f->windowHandle() || !f->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        f->repaint();
        opened = ms(t);
        if (work)
            work(t);
        f->done(ModalResult::Cancel);
    });
    t.start();
    f->Open(sql, 1, 2, 1, pgWordSearch);
    return opened;
}

void report(const QString& what, int rows, double module, const Bare& statement) {
    out << QStringLiteral("%1 %2 rows: module %3 ms   driver %4 ms   client %5 ms   "
                          "module/driver %6   module/client %7\n")
               .arg(what, -28)
               .arg(rows, 7)
               .arg(module, 7, 'f', 2)
               .arg(statement.driver, 7, 'f', 2)
               .arg(statement.client, 7, 'f', 2)
               .arg(module / statement.driver, 0, 'f', 2)
               .arg(statement.client > 0 ? module / statement.client : 0.0, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        qputenv("VORTA_TEST_DB", qgetenv("VORTA_BENCH_DB"));
    QApplication app(argc, argv);
    // SQLite, as before: a copy of the generated folder, for its index is dropped for good.
    QTemporaryDir copy;
    try {
        const int materials = materialCount();
        const bool postgres = qEnvironmentVariableIsSet("VORTA_BENCH_DB");
        // VORTA_BENCH_BEFORE: as the lookup was before its search index and its reading on
        // demand. The index is dropped and committed, so that the command-line client, on
        // another connection, reads the table as the lookup does.
        const bool before = qEnvironmentVariableIsSet("VORTA_BENCH_BEFORE");
        std::unique_ptr<test::TestDatabase> tdb;
        Database db;
        QString url;
        QElapsedTimer t;
        t.start();
        if (postgres) {
            tdb = std::make_unique<test::TestDatabase>(test::TestDatabase::Seed::Empty);
            db = tdb->db();
            url = tdb->url();
            // The tables belong to the login role; the bench acts as DEMO.
            db.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
            generate(db, materials);
            if (before) {
                db.exec(QStringLiteral("DROP INDEX vorta_mat.ix_material_nome_trgm"));
                db.exec(QStringLiteral("DROP INDEX vorta_mat.ix_material_nome_prefixo"));
            }
            db.exec(QStringLiteral("SET SESSION AUTHORIZATION \"demo\""));
        } else {
            QString folder = cachedSqliteFolder(materials);
            if (before) {
                const QDir from(folder);
                for (const QString& file : from.entryList(QDir::Files)) {
                    if (!QFile::copy(from.filePath(file), copy.filePath(file)))
                        throw Error(QStringLiteral("não foi possível copiar %1").arg(file));
                }
                folder = copy.path();
            }
            url = QStringLiteral("sqlite:") + folder;
            db = Database::open(url, QStringLiteral("bench"));
            // Without its trigram table the lookup searches as it did.
            if (before)
                db.exec(QStringLiteral("DROP TABLE vorta_mat.material_nome_busca"));
        }
        out << "backend: " << (postgres ? "PostgreSQL" : "SQLite") << "\n";
        out << QStringLiteral("%1 materials ready in %2 s (generation, not measured below)\n")
                   .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM vorta_mat.material"))
                            .toLongLong())
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        if (before)
            out << "as before: no search index, every row read on open\n";
        out.flush();
        DatabaseAliases::set(QStringLiteral("Data_Base"), db);

        // A failure is printed, not shown in a box nobody would close.
        Application::setExceptionHandler(
            [](const std::exception& e) { out << "error: " << e.what() << "\n"; });
        TF_PesquisaGlobal5* f = createF_PesquisaGlobal5();
        f->RadioMaiuscula->setChecked(true);
        if (before)
            f->Query->setFetchOnDemand(false);

        // Opening, for a statement of 1 000 rows and for every material: the first rows
        // painted, then the rest read in the background while the dialog waits for the user.
        struct OpenCase {
            QString label;
            QString filter;
        };
        const QList<OpenCase> opens = {
            {QStringLiteral("open, 1 000 materials"),
             QStringLiteral(" AND codigo_material < 101000")},
            {QStringLiteral("open, every material"), QString()},
        };
        for (const OpenCase& c : opens) {
            std::vector<double> painted, complete, pauses;
            int rows = 0;
            for (int run = 0; run < kRuns; ++run) {
                painted.push_back(
                    openAndRun(f, kLookup.arg(c.filter), [&](const QElapsedTimer& sinceEnter) {
                        double longest = 0;
                        while (f->Query->hasPendingRows()) {
                            QElapsedTimer pause;
                            pause.start();
                            QCoreApplication::processEvents();
                            longest = std::max(longest, ms(pause));
                        }
                        complete.push_back(ms(sinceEnter));
                        pauses.push_back(longest);
                        rows = f->Query->recordCount();
                    }));
            }
            const Bare statement = bare(db, url, *f->Query);
            report(c.label + QStringLiteral(", first paint"), rows, median(painted), statement);
            out << QStringLiteral("  every row read in the background by %1 ms, longest pause "
                                  "of the event loop %2 ms (statement alone: %3 rows)\n")
                       .arg(median(complete), 0, 'f', 1)
                       .arg(median(pauses), 0, 'f', 1)
                       .arg(statement.rows);
            out.flush();
        }

        // Searches over every material, typed in lower case as users do; Enter to the grid
        // painted.
        const QList<SearchCase> searches = {
            {QStringLiteral("Iniciado"), 0,
             QStringLiteral("rolamento 6205 zz inox linha verde serie 4")},
            {QStringLiteral("Iniciado"), 0, QStringLiteral("rolamento 6205 zz inox linha verde")},
            {QStringLiteral("Iniciado"), 0, QStringLiteral("rolamento 6205 zz inox")},
            {QStringLiteral("Contendo"), 2,
             QStringLiteral("correia em v a-48 leve linha prata serie 4")},
            {QStringLiteral("Contendo"), 2, QStringLiteral("a-48 leve linha prata serie 4")},
            {QStringLiteral("Contendo"), 2, QStringLiteral("leve linha prata serie 4")},
        };
        for (const SearchCase& c : searches) {
            std::vector<double> times;
            double paint = 0;
            Bare statement;
            Bare phrase;
            openAndRun(f, kLookup.arg(QString()), [&](const QElapsedTimer&) {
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
                }
                // What painting the grid costs by itself, whatever the statement.
                std::vector<double> paints;
                for (int run = 0; run < kRuns; ++run) {
                    QElapsedTimer p;
                    p.start();
                    f->DBGrid1->viewport()->repaint();
                    paints.push_back(ms(p));
                }
                paint = median(paints);
                statement = bare(db, url, *f->Query);
                if (postgres && c.op == 2)
                    phrase = barePhrase(db, url, *f->Query, c);
            });
            // The rows the search gives: the grid may hold only its first ones yet.
            report(QStringLiteral("search, %1").arg(c.label), statement.rows, median(times),
                   statement);
            out << QStringLiteral("  the grid's repaint alone: %1 ms\n").arg(paint, 0, 'f', 2);
            if (phrase.rows > 0)
                out << QStringLiteral("  the phrase alone as the condition: driver %1 ms   client "
                                      "%2 ms   module/driver %3\n")
                           .arg(phrase.driver, 0, 'f', 2)
                           .arg(phrase.client, 0, 'f', 2)
                           .arg(median(times) / phrase.driver, 0, 'f', 2);
            out.flush();
        }
        destroyF_PesquisaGlobal5();
        DatabaseAliases::remove(QStringLiteral("Data_Base"));
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    if (!qEnvironmentVariableIsSet("VORTA_BENCH_DB"))
        Database::close(QStringLiteral("bench"));
    return 0;
}
