// The utility functions every screen asks: server clock, company, user, values by key,
// configuration, sequences, material block, and the three without database access.
#include "DataSource.h"
#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLabel.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_VORTA.h"
#include "UiChecks.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace vorta;
using vorta::test::TestDatabase;

namespace {

// Checks the utility functions against a database built for each test row, comparing what they
// return with rows the test has just planted. The functions take no connection: they find theirs
// through the alias Data_Base, which init() points at the new database and cleanup() removes
// before that database goes. Some tests take the alias away or point it at a dead connection, to
// prove that an answer needed no database or to see how a failure is reported. The last tests
// leave the functions that read data and turn to queries, live controls and plain values.
const QString kDataBase = QStringLiteral("Data_Base");

// Encodes a one-colour image of the given size, so the result is a complete picture file in
// memory. The JPEG row may lose colour on the way, which is why the tests compare only the size
// after decoding.
QByteArray picture(const char* format, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, not just around every function, so a
// table created or an alias removed for one row is gone or restored by the next.
class TstUVorta : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataHoraServidor();
    void empresaAtual();
    void nomeEmpresa_data();
    void nomeEmpresa();
    void nomeEmpresaDeTodasSemBanco();
    void logotipoEmpresa_data();
    void logotipoEmpresa();
    void usuarioBanco();
    void buscaValor_data();
    void buscaValor();
    void buscaValorBindsConditionValues_data();
    void buscaValorBindsConditionValues();
    void namesMustBePlainIdentifiers_data();
    void namesMustBePlainIdentifiers();
    void valorConfig();
    void proximoSequencial();
    void materialEstaBloqueado_data();
    void materialEstaBloqueado();
    void registroAlterado_data();
    void registroAlterado();
    void registroAlteradoWithoutARecord();
    void registroAlteradoAfterTypingIntoAControl();
    void habilitaControles();
    void iif_data();
    void iif();

private:
    // Valid only between init() and cleanup(), since it dereferences m_tdb, which is empty outside
    // them.
    Database& db() { return m_tdb->db(); }
    void createItems();
    // Owns the database of the running row; replaced in init() and released in cleanup().
    std::unique_ptr<TestDatabase> m_tdb;
};

// The database has to exist before the alias, because the alias is set from its connection.
void TstUVorta::init() {
    m_tdb = std::make_unique<TestDatabase>(TestDatabase::Seed::Empty);
    DatabaseAliases::set(kDataBase, db());
}

// The alias goes first, so that it never names a database already destroyed. Tests that removed
// the alias themselves arrive here too, so removing a missing alias has to be harmless.
void TstUVorta::cleanup() {
    DatabaseAliases::remove(kDataBase);
    m_tdb.reset();
    // A test's local widgets are gone by now, so a window still open was left behind by the code
    // under test or by a widget without an owner.
    QVERIFY(vorta::test::checkNoTopLevelWindowsLeft());
}

// A small keyed table: 1 Central (company 1), 2 Manutenção (company 1), 3 Joinville (company 2).
void TstUVorta::createItems() {
    // No DROP is needed, as the table disappears with the row's database. Calling this twice in
    // one test would fail on the CREATE.
    db().exec(
        QStringLiteral("CREATE TABLE vorta.t_local (codigo NUMERIC(6,0) NOT NULL PRIMARY KEY, "
                       "sigla VARCHAR(5) NOT NULL, codigo_empresa NUMERIC(4,0), "
                       "nome VARCHAR(60), area NUMERIC(15,4), criado TIMESTAMP(0))"));
    const QString insert =
        QStringLiteral("INSERT INTO vorta.t_local (codigo, sigla, codigo_empresa, "
                       "nome, area, criado) VALUES (?, ?, ?, ?, ?, ?)");
    db().exec(insert, {1, "CEN", 1, "Central", 120.5, QDateTime(QDate(2024, 3, 5), QTime(14, 30))});
    // The only row with a null area; the lookup tests use it to tell a null value from a missing
    // row.
    db().exec(insert, {2, "MAN", 1, "Manutenção", QVariant(), QVariant()});
    db().exec(insert, {3, "JOI", 2, "Joinville", 80.25, QVariant()});
}

// The function's answer is bracketed by two direct readings of the same server clock, so a
// difference between the clocks of client and server cannot fail the test. Equality is allowed
// because all three readings may fall in the same second.
void TstUVorta::dataHoraServidor() {
    const QDateTime before = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    const QDateTime now = DataHoraServidor();
    const QDateTime after = db().scalar(QStringLiteral("SELECT sysdate()")).toDateTime();
    QVERIFY(before.isValid());
    QVERIFY2(before <= now && now <= after,
             qPrintable(now.toString(Qt::ISODate) + " " + before.toString(Qt::ISODate)));
}

void TstUVorta::empresaAtual() {
    // Never set: a null company reads as 0.
    QCOMPARE(EmpresaAtual(), 0LL);
    // The company is set through db() and read back through the alias, so this also shows that
    // both reach the same session. No company row is planted: the number alone is enough.
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {2});
    QCOMPARE(EmpresaAtual(), 2LL);
}

void TstUVorta::nomeEmpresa_data() {
    QTest::addColumn<double>("codigo");
    QTest::addColumn<QString>("nome");

    QTest::newRow("plain") << 1.0 << "METALURGICA ARAUCARIA LTDA";
    // Only plain letters are raised: "Metalúrgica" becomes "METALúRGICA", and "nº" becomes "Nº". A
    // Unicode-aware conversion such as QString::toUpper() would give "Ú" and fail this row.
    QTest::newRow("accented lower case letters stay")
        << 2.0 << "METALúRGICA ARAUCáRIA - FILIAL Nº 2";
    // An unknown code gives an empty name, not an exception.
    QTest::newRow("unknown company") << 99.0 << "";
}

void TstUVorta::nomeEmpresa() {
    QFETCH(double, codigo);
    QFETCH(QString, nome);
    const QString insert = QStringLiteral(
        "INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (?, ?)");
    db().exec(insert, {1, "Metalurgica Araucaria Ltda"});
    db().exec(insert, {2, "Metalúrgica Araucária - filial nº 2"});
    QCOMPARE(NomeEmpresa(codigo), nome);
}

void TstUVorta::nomeEmpresaDeTodasSemBanco() {
    // Without Data_Base any database access fails, so these answers came without one.
    DatabaseAliases::remove(kDataBase);
    QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
    QCOMPARE(NomeEmpresa(-1), QStringLiteral("<Todas>"));
    // The counterpart of the two answers above: company 1 does need the database, so with the
    // alias gone it throws.
    QVERIFY_THROWS_EXCEPTION(Error, NomeEmpresa(1));
}

void TstUVorta::logotipoEmpresa_data() {
    QTest::addColumn<QByteArray>("logo"); // of the current company
    QTest::addColumn<bool>("alias");
    // A default QSize is -1 by -1 and so invalid, which lets one column say both whether a picture
    // is expected and how large.
    QTest::addColumn<QSize>("size"); // invalid: no picture

    QTest::newRow("png") << picture("PNG", QSize(40, 20)) << true << QSize(40, 20);
    QTest::newRow("bitmap") << picture("BMP", QSize(16, 9)) << true << QSize(16, 9);
    QTest::newRow("jpeg") << picture("JPG", QSize(8, 8)) << true << QSize(8, 8);
    QTest::newRow("null logo") << QByteArray() << true << QSize();
    // Bytes that cannot be decoded count as no picture, the same as a null column.
    QTest::newRow("not a picture") << QByteArray("not a picture at all") << true << QSize();
    // A good picture is stored, but the alias is removed before the call. The null result
    // therefore shows that the failure is swallowed rather than thrown.
    QTest::newRow("database error") << picture("PNG", QSize(4, 4)) << false << QSize();
}

void TstUVorta::logotipoEmpresa() {
    QFETCH(QByteArray, logo);
    QFETCH(bool, alias);
    QFETCH(QSize, size);
    const QString insert = QStringLiteral(
        "INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?, ?, ?)");
    // Another company's picture must never be the answer.
    db().exec(insert, {1, "Outra", picture("PNG", QSize(3, 3))});
    // A null logo is bound as a null of the byte array type, so the column receives NULL and not
    // an empty value.
    db().exec(insert,
              {2, "Atual", logo.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : logo});
    db().callProcedure(QStringLiteral("pkg_vorta_set_empresa"), {2});
    if (!alias)
        DatabaseAliases::remove(kDataBase);

    const std::unique_ptr<QImage> image = LogotipoEmpresa();
    // Presence is compared first; the size can be read only when there is an image to dereference.
    QCOMPARE(image != nullptr, size.isValid());
    if (image)
        QCOMPARE(image->size(), size);
}

void TstUVorta::usuarioBanco() {
    QCOMPARE(UsuarioBanco(), QStringLiteral("DEMO"));
}

void TstUVorta::buscaValor_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("expected");

    const QVariant null;
    QTest::newRow("number key") << "nome"
                                << "codigo"
                                << "" << QVariant(2) << QVariant("Manutenção");
    // Upper-case names and the key 3.0 still find row 3, so neither the case of a name nor a
    // floating key for a whole-number column matters.
    QTest::newRow("floating key") << "NOME"
                                  << "CODIGO"
                                  << "" << QVariant(3.0) << QVariant("Joinville");
    QTest::newRow("text key") << "nome"
                              << "codigo"
                              << "" << QVariant("1") << QVariant("Central");
    // The key need not be the primary key or a number: "JOI" in sigla leads back to codigo 3.
    QTest::newRow("text column as key") << "codigo"
                                        << "sigla"
                                        << "" << QVariant("JOI") << QVariant(3LL);
    QTest::newRow("missing key") << "nome"
                                 << "codigo"
                                 << "" << QVariant(99) << null;
    // A null key matches no row and gives null, as a missing key does, without an error.
    QTest::newRow("null key") << "nome"
                              << "codigo"
                              << "" << null << null;
    QTest::newRow("condition met") << "nome"
                                   << "codigo"
                                   << "codigo_empresa = 1" << QVariant(2) << QVariant("Manutenção");
    // Row 2 exists but belongs to company 1, so the condition narrows the key's match down to
    // nothing.
    QTest::newRow("condition not met") << "nome"
                                       << "codigo"
                                       << "codigo_empresa = 2" << QVariant(2) << null;
    // Without the parentheses the OR would let company 1's rows through for any key.
    QTest::newRow("condition kept apart by parentheses")
        << "nome"
        << "codigo"
        << "codigo_empresa = 2 OR codigo_empresa = 1" << QVariant(99) << null;
    QTest::newRow("number with its own type") << "area"
                                              << "codigo"
                                              << "" << QVariant(1) << QVariant(120.5);
    // Row 2 is found and its area is null, so a caller cannot tell this result from the one for a
    // missing key.
    QTest::newRow("null value") << "area"
                                << "codigo"
                                << "" << QVariant(2) << null;
    QTest::newRow("date-time with its own type")
        << "criado"
        << "codigo"
        << "" << QVariant(1) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
}

void TstUVorta::buscaValor() {
    QFETCH(QString, column);
    QFETCH(QString, keyColumn);
    QFETCH(QString, condition);
    QFETCH(QVariant, key);
    QFETCH(QVariant, expected);
    createItems();

    const QVariant value =
        BuscaValor(QStringLiteral("vorta.t_local"), column, keyColumn, condition, key);
    // Checked before any conversion, because a null converted to a number reads as 0 and would
    // pass for a real zero.
    QCOMPARE(value.isNull(), expected.isNull());
    if (expected.isNull())
        return;
    // The type of the expected value picks the comparison. Floating numbers and date-times must
    // come back in exactly that type, while whole numbers are compared by value only, which leaves
    // their integer type open.
    switch (expected.typeId()) {
    case QMetaType::LongLong:
        QCOMPARE(value.toLongLong(), expected.toLongLong());
        break;
    case QMetaType::Double:
        QCOMPARE(value.typeId(), int(QMetaType::Double));
        QCOMPARE(value.toDouble(), expected.toDouble());
        break;
    case QMetaType::QDateTime:
        QCOMPARE(value.typeId(), int(QMetaType::QDateTime));
        QCOMPARE(value.toDateTime(), expected.toDateTime());
        break;
    // Text rows end up here.
    default:
        QCOMPARE(value.toString(), expected.toString());
    }
}

void TstUVorta::buscaValorBindsConditionValues_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("refusal"); // the message when refused

    const QVariant null;
    // The map says EMPRESA and the condition :empresa, so parameter names match regardless of
    // case. Key 3 belongs to company 2, hence Joinville.
    QTest::newRow("company bound") << "codigo_empresa = :empresa" << QVariantMap{{"EMPRESA", 2}}
                                   << QVariant(3) << QVariant("Joinville") << "";
    QTest::newRow("other company")
        << "codigo_empresa = :empresa" << QVariantMap{{"empresa", 1}} << QVariant(3) << null << "";
    // For key 2 the sigla half is false (MAN against CEN), so the row must come from nome <>
    // :nome. That half is true because the whole text, quotes included, is compared with
    // "Manutenção" as one value.
    QTest::newRow("text with a quote stays a value")
        << "nome <> :nome OR sigla = :sigla"
        << QVariantMap{{"nome", "x' OR '1' = '1"}, {"sigla", "CEN"}} << QVariant(2)
        << QVariant("Manutenção") << "";
    QTest::newRow("a parameter without a value")
        << "codigo_empresa = :empresa" << QVariantMap{} << QVariant(3) << null
        << "Parâmetro 'empresa' sem valor.";
    QTest::newRow("a value without a parameter")
        << "codigo_empresa = 1" << QVariantMap{{"empresa", 1}} << QVariant(3) << null
        << "Parâmetro 'empresa' não encontrado";
    // The key is itself bound as :1, so a condition using that name would compete with it. Here 2
    // and 3 would both claim the parameter, and the call is refused.
    QTest::newRow("the key's own parameter")
        << "codigo = :1" << QVariantMap{{"1", 2}} << QVariant(3) << null
        << "O parâmetro ':1' da condição é o da chave.";
}

void TstUVorta::buscaValorBindsConditionValues() {
    QFETCH(QString, condition);
    QFETCH(QVariantMap, values);
    QFETCH(QVariant, key);
    QFETCH(QVariant, expected);
    QFETCH(QString, refusal);
    createItems();

    // Stays empty when nothing is thrown, so comparing it with refusal covers both outcomes: a
    // success must raise nothing and a refusal must raise exactly its message.
    QString raised;
    QVariant value;
    try {
        value = BuscaValor(QStringLiteral("vorta.t_local"), QStringLiteral("nome"),
                           QStringLiteral("codigo"), condition, key, values);
    } catch (const Error& e) {
        raised = e.message();
    }
    QCOMPARE(raised, refusal);
    // After a refusal the assignment never took place and value is still null, which is what the
    // refusal rows expect.
    QCOMPARE(value.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(value.toString(), expected.toString());
}

// Each row spoils a single name and keeps the other two valid, so the refusal can be traced to
// that one.
void TstUVorta::namesMustBePlainIdentifiers_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keyColumn");

    QTest::newRow("statement in the table") << "vorta.t_local; DROP TABLE vorta.t_local"
                                            << "nome"
                                            << "codigo";
    // One dot, as in vorta.t_local, is the accepted form of a table name; a second one is refused.
    QTest::newRow("two dots") << "a.vorta.t_local"
                              << "nome"
                              << "codigo";
    QTest::newRow("list of columns") << "vorta.t_local"
                                     << "nome, sigla"
                                     << "codigo";
    QTest::newRow("comment in the key") << "vorta.t_local"
                                        << "nome"
                                        << "codigo--";
    // A qualifier is accepted on the table but not on a column.
    QTest::newRow("qualified column") << "vorta.t_local"
                                      << "t.nome"
                                      << "codigo";
    QTest::newRow("empty column") << "vorta.t_local"
                                  << ""
                                  << "codigo";
    QTest::newRow("quoted name") << "\"vorta\".t_local"
                                 << "nome"
                                 << "codigo";
}

void TstUVorta::namesMustBePlainIdentifiers() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, keyColumn);
    createItems();
    // Refused by the check itself, never by the server.
    const auto refused = [](const std::function<void()>& call) {
        // DatabaseError is caught first and counts as not refused, since it means the text got as
        // far as the database. Only another Error proves that the check stopped it beforehand.
        try {
            call();
        } catch (const DatabaseError&) {
            return false;
        } catch (const Error&) {
            return true;
        }
        // A call that simply succeeds was not refused either.
        return false;
    };
    QVERIFY(refused([&] { BuscaValor(table, column, keyColumn, QString(), 1); }));
    // Where the column is nome, the bad name is the table or the key, neither of which ValorConfig
    // takes, so it would have nothing to refuse.
    if (column != QLatin1String("nome"))
        QVERIFY(refused([&] { ValorConfig(column); }));
    // The table still exists with its three rows, so the DROP in the first data row was never
    // executed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vorta.t_local")).toInt(), 3);
}

void TstUVorta::valorConfig() {
    // An UPDATE without WHERE relies on the new database already holding a configuration row;
    // without one the next checks would read null.
    db().exec(QStringLiteral("UPDATE vorta.config_vorta SET utiliza_baixa_solicit_compra = 1, "
                             "plano_contas_unificado = 0"));
    QCOMPARE(ValorConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt(), 1);
    const QVariant unified = ValorConfig(QStringLiteral("plano_contas_unificado"));
    // A null also converts to 0, so this check is what tells a stored 0 from a missing setting.
    QVERIFY(!unified.isNull());
    QCOMPARE(unified.toInt(), 0);
    // A well-formed name that is no column raises an error, unlike the emptied table below, which
    // gives null.
    QVERIFY_THROWS_EXCEPTION(Error, ValorConfig(QStringLiteral("coluna_que_nao_existe")));

    db().exec(QStringLiteral("DELETE FROM vorta.config_vorta"));
    QVERIFY(ValorConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).isNull());
}

void TstUVorta::proximoSequencial() {
    // Spaces around the name and its case are ignored: this call and the lower-case one that
    // follows draw from the same sequence. Only first >= 1 is required, as the starting value is
    // not assumed. If first is 5, the draws from this sequence are 5, 6 and, after the other
    // sequence has been used, 7.
    const double first = ProximoSequencial(QStringLiteral("  VORTA_MAT.SQ_SOLICITACAO_LOTE  "));
    QVERIFY(first >= 1);
    QCOMPARE(ProximoSequencial(QStringLiteral("vorta_mat.sq_solicitacao_lote")), first + 1);
    // Another sequence counts on its own.
    const double other = ProximoSequencial(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_COMPRA"));
    QCOMPARE(ProximoSequencial(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_LOTE")), first + 2);
    QCOMPARE(ProximoSequencial(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_COMPRA")), other + 1);

    // Turns the outcome into text. The prefix for DatabaseError makes the comparisons below fail
    // if the database's own error gets through untranslated.
    const auto failure = [](const QString& name) {
        try {
            ProximoSequencial(name);
        } catch (const DatabaseError& e) {
            return QStringLiteral("database error: ") + e.message();
        } catch (const Error& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    // The message quotes the name trimmed but in the case it was given.
    QCOMPARE(failure(QStringLiteral("  VORTA_MAT.SQ_NADA ")),
             QStringLiteral("Sequence VORTA_MAT.SQ_NADA não existe!"));
    // Any other failure, the same message: here no connection was ever made under the name
    // (a session the server ended reads as the lost connection; tst_faults kills one).
    DatabaseAliases::set(kDataBase, Database(QStringLiteral("conexao-perdida")));
    // The sequence exists and the message still says otherwise, so callers cannot tell the two
    // failures apart by its text.
    QCOMPARE(failure(QStringLiteral("VORTA_MAT.SQ_SOLICITACAO_LOTE")),
             QStringLiteral("Sequence VORTA_MAT.SQ_SOLICITACAO_LOTE não existe!"));
}

void TstUVorta::materialEstaBloqueado_data() {
    QTest::addColumn<double>("material");
    QTest::addColumn<bool>("blocked");

    QTest::newRow("latest L over an older B") << 10.0 << false;
    QTest::newRow("latest B over an older L") << 11.0 << true;
    QTest::newRow("no history, SITUACAO B") << 12.0 << true;
    QTest::newRow("no history, SITUACAO A") << 13.0 << false;
    QTest::newRow("history decides over SITUACAO") << 14.0 << false;
    // The comparison is case-sensitive, and material 15 has no history to override its SITUACAO.
    QTest::newRow("lower-case b is no block") << 15.0 << false;
    QTest::newRow("unknown material") << 99.0 << false;
}

void TstUVorta::materialEstaBloqueado() {
    QFETCH(double, material);
    QFETCH(bool, blocked);
    const QString insertMaterial = QStringLiteral(
        "INSERT INTO vorta_mat.material (codigo_material, nome, situacao) VALUES (?, ?, ?)");
    db().exec(insertMaterial, {10, "Rolamento", "A"});
    db().exec(insertMaterial, {11, "Correia", "A"});
    db().exec(insertMaterial, {12, "Retentor", "B"});
    db().exec(insertMaterial, {13, "Parafuso", "A"});
    db().exec(insertMaterial, {14, "Porca", "B"});
    db().exec(insertMaterial, {15, "Arruela", "b"});
    const QString insertHistory = QStringLiteral(
        "INSERT INTO vorta_mat.historico_bloqueio_material (id_historico_bloqueio_material, "
        "codigo_material, data, tipo) VALUES (?, ?, ?, ?)");
    const QDateTime day(QDate(2024, 5, 1), QTime(0, 0));
    // Ids, not dates, decide which entry is the latest.
    db().exec(insertHistory, {1, 10, day.addDays(5), "B"});
    // For material 10 the L has the higher id (7 against 1) but the earlier date, 1 May against 6
    // May. Sorting by date would pick the B and report it blocked. Material 11 is the mirror
    // image.
    db().exec(insertHistory, {7, 10, day, "L"});
    db().exec(insertHistory, {3, 11, day.addDays(5), "L"});
    db().exec(insertHistory, {8, 11, day, "B"});
    // Material 14 has SITUACAO B, yet its single history entry is an L and wins.
    db().exec(insertHistory, {5, 14, day, "L"});
    QCOMPARE(MaterialEstaBloqueado(material), blocked);
}

void TstUVorta::registroAlterado_data() {
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("field"); // empty: nothing changed
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changed");

    const QVariant null;
    QTest::newRow("insert, all null") << true << "" << null << false;
    QTest::newRow("insert, one character") << true << "nome" << QVariant("x") << true;
    // Zero is a value, not a null, so entering it in a new record counts as a change.
    QTest::newRow("insert, a number") << true << "area" << QVariant(0.0) << true;
    // A new record is judged by what it holds now, not by whether a field was touched.
    QTest::newRow("insert, set back to null") << true << "nome" << null << false;
    QTest::newRow("edit, nothing changed") << false << "" << null << false;
    QTest::newRow("edit, the same text again") << false << "nome" << QVariant("Central") << false;
    // The text reads 120 and a half with two decimals in the current locale. Set through setText()
    // it is parsed back to 120.5, equal to the stored value, so only the spelling differs and
    // nothing has changed.
    QTest::newRow("edit, the same number typed otherwise")
        << false << "area" << QVariant(QLocale().toString(120.5, 'f', 2)) << false;
    QTest::newRow("edit, other text") << false << "nome" << QVariant("Central 2") << true;
    QTest::newRow("edit, a value cleared") << false << "area" << null << true;
    QTest::newRow("edit, a date-time")
        << false << "criado" << QVariant(QDateTime(QDate(2024, 3, 6), QTime(14, 30))) << true;
    QTest::newRow("edit, a blob") << false << "foto" << QVariant(QByteArray("\x89PNG")) << true;
}

void TstUVorta::registroAlterado() {
    QFETCH(bool, inserting);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, changed);
    createItems();
    // The binary column type has a different name on each backend, so the column is added here and
    // not in createItems().
    db().exec(QStringLiteral("ALTER TABLE vorta.t_local ADD foto %1")
                  .arg(m_tdb->isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));

    Query q;
    q.setDatabaseName(kDataBase);
    q.setSqlText(QStringLiteral("SELECT codigo, nome, area, criado, foto FROM vorta.t_local "
                                "ORDER BY codigo"));
    q.open();
    // An open query that is only browsing has nothing pending.
    QVERIFY(!RegistroAlterado(&q));
    if (inserting)
        q.append();
    else
        q.edit();
    // Entering insert or edit mode is not a change in itself; only a differing field value is.
    QVERIFY(!RegistroAlterado(&q));
    // Text goes in as the user types it.
    if (!field.isEmpty() && value.typeId() == QMetaType::QString)
        q.fieldByName(field).setText(value.toString());
    else if (!field.isEmpty())
        q.fieldByName(field).setValue(value);
    QCOMPARE(RegistroAlterado(&q), changed);

    // Cancelling drops the pending record, so the answer returns to false and nothing is written
    // to the table.
    q.cancel();
    QVERIFY(!RegistroAlterado(&q));
}

void TstUVorta::registroAlteradoWithoutARecord() {
    createItems();
    QVERIFY(!RegistroAlterado(nullptr));
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSqlText(QStringLiteral("SELECT codigo, nome FROM vorta.t_local WHERE codigo > :codigo"));
    // The codes stop at 3, so codigo > 100 opens the query with no records.
    q.params().byName(QStringLiteral("codigo")).setAsInteger(100);
    QVERIFY(!RegistroAlterado(&q)); // closed
    q.open();
    QVERIFY(q.isEmpty());
    QVERIFY(!RegistroAlterado(&q)); // empty
    // The first record of an empty query is a record like any other.
    q.append();
    QVERIFY(!RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("nome")).setText(QStringLiteral("x"));
    QVERIFY(RegistroAlterado(&q));
}

void TstUVorta::registroAlteradoAfterTypingIntoAControl() {
    createItems();
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSqlText(QStringLiteral("SELECT codigo, nome FROM vorta.t_local ORDER BY codigo"));
    q.open();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    DataSource source;
    source.setDataSet(&q);
    auto* nome = new DbEdit(&window);
    nome->setDataSource(&source);
    nome->setDataField(QStringLiteral("nome"));
    // Has no data binding; it is there to take the focus away from the bound control.
    auto* other = new QLineEdit(&window);
    layout->addWidget(nome);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so without this wait the focus
    // checks below could time out.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    q.append();
    QVERIFY(!RegistroAlterado(&q));
    nome->setFocus();
    QTRY_VERIFY(nome->hasFocus());
    QTest::keyClicks(nome, QStringLiteral("x"));
    // Typing alone is not checked. The field is read once the focus has left, by which time the
    // control must have handed its text to the record.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("x"));
    QVERIFY(RegistroAlterado(&q));
    // Ends the pending insert while the query and its bound control both still exist.
    q.cancel();
}

void TstUVorta::habilitaControles() {
    // A panel holding a page control whose pages hold the controls of a screen.
    QWidget panel;
    auto* pages = new QTabWidget(&panel);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    pages->addTab(page1, QStringLiteral("Um"));
    pages->addTab(page2, QStringLiteral("Dois"));

    auto* lineEdit = new QLineEdit(page1);
    auto* dbEdit = new DbEdit(page1);
    auto* button = new QPushButton(QStringLiteral("Gravar"), page1);
    auto* speedButton = new QToolButton(page1);
    auto* memo = new QPlainTextEdit(page1);
    auto* check = new QCheckBox(page1);
    auto* combo = new QComboBox(page1);
    auto* dateEdit = new QDateEdit(page1);
    auto* table = new QTableView(page1);
    auto* label = new QLabel(QStringLiteral("Nome"), page1);
    auto* disabledLabel = new QLabel(QStringLiteral("Código"), page1);
    // Disabled beforehand to show that labels are left alone: enabling the panel must not enable
    // this one.
    disabledLabel->setEnabled(false);
    // Holds radio buttons and nothing else, so it is treated as one control and switched together
    // with its buttons.
    auto* radios = new QGroupBox(page1);
    auto* radio1 = new QRadioButton(radios);
    new QRadioButton(radios);
    // A frame with other things inside is a panel: only what it holds changes.
    auto* frame = new QGroupBox(page1);
    auto* deepEdit = new QLineEdit(frame);
    auto* deepButton = new QPushButton(frame);
    auto* deepLabel = new QLabel(frame);

    auto* dbMemo = new DbMemo(page2);
    auto* dbCheck = new DbCheckBox(page2);
    auto* dbRadio = new DbRadioGroup(page2);
    dbRadio->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    auto* dbDate = new DbDateEdit(page2);
    auto* dbCombo = new DbLookupCombo(page2);
    auto* dbGrid = new DbGrid(page2);
    auto* dbLabel = new DbLabel(page2);

    // Line edits become read-only, the other controls are disabled, and containers, labels and the
    // tab bar stay as they are, so the user can still change pages and copy text.
    const QList<QLineEdit*> readOnly{lineEdit, dbEdit, deepEdit};
    const QList<QWidget*> switched{
        button, speedButton, memo,       check,  combo,   dateEdit, table,
        radios, radio1,      deepButton, dbMemo, dbCheck, dbRadio,  dbRadio->button(0),
        dbDate, dbCombo,     dbGrid};
    const QList<QWidget*> untouched{pages, page1,     page2,   frame,
                                    label, deepLabel, dbLabel, pages->tabBar()};

    // Goes through both directions and then disables again, so a state left over from enabling
    // would show.
    for (const bool habilita : {false, true, false}) {
        HabilitaControles(&panel, habilita);
        for (QLineEdit* edit : readOnly) {
            QCOMPARE(edit->isReadOnly(), !habilita);
            QVERIFY(edit->isEnabled()); // still selectable and copyable
        }
        // isEnabledTo() the direct parent looks at the widget's own setting. isEnabled() would
        // also be false for a radio button whose group is disabled, even if the button itself had
        // been missed.
        for (QWidget* w : switched)
            QVERIFY2(w->isEnabledTo(w->parentWidget()) == habilita, w->metaObject()->className());
        for (QWidget* w : untouched)
            QVERIFY2(w->isEnabledTo(w->parentWidget()), w->metaObject()->className());
        QVERIFY(!disabledLabel->isEnabledTo(page1));
        // An editor's own parts are not controls of the screen.
        QVERIFY(!dbDate->lineEdit()->isReadOnly());
        // A date edit contains a line edit of its own, which a search for all line edits would
        // also find. It must not be made read-only, since its date edit is already switched as a
        // whole.
        QVERIFY(!dateEdit->findChild<QLineEdit*>()->isReadOnly());
    }
    HabilitaControles(nullptr, true); // nothing to do
}

void TstUVorta::iif_data() {
    QTest::addColumn<QVariant>("condition");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("true") << QVariant(true) << QVariant("sim");
    QTest::newRow("false") << QVariant(false) << QVariant(2);
    QTest::newRow("non-zero number") << QVariant(7) << QVariant("sim");
    QTest::newRow("zero") << QVariant(0) << QVariant(2);
    // A null condition takes the second branch, like false and zero.
    QTest::newRow("null") << QVariant() << QVariant(2);
}

void TstUVorta::iif() {
    QFETCH(QVariant, condition);
    QFETCH(QVariant, expected);
    // The two branches have different types, text and a whole number, so the comparison also shows
    // that the chosen value comes back unconverted.
    QCOMPARE(IIf(condition, QStringLiteral("sim"), 2), expected);
}

QTEST_MAIN(TstUVorta)
#include "tst_u_vorta.moc"
