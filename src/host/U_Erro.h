#pragma once

#include "Language.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace vorta {

// The accounting-inconsistency report as the error form drives it. Its screen lives with the
// requisitions; it registers a factory with TF_Erro::setInconsistencyReportFactory.
struct InconsistencyReport {
    virtual ~InconsistencyReport();
    // Closes and reopens its query of inconsistencies; true when it has rows.
    virtual bool reopen() = 0;
    virtual void showModal() = 0;
};

// The error form: every failure no screen handled ends here. It shows the text the database
// gives for the raw message, keeping the raw message as technical information; an on-line
// accounting failure (CTB_ONLINE in the message) opens the inconsistency report instead.
class TF_Erro : public Retranslatable<QDialog> {
    Q_OBJECT

public:
    using InconsistencyReportFactory = std::function<std::unique_ptr<InconsistencyReport>()>;

    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QLabel* Image1;
    QToolButton* SpeedButton1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The handler of unhandled exceptions. Sender is not used. Shows the window modally; in
    // the accounting branch a failure of the report reaches the caller after the reset ran.
    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // Without a factory the accounting branch records and resets but shows nothing.
    static void setInconsistencyReportFactory(InconsistencyReportFactory factory);

    // The raw message of the last error shown.
    QString mensagemTecnica() const { return sMensagemTecnica; }

protected:
    void retranslateUi() override;

private:
    void Memo1ContextPopup(const QPoint& pos);
    void mostraMensagem(const QString& message);
    void processaContabilizacao();
    static QPixmap fundo(const QSize& size);
    static QPixmap icone(int side);

    QString sMensagemTecnica;
};

// The single instance; null before createErrorForm and after destroyErrorForm.
extern TF_Erro* F_Erro;
// Creates the instance once, hidden (later calls return it).
TF_Erro* createErrorForm();
// Frees the instance, and hands the unhandled exceptions back to the plain message box when
// the form was their handler.
void destroyErrorForm();
// Makes F_Erro->Translate the application's handler of unhandled exceptions (DBSync). While
// no form exists the plain message box shows them.
void installErrorHandler();

} // namespace vorta
