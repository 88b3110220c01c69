#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace vorta {

// Modal results as the screens compare them (the old numbering: Yes is 6, No is 7).
namespace ModalResult {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace ModalResult

struct MessageRecord;

// The module's message boxes.
class Dialogs {
    Q_DECLARE_TR_FUNCTIONS(vorta::Dialogs)

public:
    enum class Kind { Warning, Error, Information, Confirmation };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    using Responder = std::function<int(const MessageRecord&)>;

    // Shows text in a modal box and returns the ModalResult of the button pressed. A "\r" in
    // the text (or "\r\n") is a line break. Closing the box without a button gives the result
    // of its escape button: OK, No, or Cancel.
    static int messageDlg(const QString& text, Kind kind, Buttons buttons);

    // Answers every messageDlg without showing a window (tests). nullptr shows boxes again.
    static void setResponder(Responder responder);
    static Responder responder();

    // The text as the box shows it.
    static QString displayText(const QString& text);
    // The button the box makes default, as a result: OK or Yes.
    static int defaultResult(Buttons buttons);
    // The result when the box is closed without a button (Escape).
    static int escapeResult(Buttons buttons);
    static QString title(Kind kind);
};

struct MessageRecord {
    QString text; // as shown, line breaks converted
    Dialogs::Kind kind = Dialogs::Kind::Information;
    Dialogs::Buttons buttons = Dialogs::Buttons::Ok;
};

} // namespace vorta
