#include "U_VORTA.h"

#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbDateEdit.h"
#include "DbRadioGroup.h"
#include "Query.h"
#include "SqlCompare.h"
#include "U_Relatorio_Default5.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace vorta {

namespace {

const char* const kDataHoraServidor = R"(SELECT sysdate() "Data")";

const char* const kEmpresaAtual = R"(SELECT pkg_vorta_get_empresa() EMPRESA)";

const char* const kNomeEmpresa =
    R"(select RAZAO_SOCIAL NOME from VORTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa)";

const char* const kLogotipoEmpresa = R"(SELECT LOGOTIPO FROM VORTA_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = pkg_vorta_get_empresa())";

const char* const kUsuarioBanco = R"(SELECT db_user() "USER")";

const char* const kProximoSequencial = R"(SELECT nextval(:name) SEQUENCIAL)";

// The latest history entry decides; the material's own status only when it has none.
const char* const kMaterialEstaBloqueado = R"(SELECT h.TIPO
  FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL h
 WHERE h.ID_HISTORICO_BLOQUEIO_MATERIAL =
       (SELECT MAX(x.ID_HISTORICO_BLOQUEIO_MATERIAL)
          FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL x
         WHERE x.CODIGO_MATERIAL = :CODIGO_MATERIAL)
UNION ALL
SELECT m.SITUACAO TIPO
  FROM VORTA_MAT.MATERIAL m
 WHERE m.CODIGO_MATERIAL = :CODIGO_MATERIAL
   AND NOT EXISTS (SELECT 1
                     FROM VORTA_MAT.HISTORICO_BLOQUEIO_MATERIAL y
                    WHERE y.CODIGO_MATERIAL = :CODIGO_MATERIAL))";

// A query on the shared database, as every utility makes one per call.
std::unique_ptr<Query> newQuery(const char* sql) {
    auto q = std::make_unique<Query>();
    q->setDatabaseName(DatabaseAliases::dataBase());
    q->setSqlText(QString::fromUtf8(sql));
    return q;
}

// Names spliced into a statement come from code constants; anything else than a plain
// identifier means a caller broke that rule, and it is refused before it reaches the server.
void checkTableName(const QString& name) {
    static const QRegularExpression table(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!table.match(name).hasMatch())
        throw Error(QStringLiteral("Nome de tabela inválido: '%1'").arg(name));
}

void checkColumnName(const QString& name) {
    static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!column.match(name).hasMatch())
        throw Error(QStringLiteral("Nome de coluna inválido: '%1'").arg(name));
}

// Editors whose own children are their inner parts, not controls of the screen.
bool isSingleControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const DbDateEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

bool hasChildWidgets(const QWidget* w) {
    for (const QObject* child : w->children()) {
        if (child->isWidgetType())
            return true;
    }
    return false;
}

// A frame holding only radio buttons is a radio group; one holding anything else is a panel.
bool isRadioGroup(const QWidget* w) {
    if (qobject_cast<const DbRadioGroup*>(w))
        return true;
    if (!qobject_cast<const QGroupBox*>(w))
        return false;
    bool radios = false;
    for (const QObject* child : w->children()) {
        if (!child->isWidgetType())
            continue;
        if (!qobject_cast<const QRadioButton*>(child))
            return false;
        radios = true;
    }
    return radios;
}

} // namespace

QDateTime DataHoraServidor() {
    auto q = newQuery(kDataHoraServidor);
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

qlonglong EmpresaAtual() {
    auto q = newQuery(kEmpresaAtual);
    q->open();
    const Field& f = q->fieldByName(QStringLiteral("EMPRESA"));
    return f.isNull() ? 0 : f.asInteger();
}

QString NomeEmpresa(double codigo_empresa) {
    if (codigo_empresa <= 0)
        return QStringLiteral("<Todas>");
    auto q = newQuery(kNomeEmpresa);
    q->params().byName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q->open();
    if (q->isEmpty())
        return {};
    QString name = q->fieldByName(QStringLiteral("NOME")).value().toString();
    // Only a to z: the accented letters stay as the company wrote them.
    for (QChar& c : name) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return name;
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        auto q = newQuery(kLogotipoEmpresa);
        q->open();
        if (q->isEmpty())
            return nullptr;
        const Field& f = q->fieldByName(QStringLiteral("LOGOTIPO"));
        if (f.isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(f.asBlob()) || image->isNull())
            return nullptr;
        return image;
    } catch (...) {
        // A report without the logo is better than no report.
        return nullptr;
    }
}

QString UsuarioBanco() {
    auto q = newQuery(kUsuarioBanco);
    q->open();
    return q->fieldByName(QStringLiteral("USER")).value().toString();
}

QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QString& condition, const QVariant& keyValue,
                    const QVariantMap& conditionValues) {
    checkTableName(table);
    checkColumnName(column);
    checkColumnName(keyColumn);
    const QStringList own = parseSql(condition).names;
    if (own.contains(QStringLiteral("1")))
        throw Error(QStringLiteral("O parâmetro ':1' da condição é o da chave."));
    SqlCompare::checkOwnValues(own, conditionValues);
    QStringList sql{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                    QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = :1")};
    if (!condition.isEmpty())
        sql << QStringLiteral("AND (") + condition + QLatin1Char(')');

    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSql(sql);
    // Bound as text: the server converts it to the key column's type. 15 digits: a key read
    // as a double from a decimal column matches that column again (1.1, not
    // 1.1000000000000001). Empty for null, which then matches nothing.
    Param& key = q.params().at(0);
    const QString text = Database::serverText(keyValue, 15);
    key.setAsString(text);
    if (text.isEmpty())
        key.clear();
    SqlCompare::bindValues(q.params(), conditionValues);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

QVariant ValorConfig(const QString& column) {
    checkColumnName(column);
    Query q;
    q.setDatabaseName(DatabaseAliases::dataBase());
    q.setSqlText(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM VORTA.CONFIG_VORTA"));
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(column).value();
}

double ProximoSequencial(const QString& name) {
    const QString sequence = name.trimmed();
    try {
        auto q = newQuery(kProximoSequencial);
        q->params().at(0).setAsString(sequence);
        q->open();
        return q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const DatabaseError& e) {
        // A session the server ended is no missing sequence: the user must learn that the
        // connection is gone, as every other statement tells it.
        if (e.message().startsWith(Database::connectionLostMessage()))
            throw;
        throw Error(QStringLiteral("Sequence ") + sequence + QStringLiteral(" não existe!"));
    } catch (const std::exception&) {
        throw Error(QStringLiteral("Sequence ") + sequence + QStringLiteral(" não existe!"));
    }
}

bool MaterialEstaBloqueado(double codigo_material) {
    auto q = newQuery(kMaterialEstaBloqueado);
    q->params().byName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(codigo_material);
    q->open();
    if (q->isEmpty())
        return false;
    return q->fieldByName(QStringLiteral("TIPO")).value().toString() == QLatin1String("B");
}

void HabilitaControles(QWidget* container, bool habilita) {
    if (!container)
        return;
    // The children as they are now: a control created on the way is not visited.
    const QObjectList children = container->children();
    const qsizetype count = children.size();
    for (qsizetype i = 0; i < count; ++i) {
        QWidget* w = qobject_cast<QWidget*>(children.at(i));
        if (!w)
            continue;
        if (!isSingleControl(w) && hasChildWidgets(w))
            HabilitaControles(w, habilita);

        // Read-only rather than disabled: the text can still be selected and copied.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setReadOnly(!habilita);
        else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                 isRadioGroup(w) || qobject_cast<DbDateEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                 qobject_cast<QTableView*>(w))
            w->setEnabled(habilita);
    }
}

void installCompanyLogo() {
    TF_Relatorio_Default5::setDefaultLogoSource([] {
        const std::unique_ptr<QImage> logo = LogotipoEmpresa();
        return logo ? *logo : QImage();
    });
}

QVariant IIf(const QVariant& condition, const QVariant& ifTrue, const QVariant& ifFalse) {
    return condition.toBool() ? ifTrue : ifFalse;
}

} // namespace vorta
