#include "U_Erro.h"

#include "Application.h"
#include "Database.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "Query.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

namespace vorta {

namespace {

// The user's text for a raw error message.
const char* const kMensagemErro = R"(SELECT pkg_erro_mensagem_erro(:1) AS mensagem)";

// Run after the inconsistency procedures reset the accounting state.
const char* const kApagaInconsistencias = R"(DELETE FROM vorta_fis.inconsistencia_contabilizacao)";

// An on-line accounting failure raised by the server carries this marker (exactly so).
const QString kMarcaContabilizacao = QStringLiteral("CTB_ONLINE");

const QColor kNavy(0, 0, 128);

TF_Erro::InconsistencyReportFactory& reportFactory() {
    static TF_Erro::InconsistencyReportFactory factory;
    return factory;
}

QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Enter on the open context menu is the shortcut of "Fechar": the menu would otherwise only
// highlight its first item. With an item highlighted, Enter picks that item as usual.
class EnterClosesFilter : public GuardedEventFilter {
public:
    EnterClosesFilter(QMenu* menu, QAction* close) : GuardedEventFilter(menu), m_close(close) {}

protected:
    bool filterEvent(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* menu = static_cast<QMenu*>(watched);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || menu->activeAction())
            return false;
        menu->close();
        m_close->trigger();
        return true;
    }

private:
    QAction* m_close;
};

// The form outlives nothing: at process end, after the application object is gone, a widget
// may no longer be deleted, so it is left to the operating system.
struct FormDeleter {
    void operator()(TF_Erro* form) const {
        if (QCoreApplication::instance())
            delete form;
    }
};

std::unique_ptr<TF_Erro, FormDeleter>& formHolder() {
    static std::unique_ptr<TF_Erro, FormDeleter> holder;
    return holder;
}

bool& handlerInstalled() {
    static bool installed = false;
    return installed;
}

} // namespace

InconsistencyReport::~InconsistencyReport() = default;

TF_Erro::TF_Erro(QWidget* parent)
    : Retranslatable<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setModal(true);
    setFixedSize(479, 208);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(fundo(Image1->size()));
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 36, 48, 48);
    Image2->setPixmap(icone(48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(100, 36, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, kNavy);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(479 - 100 - 20, 208 - 25 - 18, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(buttonPalette);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = new QAction(this);
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = new QAction(this);
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    PopupMenu1->installEventFilter(new EnterClosesFilter(PopupMenu1, Fechar1));
    // The menu's shortcuts also serve while the window has the focus.
    addAction(Fechar1);

    connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
    connectGuarded(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                   &TF_Erro::Copiarinformaestcnicas1Click);
    connectGuarded(Memo1, &QWidget::customContextMenuRequested, this, &TF_Erro::Memo1ContextPopup);

    retranslateUi();
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::retranslateUi() {
    // Never seen (the window has no caption bar), but named for the window list.
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::setInconsistencyReportFactory(InconsistencyReportFactory factory) {
    reportFactory() = std::move(factory);
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::exception& E) {
    if (dynamic_cast<const Abort*>(&E))
        return;
    const QString message = messageOf(E);
    if (!message.contains(kMarcaContabilizacao, Qt::CaseSensitive)) {
        mostraMensagem(message);
        return;
    }
    try {
        processaContabilizacao();
    } catch (const Abort&) {
    } catch (const std::exception& failure) {
        // The report (or recording what it shows) failed: that failure is what the user must
        // read, here like any other error, never as the raw accounting text.
        mostraMensagem(messageOf(failure));
    }
}

void TF_Erro::mostraMensagem(const QString& message) {
    if (isVisible()) {
        // A failure while this window is up (say, in a timer of a screen behind it) must not
        // replace the message the user is reading.
        Application::showError(Error(message));
        return;
    }
    sMensagemTecnica = message;

    QString text;
    try {
        Query q;
        q.setDatabaseName(DatabaseAliases::dataBase());
        q.setSqlText(QString::fromUtf8(kMensagemErro));
        q.params().at(0).setAsString(message);
        q.open();
        if (!q.isEmpty())
            text = q.field(0).value().toString();
    } catch (const std::exception&) {
        // Without the database (the connection may be what failed) the raw message is still
        // better than no message at all.
        text = message;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setPlainText(text);

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    exec();
}

void TF_Erro::processaContabilizacao() {
    const Database db = DatabaseAliases::get(DatabaseAliases::dataBase());
    db.callProcedure(QStringLiteral("pkg_inconsistencia_contabil_grava_inconsistencia"));

    std::exception_ptr failure;
    try {
        if (const InconsistencyReportFactory& factory = reportFactory()) {
            const std::unique_ptr<InconsistencyReport> report = factory();
            if (report && report->reopen())
                report->showModal();
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // The report was seen (or could not be): either way the state is reset, as one unit.
    {
        TransactionGuard transaction(db);
        db.callProcedure(QStringLiteral("pkg_inconsistencia_contabil_zera_inconsistencia"));
        db.exec(QString::fromUtf8(kApagaInconsistencias));
        transaction.commit();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click() {
    done(ModalResult::Ok);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QString shown = Memo1->toPlainText();
    shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), shown, QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

void TF_Erro::Memo1ContextPopup(const QPoint& pos) {
    PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos));
}

QPixmap TF_Erro::fundo(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0.0, QColor(236, 242, 252));
    band.setColorAt(1.0, Qt::white);
    p.fillRect(QRect(QPoint(0, 0), size), band);
    p.setPen(QPen(QColor(70, 100, 160), 2));
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(QColor(190, 205, 230), 1));
    p.drawLine(16, size.height() - 54, size.width() - 16, size.height() - 54);
    return pixmap;
}

QPixmap TF_Erro::icone(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = side * 0.06;
    QPainterPath triangle;
    triangle.moveTo(side / 2.0, m);
    triangle.lineTo(side - m, side - m);
    triangle.lineTo(m, side - m);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), side / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 0));
    const qreal w = side * 0.1;
    p.drawRoundedRect(QRectF(side / 2.0 - w / 2, side * 0.32, w, side * 0.34), w / 2, w / 2);
    p.drawEllipse(QPointF(side / 2.0, side * 0.78), w * 0.6, w * 0.6);
    return pixmap;
}

// ------------------------------------------------------------------------------ the instance

TF_Erro* F_Erro = nullptr;

TF_Erro* createErrorForm() {
    auto& holder = formHolder();
    if (!holder) {
        holder.reset(new TF_Erro);
        F_Erro = holder.get();
    }
    return F_Erro;
}

void destroyErrorForm() {
    if (handlerInstalled()) {
        Application::setExceptionHandler({});
        handlerInstalled() = false;
    }
    F_Erro = nullptr;
    formHolder().reset();
}

void installErrorHandler() {
    Application::setExceptionHandler([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
        else
            Application::showError(e);
    });
    handlerInstalled() = true;
}

} // namespace vorta
