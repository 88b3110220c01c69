// vorta-host: plays the ERP that hosts the module. It opens its own plain Qt connection, sets
// the session's company, leaves the session parameters in vorta.vorta_session, loads
// libsolicitacao.so with QLibrary and calls DBSync, executa_solicitacao2 and LibExit, then
// unloads the library.
#include "ErpHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

// Parses the command line, then walks one ErpHost through a session in a fixed order: open,
// setCompany, writeSessionRows, load, DBSync, executa_solicitacao2, LibExit, unload. The company
// and the parameter rows go in before DBSync, which reads and deletes those rows. An
// ErpHost::Failure thrown on the way reaches main, which prints its text on stderr and returns its
// code as the exit status. The timer of closeWindowsEvery works apart from that sequence, from
// whichever event loop is running at the time.
const QString kConnection = QStringLiteral("vorta-host");

// For checking an installation without a person at the screen: every `interval` ms, closes the
// visible windows as a user would (the module's own close handling runs), writing each title
// on stdout, until the host has nothing left to wait for.
void closeWindowsEvery(QApplication& app, int interval) {
    // The application owns the timer and nothing stops it, so windows that appear later, such as a
    // question raised by a close, are closed on a later tick.
    auto* timer = new QTimer(&app);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, &app, [] {
        QTextStream out(stdout);
        // A window's close may free others: hold them by guarded pointers.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows.append(w);
        for (const QPointer<QWidget>& w : windows) {
            // Closed windows can stay in topLevelWidgets() as hidden ones; without the visibility
            // test their titles would be written again on each tick.
            if (!w || !w->isVisible())
                continue;
            out << w->windowTitle() << "\n";
            // Flushed before the close, so the title is already out if the window's own close
            // handling blocks.
            out.flush();
            w->close();
        }
    });
    timer->start();
}

int run(QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Carrega o módulo de solicitação de compra como o ERP o carrega."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Banco: sqlite:PASTA ou postgresql://..."),
                                      QStringLiteral("URL"), QStringLiteral("sqlite:data/demo"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Usuário do banco SQLite (no PostgreSQL, o "
                                                 "usuário da URL)."),
                                  QStringLiteral("NOME"), QStringLiteral("DEMO"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Empresa da sessão."), QStringLiteral("N"),
                                     QStringLiteral("1"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Abre a tela sem modo; termina quando a "
                                                     "última janela fecha."));
    const QCommandLineOption plugin(QStringLiteral("library"),
                                    QStringLiteral("A biblioteca do módulo (padrão: "
                                                   "$VORTA_PLUGIN, ou ao lado do programa)."),
                                    QStringLiteral("ARQUIVO"));
    const QCommandLineOption quitAfter(
        QStringLiteral("quit-after"),
        QStringLiteral("Fecha as janelas depois de MS milissegundos, escrevendo o título de "
                       "cada uma, e termina (verificação da instalação)."),
        QStringLiteral("MS"));
    parser.addOptions({database, user, language, company, modeless, plugin, quitAfter});
    parser.process(app);

    // -1 stands for an option not given. 0 is a valid interval, which is why the later test is >=
    // 0: the timer then fires as often as the event loop lets it.
    int closeInterval = -1;
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        closeInterval = parser.value(quitAfter).toInt(&ok);
        // A bad number leaves with the same exit code as a database that cannot be opened, 2.
        if (!ok || closeInterval < 0)
            throw ErpHost::Failure(
                ErpHost::UnusableDatabase,
                QStringLiteral("tempo inválido: %1").arg(parser.value(quitAfter)));
    }

    // The option is used in two forms: setCompany gets the number and writeSessionRows the text as
    // typed. Both options are checked before the host exists, so a bad value ends the run with no
    // connection opened.
    bool companyOk = false;
    const double companyCode = parser.value(company).toDouble(&companyOk);
    if (!companyOk)
        throw ErpHost::Failure(ErpHost::UnusableDatabase,
                               QStringLiteral("empresa inválida: %1").arg(parser.value(company)));

    ErpHost host(kConnection);
    host.open(parser.value(database), parser.value(user));
    host.setCompany(companyCode);
    host.writeSessionRows(parser.value(language), parser.value(company));
    host.load(ErpHost::pluginPath(parser.value(plugin)));

    host.DBSync();
    // Has to be armed before the screen opens: a modal executa_solicitacao2 returns only when its
    // screen is closed, so a timer started after it could not close that screen.
    if (closeInterval >= 0)
        closeWindowsEvery(app, closeInterval);
    const bool modal = !parser.isSet(modeless);
    host.executa_solicitacao2(modal);
    // A modeless call returns with the screen still open, so the event loop runs here until the
    // last window closes. With nothing visible there would be no last window to close, and exec()
    // would not return.
    if (!modal) {
        bool anyVisible = false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            anyVisible = anyVisible || w->isVisible();
        if (anyVisible)
            app.exec();
    }
    // LibExit is code inside the library, so it must run before unload.
    host.LibExit();
    host.unload();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta-host"));
    try {
        return run(app);
    } catch (const ErpHost::Failure& failure) {
        // simplified() folds the line breaks of a database message into spaces, which keeps the
        // report on one line.
        QTextStream(stderr) << "vorta-host: " << failure.text().simplified() << "\n";
        return failure.code();
    }
}
