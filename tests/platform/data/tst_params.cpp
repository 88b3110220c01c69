// Named parameters: where the parser finds them and how values reach the '?' marks.
#include "DatabaseError.h"
#include "Params.h"

#include <QTest>

using namespace vorta;

// Qt Test runs a slot once per row of the function named after it with _data added, and QTEST
// compares a result with that row's expected column. These tests call parseSql, isEmptyStatement
// and Params directly and need no database.
class TstParams : public QObject {
    Q_OBJECT
private slots:
    void findsNamesOutsideLiteralsAndComments_data();
    void findsNamesOutsideLiteralsAndComments();
    void emptyStatements_data();
    void emptyStatements();
    void oneValueServesEveryOccurrence();
    void rebuildKeepsTheValuesOfNamesThatStay();
    void typedSettersAndLookups();
};

void TstParams::findsNamesOutsideLiteralsAndComments_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("occurrences");
    QTest::addColumn<QStringList>("names");

    // Occurrences keep one entry per mark, in the spelling of the statement, while names are
    // merged without regard to case and keep the first spelling. Here :X, :x and :y give three
    // marks but two names, X and y.
    QTest::newRow("repeated name") << "SELECT * FROM t WHERE a = :X OR b = :x OR c = :y"
                                   << "SELECT * FROM t WHERE a = ? OR b = ? OR c = ?"
                                   << QStringList{"X", "x", "y"} << QStringList{"X", "y"};
    // The doubled quote in 'it''s :no' is part of the literal and does not end it, so the :no
    // after it is still text.
    QTest::newRow("string literal") << "SELECT ':no', 'it''s :no' FROM t WHERE a = :yes"
                                    << "SELECT ':no', 'it''s :no' FROM t WHERE a = ?"
                                    << QStringList{"yes"} << QStringList{"yes"};
    QTest::newRow("quoted identifier")
        << "SELECT a AS \"hora:min\" FROM t WHERE b = :p"
        << "SELECT a AS \"hora:min\" FROM t WHERE b = ?" << QStringList{"p"} << QStringList{"p"};
    // The comment goes but its newline stays, since the newline is what separates "a" from FROM.
    QTest::newRow("line comment left out")
        << "SELECT a -- filtro :no\nFROM t WHERE b = :p"
        << "SELECT a \nFROM t WHERE b = ?" << QStringList{"p"} << QStringList{"p"};
    // A block comment is replaced by one blank, so two words it separates cannot run together.
    // With the blanks around it, "a" and FROM end up three blanks apart.
    QTest::newRow("block comments left out")
        << "SELECT a /* :no\n :neither */ FROM t WHERE b = :p /* Clausula WHERE */"
        << "SELECT a   FROM t WHERE b = ?  " << QStringList{"p"} << QStringList{"p"};
    // Neither colon of '::' starts a name, and the name in :p::numeric ends at the cast.
    QTest::newRow("cast") << "SELECT a::text, :p::numeric FROM t"
                          << "SELECT a::text, ?::numeric FROM t" << QStringList{"p"}
                          << QStringList{"p"};
    QTest::newRow("accented name and digits")
        << "WHERE CÓDIGO = :CÓDIGO_2 AND x=:a1"
        << "WHERE CÓDIGO = ? AND x=?" << QStringList{"CÓDIGO_2", "a1"}
        << QStringList{"CÓDIGO_2", "a1"};
    // A name may consist of digits alone; :1 used twice is still one name with two marks.
    QTest::newRow("numbered name") << "SELECT x FROM t WHERE k = :1 AND (c = :1 OR d = :2)"
                                   << "SELECT x FROM t WHERE k = ? AND (c = ? OR d = ?)"
                                   << QStringList{"1", "1", "2"} << QStringList{"1", "2"};
    QTest::newRow("colon not followed by a name")
        << "SELECT '10:30', a := 1, :  b FROM t"
        << "SELECT '10:30', a := 1, :  b FROM t" << QStringList{} << QStringList{};
    // Without a closing quote the literal runs to the end of the statement, so :x is text and the
    // parser raises no error.
    QTest::newRow("unterminated literal swallows the rest")
        << "SELECT 'abc :x"
        << "SELECT 'abc :x" << QStringList{} << QStringList{};
}

void TstParams::findsNamesOutsideLiteralsAndComments() {
    QFETCH(QString, sql);
    const ParsedSql parsed = parseSql(sql);
    QTEST(parsed.text, "text");
    QTEST(parsed.occurrences, "occurrences");
    QTEST(parsed.names, "names");
}

void TstParams::emptyStatements_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("blanks") << " \n\t " << true;
    QTest::newRow("block comments left out") << "/* inserido para permitir alterar */" << true;
    // A semicolon left over after the comments does not make a statement.
    QTest::newRow("comments and semicolon") << "-- nada\n/* nada */ ;\n" << true;
    QTest::newRow("statement after comment") << "/* nada */ DELETE FROM t" << false;
    QTest::newRow("unterminated comment") << "/* nada" << true;
}

void TstParams::emptyStatements() {
    QFETCH(QString, sql);
    QTEST(isEmptyStatement(sql), "empty");
}

void TstParams::oneValueServesEveryOccurrence() {
    const ParsedSql parsed = parseSql(QStringLiteral("a = :m OR b = :M OR c = :other OR d = :m"));
    Params params;
    // Params holds one value per distinct name, so the four marks of this statement need two
    // entries.
    params.rebuild(parsed.names);
    QCOMPARE(params.count(), 2);
    params.byName(QStringLiteral("m")).setAsFloat(12.5);
    // The occurrences m, M, other, m are looked up one by one, which turns two stored values into
    // four bound ones in the order of the marks.
    const QVariantList bound = params.bindValues(parsed.occurrences);
    QCOMPARE(bound.size(), 4);
    QCOMPARE(bound.at(0), QVariant(12.5));
    QCOMPARE(bound.at(1), QVariant(12.5));
    QVERIFY(bound.at(2).isNull()); // never set: null
    QCOMPARE(bound.at(3), QVariant(12.5));
    // by position, in order of first appearance
    QCOMPARE(params.at(0).name(), QStringLiteral("m"));
    QCOMPARE(params.at(1).name(), QStringLiteral("other"));
}

void TstParams::rebuildKeepsTheValuesOfNamesThatStay() {
    Params params;
    params.rebuild({QStringLiteral("a"), QStringLiteral("b")});
    params.byName(QStringLiteral("a")).setAsInteger(7);
    params.byName(QStringLiteral("b")).setAsString(QStringLiteral("x"));
    // "A" matches the existing "a", which keeps its value 7 and its spelling but moves to the
    // second place of the new list. The name b is gone from the list, and its value with it.
    params.rebuild({QStringLiteral("C"), QStringLiteral("A")});
    QCOMPARE(params.names(), (QStringList{QStringLiteral("C"), QStringLiteral("a")}));
    QCOMPARE(params.byName(QStringLiteral("a")).value(), QVariant(qlonglong(7)));
    QVERIFY(params.byName(QStringLiteral("c")).isNull());
    QVERIFY(!params.find(QStringLiteral("b")));
    Params copy = params;
    copy.at(1).setAsInteger(8);
    QCOMPARE(params.at(1).asInteger(), 7); // a copy owns its own values
}

void TstParams::typedSettersAndLookups() {
    Params params;
    params.rebuild({QStringLiteral("v")});
    // p refers to the entry inside params, so the bindValues call near the end sees what was set
    // through p.
    Param& p = params[QStringLiteral("V")];
    struct Case {
        QVariant in;
        ParamType type;
    };
    const QDateTime dt(QDate(2024, 3, 1), QTime(10, 20, 30));
    // The type follows the variant's own type: an integer beyond 32 bits is still Integer, and a
    // date without a time counts as DateTime. The blob has to stay last, because the checks after
    // the loop read it back.
    const Case cases[] = {
        {QVariant(QStringLiteral("abc")), ParamType::Text},
        {QVariant(42), ParamType::Integer},
        {QVariant(qlonglong(1) << 40), ParamType::Integer},
        {QVariant(1.25), ParamType::Float},
        {QVariant(dt), ParamType::DateTime},
        {QVariant(QDate(2024, 3, 1)), ParamType::DateTime},
        {QVariant(QByteArray("\x00\x01", 2)), ParamType::Blob},
    };
    for (const Case& c : cases) {
        p.setValue(c.in);
        QCOMPARE(p.type(), c.type);
        QVERIFY(!p.isNull());
    }
    QCOMPARE(p.asBlob(), QByteArray("\x00\x01", 2));
    p.setValue(QVariant());
    QVERIFY(p.isNull());
    QCOMPARE(p.type(), ParamType::Blob); // null keeps the type
    p.setAsDateTime(dt);
    QCOMPARE(p.asDateTime(), dt);
    // Empty text binds null: the column behind it may be a number or a date.
    p.setValue(QVariant(QString()));
    QCOMPARE(p.type(), ParamType::Text);
    QVERIFY(p.isNull());
    QVERIFY(p.asString().isEmpty());
    p.setAsString(QStringLiteral(" "));
    QCOMPARE(p.value(), QVariant(QStringLiteral(" "))); // only empty text is null
    // This string is empty but not null, unlike the QString() above, and it has to bind null as
    // well.
    p.setAsString(QLatin1String(""));
    QVERIFY(params.bindValues({QStringLiteral("v")}).at(0).isNull());
    QVERIFY_THROWS_EXCEPTION(Error, params.byName(QStringLiteral("nope")));
    // The list has one entry, so position 1 is already past its end.
    QVERIFY_THROWS_EXCEPTION(Error, params.at(1));
}

// Runs without a GUI, so no display is needed. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstParams)
#include "tst_params.moc"
