// The helpers every screen test leans on: the modal driver, the watchdog and the window check.
#include "Dialogs.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "UiChecks.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vorta;
using vorta::test::ModalDriver;
using vorta::test::ModalWatchdog;

namespace {

// A dialog whose button asks a question in a nested modal box, like a detail screen's delete.
class AskingDialog : public QDialog {
public:
    // Public, like the button and the answer, because the driver's steps and the test reach into
    // the dialog directly. The initializers run before the constructor body, which needs the
    // widgets for the layout.
    QLineEdit* edit = new QLineEdit(this);
    QPushButton* ask = new QPushButton(QStringLiteral("Excluir"), this);
    // Stays None until the question has been answered, so finding No here proves that the nested
    // box returned a result.
    int answer = ModalResult::None;

    AskingDialog() {
        setObjectName(QStringLiteral("AskingDialog"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(ask);
        // messageDlg() blocks inside this handler until the box closes, so the click that triggers
        // it does not return before then either.
        connect(ask, &QPushButton::clicked, this, [this] {
            answer = Dialogs::messageDlg(QStringLiteral("Confirma?"), Dialogs::Kind::Confirmation,
                                         Dialogs::Buttons::YesNo);
        });
    }
};

// Searches all descendants and returns the first match, or null. The text is compared exactly,
// mnemonic sign included: "&Não" is found, "Não" is not.
QAbstractButton* buttonCaptioned(QWidget* window, const QString& caption) {
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace

// m_watchdog covers every test of the suite and must never fire; cleanup() checks that. The test
// of the watchdog itself uses a separate one.
class TstModalSupport : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void driverAnswersModalsInOrder_data();
    void driverAnswersModalsInOrder();
    void driverReachesAModalOpenedByAStep();
    void watchdogClosesAForgottenModal();
    void windowCheckReportsAndClosesLeftovers();

private:
    ModalWatchdog m_watchdog;
};

void TstModalSupport::cleanup() {
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(", ")));
}

void TstModalSupport::driverAnswersModalsInOrder_data() {
    QTest::addColumn<bool>("sameDialog");
    QTest::newRow("two boxes") << false;
    // The lookup dialogs are created once and shown again and again.
    QTest::newRow("one dialog shown twice") << true;
}

void TstModalSupport::driverAnswersModalsInOrder() {
    QFETCH(bool, sameDialog);

    QDialog reused;
    QStringList seen;
    ModalDriver driver;
    // Builds a step that notes the window's title and closes it with the given result. The result
    // is captured by value because the parameter is gone once this lambda returns; seen is
    // captured by reference and outlives the driver.
    auto step = [&](int result) {
        return [&seen, result](QWidget* modal) {
            seen.append(modal->windowTitle());
            static_cast<QDialog*>(modal)->done(result);
        };
    };
    driver.whenModal(step(11)).whenModal(step(12));
    QCOMPARE(driver.pending(), 2);

    QList<int> results;
    // With sameDialog both passes show the same object, so the driver cannot tell the second
    // showing by a new address. Otherwise each pass gets a fresh dialog.
    for (const QString& title : {QStringLiteral("primeiro"), QStringLiteral("segundo")}) {
        QDialog fresh;
        QDialog& dialog = sameDialog ? reused : fresh;
        dialog.setWindowTitle(title);
        // exec() blocks, so the queued step has to run from inside its event loop. The first pass
        // returns 11 and the second 12, which also proves the order of the steps.
        results.append(dialog.exec());
    }
    QCOMPARE(results, (QList<int>{11, 12}));
    QCOMPARE(seen, (QStringList{"primeiro", "segundo"}));
    QVERIFY(driver.finished());
    QCOMPARE(driver.done(), 2);
}

// The steps overlap: the first types the text and clicks, the click opens the question, the second
// step answers it with No, and only then does the first go on to accept().
void TstModalSupport::driverReachesAModalOpenedByAStep() {
    AskingDialog dialog;
    ModalDriver driver;
    driver
        .whenModal([](QWidget* modal) {
            // AskingDialog has no Q_OBJECT, so qobject_cast is not available for it. The cast
            // holds because the dialog executed below is the first modal to appear.
            auto* asking = static_cast<AskingDialog*>(modal);
            QTest::keyClicks(asking->edit, QStringLiteral("lote 7"));
            // Opens the question inside this step: the next step must still get it.
            QTest::mouseClick(asking->ask, Qt::LeftButton);
            asking->accept();
        })
        .whenModal([](QWidget* modal) {
            // A failing QVERIFY leaves only this lambda, not the test function.
            QVERIFY(qobject_cast<QMessageBox*>(modal));
            QAbstractButton* no = buttonCaptioned(modal, QStringLiteral("&Não"));
            QVERIFY(no);
            QTest::mouseClick(no, Qt::LeftButton);
        });

    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(driver.finished());
    QCOMPARE(dialog.edit->text(), QStringLiteral("lote 7"));
    QCOMPARE(dialog.answer, ModalResult::No);
}

void TstModalSupport::watchdogClosesAForgottenModal() {
    // A local watchdog with its own limit of 200. Its closing of the dialog is expected here and
    // is not recorded in m_watchdog, which cleanup() requires to be quiet.
    ModalWatchdog watchdog(200);
    // Has to be announced before exec(), during which the warning is issued. Qt Test also fails
    // the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("ModalWatchdog: closed .*Esquecido")));
    QDialog forgotten;
    forgotten.setWindowTitle(QStringLiteral("Esquecido"));
    // Nothing in the test closes the dialog, so exec() returning at all is the watchdog's work,
    // and the result is that of a cancelled dialog.
    QCOMPARE(forgotten.exec(), int(QDialog::Rejected));
    QCOMPARE(watchdog.closed().size(), 1);
    QVERIFY2(watchdog.closed().first().contains(QStringLiteral("'Esquecido'")),
             qPrintable(watchdog.closed().first()));
}

void TstModalSupport::windowCheckReportsAndClosesLeftovers() {
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
    // Never shown, so it must not be counted: the list below is expected to hold one window, not
    // two.
    QWidget hidden;
    QWidget left;
    left.setWindowTitle(QStringLiteral("Esquecida"));
    left.show();
    QCOMPARE(vorta::test::openTopLevelWindows().size(), 1);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("left open: .*Esquecida")));
    // The check returns false for the window it found but also closes it, so the second call
    // succeeds and a leftover from one test does not fail the next.
    QVERIFY(!vorta::test::checkNoTopLevelWindowsLeft());
    QVERIFY(!left.isVisible());
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

QTEST_MAIN(TstModalSupport)
#include "tst_modalsupport.moc"
