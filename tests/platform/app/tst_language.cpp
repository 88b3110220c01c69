// The language dispatcher: open windows follow a change, new windows start in the active
// language, and every area's embedded translations take part (this suite embeds its own pair,
// tst_language_es/en, besides the platform's).
#include "Dialogs.h"
#include "Language.h"
#include "ModalWatchdog.h"
#include "UiChecks.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace vorta;

// A form as the screens write them: captions set in retranslateUi, called by the constructor
// and on every language change.
class LanguageProbe : public Retranslatable<QWidget> {
    Q_OBJECT
public:
    // The label has to exist before retranslateUi() writes to it. The virtual call is made here
    // because, during construction of a base class, it could not reach this override. It also
    // means retranslations is already 1 when the constructor ends.
    LanguageProbe() {
        auto* layout = new QVBoxLayout(this);
        m_caption = new QLabel(this);
        layout->addWidget(m_caption);
        retranslateUi();
    }
    QString caption() const { return m_caption->text(); }
    int retranslations = 0;

protected:
    // Sets the title before the caption. The tests rely on that order: once the new caption is
    // seen, the new title must be there too.
    void retranslateUi() override {
        ++retranslations;
        setWindowTitle(tr("Lote de solicitações"));
        m_caption->setText(tr("Solicitação de compra"));
    }

private:
    QLabel* m_caption = nullptr;
};

// The active language is shared by the whole process, so each test sets the one it starts from and
// cleanup() puts it back afterwards.
class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void embedsEveryAreasTranslations_data();
    void embedsEveryAreasTranslations();
    void switchRetranslatesOpenAndNewWindows_data();
    void switchRetranslatesOpenAndNewWindows();
    void settingTheSameLanguageChangesNothing();
    void resetReturnsToPortuguese();

private:
    vorta::test::ModalWatchdog m_watchdog;
};

// Runs after every test and data row, even a failed one. The reset comes first because a failing
// QVERIFY returns at once and would otherwise leave the next test in a foreign language.
void TstLanguage::cleanup() {
    Language::reset();
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(", ")));
}

void TstLanguage::embedsEveryAreasTranslations_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("files");
    // Portuguese expects no files: the texts passed to tr() are already Portuguese, so there is
    // nothing to translate.
    QTest::newRow("pt") << int(Language::Portuguese) << QStringList{};
    QTest::newRow("es") << int(Language::Spanish)
                        << QStringList{":/i18n/app_es.qm", ":/i18n/tst_language_es.qm"};
    QTest::newRow("en") << int(Language::English)
                        << QStringList{":/i18n/app_en.qm", ":/i18n/tst_language_en.qm"};
}

void TstLanguage::embedsEveryAreasTranslations() {
    QFETCH(int, language);
    QFETCH(QStringList, files);
    // The platform's translations live in a static library: they must still be linked in.
    QCOMPARE(Language::embeddedFiles(language), files);
    // QFile::size() gives 0 for a file that does not exist, so this catches a missing resource as
    // well as an empty one. For Portuguese the list is empty and the loop does nothing.
    for (const QString& file : files)
        QVERIFY2(QFile(file).size() > 0, qPrintable(file));
}

// The numbers are language ids: 1 Portuguese, 2 Spanish, 3 English. "Error" is the same in Spanish
// and English, and "Cancelar" in Portuguese and Spanish, so the caption and title are what tell
// all three apart.
void TstLanguage::switchRetranslatesOpenAndNewWindows_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("errorTitle"); // the platform's own texts
    QTest::addColumn<QString>("qtCancel");   // Qt's texts for its standard dialogs

    QTest::newRow("pt to es") << 1 << 2 << "Solicitud de compra"
                              << "Lote de solicitudes"
                              << "Error"
                              << "Cancelar";
    QTest::newRow("pt to en") << 1 << 3 << "Purchase requisition"
                              << "Requisition batch"
                              << "Error"
                              << "Cancel";
    QTest::newRow("es to en") << 2 << 3 << "Purchase requisition"
                              << "Requisition batch"
                              << "Error"
                              << "Cancel";
    QTest::newRow("en to pt") << 3 << 1 << "Solicitação de compra"
                              << "Lote de solicitações"
                              << "Erro"
                              << "Cancelar";
    // Starts from Spanish so that falling back to Portuguese is a real change: the test expects
    // one signal and a caption that differs from the earlier one.
    QTest::newRow("es to an unknown number: pt") << 2 << 7 << "Solicitação de compra"
                                                 << "Lote de solicitações"
                                                 << "Erro"
                                                 << "Cancelar";
}

void TstLanguage::switchRetranslatesOpenAndNewWindows() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, errorTitle);
    QFETCH(QString, qtCancel);

    Language::setActive(from);
    LanguageProbe open;
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    // Kept to prove that the text really changed; a probe that already showed the target language
    // would pass the comparison with the expected caption alone.
    const QString before = open.caption();
    // The dialogs created once and reused: never shown yet, or shown and hidden again.
    LanguageProbe neverShown;
    LanguageProbe hiddenAgain;
    hiddenAgain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hiddenAgain));
    hiddenAgain.hide();

    // Created after the first setActive(), so only the switch under test is counted.
    QSignalSpy changed(Language::instance(), &Language::activeChanged);
    Language::setActive(to);
    QCOMPARE(Language::active(), to == 7 ? int(Language::Portuguese) : to);
    QCOMPARE(changed.count(), 1);

    // QTRY_COMPARE runs the event loop while it waits, which leaves room for a retranslation that
    // arrives after setActive() has returned.
    QTRY_COMPARE(open.caption(), caption);
    QVERIFY(open.caption() != before);
    QCOMPARE(open.windowTitle(), title);
    QTRY_COMPARE(neverShown.caption(), caption);
    QTRY_COMPARE(hiddenAgain.caption(), caption);

    // Built after the switch, so its own constructor fetches the texts and no waiting is needed.
    LanguageProbe later;
    QCOMPARE(later.caption(), caption);
    QCOMPARE(later.windowTitle(), title);
    QCOMPARE(Dialogs::title(Dialogs::Kind::Error), errorTitle);
    // Looks up a text in one of Qt's own contexts, which shows that Qt's translations follow the
    // switch and not just those of the application.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
}

void TstLanguage::settingTheSameLanguageChangesNothing() {
    Language::setActive(Language::Spanish);
    LanguageProbe open;
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    // Delivers what the first setActive() and show() may have queued, so that the count taken next
    // is settled.
    QCoreApplication::sendPostedEvents();
    const int retranslations = open.retranslations;

    QSignalSpy changed(Language::instance(), &Language::activeChanged);
    Language::setActive(Language::Spanish);
    // Without this, a retranslation still waiting in the queue would go unnoticed and the
    // unchanged count would prove nothing.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(open.retranslations, retranslations);
    QCOMPARE(open.caption(), QStringLiteral("Solicitud de compra"));
}

// reset() has to behave like a real switch: one signal, open windows retranslated and the
// platform's dialog titles back in Portuguese. cleanup() depends on it between tests.
void TstLanguage::resetReturnsToPortuguese() {
    Language::setActive(Language::English);
    LanguageProbe open;
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    QCOMPARE(open.caption(), QStringLiteral("Purchase requisition"));

    QSignalSpy changed(Language::instance(), &Language::activeChanged);
    Language::reset();
    QCOMPARE(Language::active(), int(Language::Portuguese));
    QCOMPARE(changed.count(), 1);
    QTRY_COMPARE(open.caption(), QStringLiteral("Solicitação de compra"));
    QCOMPARE(Dialogs::title(Dialogs::Kind::Information), QStringLiteral("Informação"));
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
