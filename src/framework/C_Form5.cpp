/*
 * Adds a close button and a context menu whose Escape item clicks that same button, and passes
 * keys typed in the form through a KeyPreview to FormKeyPress. The base constructor must run
 * first, because the button goes into the toolbar it creates. The signals reach virtual methods
 * through lambdas, so a derived screen changes a reaction by overriding the method.
 */
#include "C_Form5.h"

#include "DbGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace vorta {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Replaces the base's flags altogether: the window gains a minimize button and loses the
    // fixed-size hint.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    B_Sair = toolbar().addButton(QStringLiteral("B_Sair"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = addMenuItem(this, PopupMenu3, QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    setWindowContextMenu(this, PopupMenu3);

    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    m_keyPreview =
        new KeyPreview(this, [this](QObject* sender, int& key) { FormKeyPress(sender, key); });

    // Must follow the creation of B_Sair and Sair1, whose texts it sets. A derived override cannot
    // run from here, so a derived constructor has to set its own texts.
    TF_Single_Form5::retranslateUi();
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    // click() does nothing on a disabled button, so disabling B_Sair disables this item as well.
    B_Sair->click();
}

void TF_Single_Form5::FormCreate(QObject*) {
    // Pending window work first (posted events only: no timer may act on a half-built form).
    QCoreApplication::sendPostedEvents();
}

void TF_Single_Form5::FormKeyPress(QObject*, int& Key) {
    enterAsTab(Key, MemoKeepsEnter | GridSuiteKeepsEnter);
}

void TF_Single_Form5::FormShow(QObject* Sender) {
    TF_Global_Form5::FormShow(Sender);
}

void TF_Single_Form5::FormDestroy(QObject*) {}

} // namespace vorta
