// messageDlg: what the user sees and what the caller gets back, through the test responder and
// through a real box answered by the modal driver, in the three languages.
#include "Dialogs.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "ModalWatchdog.h"
#include "UiChecks.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

using namespace vorta;
using vorta::test::MessageRecorder;
using vorta::test::ModalDriver;

// Both enums are used as data columns, which QTest stores in QVariant.
Q_DECLARE_METATYPE(vorta::Dialogs::Kind)
Q_DECLARE_METATYPE(vorta::Dialogs::Buttons)

class TstDialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void responderRecordsAndAnswers_data();
    void responderRecordsAndAnswers();
    void recorderAnswersWithTheDefaultButton_data();
    void recorderAnswersWithTheDefaultButton();
    void realBoxInTheActiveLanguage_data();
    void realBoxInTheActiveLanguage();

private:
    // Shared by all tests of the object and read in cleanup().
    vorta::test::ModalWatchdog m_watchdog;
};

// The language is reset first because a failed check returns early, and the language chosen by a
// data row would then carry over into the next one.
void TstDialogs::cleanup() {
    Language::reset();
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
    QVERIFY2(!m_watchdog.fired(), qPrintable(m_watchdog.closed().join(", ")));
}

// "answer" is both what the recorder is told to reply and what messageDlg must return; "shown" is
// the text after its line breaks are unified.
void TstDialogs::responderRecordsAndAnswers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Dialogs::Kind>("kind");
    QTest::addColumn<Dialogs::Buttons>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");

    QTest::newRow("warning, OK") << "Informe o almoxarifado." << Dialogs::Kind::Warning
                                 << Dialogs::Buttons::Ok << ModalResult::Ok
                                 << "Informe o almoxarifado.";
    QTest::newRow("\\r is a line break")
        << "Material bloqueado!\rVerifique." << Dialogs::Kind::Error << Dialogs::Buttons::Ok
        << ModalResult::Ok << "Material bloqueado!\nVerifique.";
    // The pair must be taken as a unit: replacing \r by itself would give "\n\n" and an empty line
    // between the sentences.
    QTest::newRow("\\r\\n is one line break, answered No")
        << "Confirma a exclusão?\r\nO lote será removido." << Dialogs::Kind::Confirmation
        << Dialogs::Buttons::YesNo << ModalResult::No
        << "Confirma a exclusão?\nO lote será removido.";
    QTest::newRow("answered Yes") << "Deseja fechar o lote?" << Dialogs::Kind::Confirmation
                                  << Dialogs::Buttons::YesNo << ModalResult::Yes
                                  << "Deseja fechar o lote?";
    // The two \r in a row are two breaks and keep the empty third line, and the final \n is
    // neither dropped nor doubled.
    QTest::newRow("three lines, cancelled")
        << "Linha 1\rLinha 2\r\rLinha 4\n"
        << Dialogs::Kind::Information << Dialogs::Buttons::YesNoCancel << ModalResult::Cancel
        << "Linha 1\nLinha 2\n\nLinha 4\n";
}

void TstDialogs::responderRecordsAndAnswers() {
    QFETCH(QString, text);
    QFETCH(Dialogs::Kind, kind);
    QFETCH(Dialogs::Buttons, buttons);
    QFETCH(int, answer);
    QFETCH(QString, shown);

    MessageRecorder messages;
    // Queued before the call, since messageDlg returns its answer at once. The zero pending
    // answers at the end show that it was used up.
    messages.answer({answer});
    QCOMPARE(Dialogs::messageDlg(text, kind, buttons), answer);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, shown);
    QCOMPARE(messages.last().kind, kind);
    QCOMPARE(messages.last().buttons, buttons);
    QCOMPARE(messages.pendingAnswers(), 0);
}

// "result" is the reply expected once no queued answer is left and no default has been set: Ok for
// a lone OK button, otherwise Yes.
void TstDialogs::recorderAnswersWithTheDefaultButton_data() {
    QTest::addColumn<Dialogs::Buttons>("buttons");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << Dialogs::Buttons::Ok << ModalResult::Ok;
    QTest::newRow("Yes/No") << Dialogs::Buttons::YesNo << ModalResult::Yes;
    QTest::newRow("Yes/No/Cancel") << Dialogs::Buttons::YesNoCancel << ModalResult::Yes;
}

void TstDialogs::recorderAnswersWithTheDefaultButton() {
    QFETCH(Dialogs::Buttons, buttons);
    QFETCH(int, result);

    // The No given here serves the first call only. For Yes/No the three calls therefore return
    // No, Yes, Cancel.
    MessageRecorder messages{ModalResult::No};
    QCOMPARE(Dialogs::messageDlg("primeira", Dialogs::Kind::Warning, buttons), ModalResult::No);
    QCOMPARE(Dialogs::messageDlg("segunda", Dialogs::Kind::Warning, buttons), result);
    // An explicit default wins over the one derived from the buttons, and it is returned even for
    // a box with just OK.
    messages.setDefaultAnswer(ModalResult::Cancel);
    QCOMPARE(Dialogs::messageDlg("terceira", Dialogs::Kind::Warning, buttons), ModalResult::Cancel);
    QCOMPARE(messages.texts(), (QStringList{"primeira", "segunda", "terceira"}));
}

// Captions are compared with their & mnemonic marks, so "press" must be spelled exactly as on the
// button. "Esc" matches no caption and selects the keyboard path.
void TstDialogs::realBoxInTheActiveLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<Dialogs::Kind>("kind");
    QTest::addColumn<Dialogs::Buttons>("buttons");
    QTest::addColumn<QString>("press"); // a button's caption, or "Esc"
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("captions");

    // Plain ints, because the "language" column is declared int and a streamed value must match
    // its column's type. The icons are cast for the same reason.
    const int pt = Language::Portuguese, es = Language::Spanish, en = Language::English;
    using K = Dialogs::Kind;
    using B = Dialogs::Buttons;

    QTest::newRow("pt, Yes") << pt << K::Confirmation << B::YesNo << "&Sim" << ModalResult::Yes
                             << "Confirmação" << int(QMessageBox::Question)
                             << QStringList{"&Sim", "&Não"};
    QTest::newRow("pt, No") << pt << K::Confirmation << B::YesNo << "&Não" << ModalResult::No
                            << "Confirmação" << int(QMessageBox::Question)
                            << QStringList{"&Sim", "&Não"};
    QTest::newRow("pt, Cancel") << pt << K::Warning << B::YesNoCancel << "Cancela"
                                << ModalResult::Cancel << "Advertência" << int(QMessageBox::Warning)
                                << QStringList{"&Sim", "&Não", "Cancela"};
    QTest::newRow("pt, OK") << pt << K::Error << B::Ok << "OK" << ModalResult::Ok << "Erro"
                            << int(QMessageBox::Critical) << QStringList{"OK"};
    // With no Cancel button, Escape must count as No, so dismissing a confirmation never confirms
    // it.
    QTest::newRow("pt, Escape on Yes/No")
        << pt << K::Confirmation << B::YesNo << "Esc" << ModalResult::No << "Confirmação"
        << int(QMessageBox::Question) << QStringList{"&Sim", "&Não"};
    QTest::newRow("es, No") << es << K::Confirmation << B::YesNo << "&No" << ModalResult::No
                            << "Confirmación" << int(QMessageBox::Question)
                            << QStringList{"&Sí", "&No"};
    QTest::newRow("es, OK") << es << K::Information << B::Ok << "Aceptar" << ModalResult::Ok
                            << "Información" << int(QMessageBox::Information)
                            << QStringList{"Aceptar"};
    // Where a Cancel button exists, Escape returns Cancel and not No.
    QTest::newRow("es, Escape on Yes/No/Cancel")
        << es << K::Warning << B::YesNoCancel << "Esc" << ModalResult::Cancel << "Advertencia"
        << int(QMessageBox::Warning) << QStringList{"&Sí", "&No", "Cancelar"};
    QTest::newRow("en, Yes") << en << K::Confirmation << B::YesNoCancel << "&Yes"
                             << ModalResult::Yes << "Confirmation" << int(QMessageBox::Question)
                             << QStringList{"&Yes", "&No", "Cancel"};
    QTest::newRow("en, OK") << en << K::Error << B::Ok << "OK" << ModalResult::Ok << "Error"
                            << int(QMessageBox::Critical) << QStringList{"OK"};
}

void TstDialogs::realBoxInTheActiveLanguage() {
    QFETCH(int, language);
    QFETCH(Dialogs::Kind, kind);
    QFETCH(Dialogs::Buttons, buttons);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, captions);

    // Has to precede messageDlg, which blocks until the box is closed and so leaves no later
    // chance to set the language.
    Language::setActive(language);

    QString seenTitle, seenText;
    QStringList seenCaptions;
    // No QMessageBox icon has the value -1, so the comparison fails if the callback never ran.
    int seenIcon = -1;
    ModalDriver driver;
    // Registered before the box opens, because messageDlg does not return until something closes
    // it. The callback copies what it sees into locals, as the box may be gone by the time they
    // are compared.
    driver.whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = int(box->icon());
        // Stays null if no caption matches, which is normal for "Esc" and a failure for any other
        // value.
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seenCaptions.append(button->text());
            if (button->text() == press)
                target = button;
        }
        if (press == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            // Checked before the click, which needs a real button; on failure the message names
            // the caption that was not found.
            QVERIFY2(target, qPrintable(press));
            QTest::mouseClick(target, Qt::LeftButton);
        }
    });

    QCOMPARE(Dialogs::messageDlg(QStringLiteral("Primeira linha\rSegunda linha"), kind, buttons),
             result);
    // Confirms that the driver did its part, so the values compared below come from a real box.
    QVERIFY(driver.finished());
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, QStringLiteral("Primeira linha\nSegunda linha"));
    QCOMPARE(seenIcon, icon);
    // The order of buttons() is not part of the expectation, so both lists are sorted: "&Sim",
    // "&Não" becomes "&Não", "&Sim" on either side. A surplus or lacking button still fails.
    std::sort(seenCaptions.begin(), seenCaptions.end());
    std::sort(captions.begin(), captions.end());
    QCOMPARE(seenCaptions, captions);
}

// Provides main() and runs the private slots; cleanup() is recognised by its name and called after
// each test function or data row.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
