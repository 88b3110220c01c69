/*
 * Asks the user a question or shows a message in a modal box and reports the answer as a
 * ModalResult number. messageDlg first converts the line breaks of the text, then hands the
 * request to the installed responder; when there is none it builds a QMessageBox, runs it and
 * looks up the button pressed. The responder sits in one slot shared by the whole process, so
 * setting it affects every later call.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace vorta {

namespace {

// The static inside the function is built on first use, so the slot is ready even for a call made
// during static initialization.
Dialogs::Responder& installedResponder() {
    static Dialogs::Responder responder;
    return responder;
}

QMessageBox::Icon iconOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Over whatever the user is looking at, so the box is centred on it and stacks above it.
QWidget* parentWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QString Dialogs::displayText(const QString& text) {
    QString shown = text;
    // The pair has to go first: replacing each '\r' first would turn "a\r\nb" into "a\n\nb", an
    // extra blank line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

int Dialogs::defaultResult(Buttons buttons) {
    return buttons == Buttons::Ok ? ModalResult::Ok : ModalResult::Yes;
}

int Dialogs::escapeResult(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return ModalResult::Ok;
    case Buttons::YesNo:
        return ModalResult::No;
    case Buttons::YesNoCancel:
        return ModalResult::Cancel;
    }
    return ModalResult::Cancel;
}

QString Dialogs::title(Kind kind) {
    switch (kind) {
    case Kind::Warning:
        return tr("Advertência");
    case Kind::Error:
        return tr("Erro");
    case Kind::Information:
        return tr("Informação");
    case Kind::Confirmation:
        return tr("Confirmação");
    }
    return QString();
}

void Dialogs::setResponder(Responder responder) {
    installedResponder() = std::move(responder);
}

Dialogs::Responder Dialogs::responder() {
    return installedResponder();
}

int Dialogs::messageDlg(const QString& text, Kind kind, Buttons buttons) {
    const MessageRecord record{displayText(text), kind, buttons};
    // Works on a copy, so the callable stays alive even if it installs or clears a responder while
    // it runs.
    if (const Responder responder = installedResponder())
        return responder(record);

    QMessageBox box(parentWindow());
    box.setIcon(iconOf(kind));
    box.setWindowTitle(title(kind));
    // Without this Qt guesses the format, and a message containing "<b>" could lose those
    // characters to markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(record.text);

    // Pairs each button with its result, because Qt's own button values are not the ModalResult
    // numbers.
    struct Choice {
        QAbstractButton* button;
        int result;
    };
    QList<Choice> choices;
    auto add = [&](QMessageBox::StandardButton which, const QString& caption, int result) {
        QPushButton* button = box.addButton(which);
        button->setText(caption);
        choices.append({button, result});
        return button;
    };
    if (buttons == Buttons::Ok) {
        QPushButton* ok = add(QMessageBox::Ok, tr("OK"), ModalResult::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    } else {
        QPushButton* yes = add(QMessageBox::Yes, tr("&Sim"), ModalResult::Yes);
        QPushButton* no = add(QMessageBox::No, tr("&Não"), ModalResult::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        // Cancel takes over from No as the escape button, in step with escapeResult().
        if (buttons == Buttons::YesNoCancel)
            box.setEscapeButton(add(QMessageBox::Cancel, tr("Cancela"), ModalResult::Cancel));
    }

    box.exec();
    for (const Choice& choice : choices) {
        if (box.clickedButton() == choice.button)
            return choice.result;
    }
    // Reached when the clicked button is none of those added; the answer is then that of closing
    // the box.
    return escapeResult(buttons);
}

} // namespace vorta
