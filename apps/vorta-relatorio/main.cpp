// vorta-relatorio: the closing report of one batch, written to a PDF file exactly as closing
// the batch stores it (the same bytes), over a database (the demo by default).
//   vorta-relatorio [--database URL] [--user NAME] [--company N] [--lote ID] --out FILE.pdf
#include "Database.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "RelatorioFechamento.h"
#include "U_VORTA.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLocale>
#include <QTextStream>

using namespace vorta;

// Builds the report of one batch and saves its bytes. The database is registered under the alias
// DatabaseAliases::dataBase() and the company set on it before geraPdf is called, because that
// call receives nothing but the batch key. The exit status is 0 when the file is written, 1 for a
// database or write error and 2 when --out is missing.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Makes default-built QLocale objects Brazilian Portuguese whatever the machine's own
    // settings; it comes before the report is generated.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Grava o relatório de fechamento de um lote em PDF."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("URL do banco"),
                                      QStringLiteral("url"), QStringLiteral("sqlite:data/demo"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("usuário (SQLite)"),
                                  QStringLiteral("nome"), QStringLiteral("DEMO"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("empresa"),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption lote(QStringLiteral("lote"), QStringLiteral("chave do lote"),
                                  QStringLiteral("id"), QStringLiteral("101"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("arquivo PDF a gravar"),
                                 QStringLiteral("arquivo"));
    parser.addOptions({database, user, company, lote, out});
    parser.process(app);
    QTextStream err(stderr);
    if (!parser.isSet(out)) {
        err << "informe --out" << Qt::endl;
        return 2;
    }
    try {
        ConnectOptions options;
        options.user = parser.value(user);
        Database db =
            Database::open(parser.value(database), QStringLiteral("vorta-relatorio"), options);
        DatabaseAliases::set(DatabaseAliases::dataBase(), db);
        db.callProcedure(QStringLiteral("pkg_vorta_set_empresa"),
                         {parser.value(company).toLongLong()});
        const QByteArray pdf = RelatorioFechamento::geraPdf(parser.value(lote).toLongLong());
        QFile file(parser.value(out));
        // The report is complete before the file is opened, so a failed report leaves an existing
        // file as it was, while opening truncates it. QFile buffers its writes: flush() brings a
        // full disk to light here, where it can still be reported.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()) {
            err << "não foi possível gravar " << file.fileName() << Qt::endl;
            return 1;
        }
    } catch (const Error& e) {
        err << "erro: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
