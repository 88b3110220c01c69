// Field values as the user sees and types them: display formats, edit text, conversions.
#include "DatabaseError.h"
#include "Query.h"

#include <QLocale>
#include <QTest>

using namespace vorta;

// Lets a FieldKind travel in a QVariant, which the data columns and QFETCH need. It stands outside
// any namespace and before the first use.
Q_DECLARE_METATYPE(vorta::FieldKind)

class TstField : public QObject {
    Q_OBJECT
private slots:
    // The default locale belongs to the whole process. Resetting it after every row, failed or
    // not, keeps pt_BR from leaking into tests that set no locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void displayFormats_data();
    void displayFormats();
    void typedTextIsReadWithTheLocale_data();
    void typedTextIsReadWithTheLocale();
    void conversionErrorsKeepTheOldValue_data();
    void conversionErrorsKeepTheOldValue();
    void setValueConvertsToTheFieldKind_data();
    void setValueConvertsToTheFieldKind();
    void valuesChangeOnlyWhileEditing();
};

namespace {
// Chosen so that mix-ups show: day 5, month 3 and minute 7 all differ, the hour is past noon, and
// the one-digit parts reveal missing zero padding.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 9));

// An in-memory table with one field of KIND, one row, in edit.
struct OneField {
    Query query;
    // Points to the field that addField() returned from the query above, so it must not be used
    // after this struct is gone.
    Field* field;
    // The field is added before the table is created. append() then leaves a new row open for
    // editing, which is why the tests can set a value at once and post() it.
    OneField(FieldKind kind, int size = 0) {
        query.setObjectName(QStringLiteral("Q_Teste"));
        field = &query.addField(QStringLiteral("VALOR"), kind, size);
        query.createInMemory();
        query.append();
    }
};
} // namespace

void TstField::displayFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");

    const auto F = FieldKind::Float;
    const auto I = FieldKind::Integer;
    const auto D = FieldKind::DateTime;
    // In a mask the comma asks for grouping and the dot marks the decimals, whatever the locale;
    // the locale supplies the signs shown. 1234.5 becomes "1.234,50" here and "1,234.50" in the
    // next row.
    QTest::newRow("money pt") << "pt_BR" << F << QVariant(1234.5) << "###,##0.00"
                              << "1.234,50";
    QTest::newRow("money en") << "en_US" << F << QVariant(1234.5) << "###,##0.00"
                              << "1,234.50";
    // Grouping repeats every three digits although the mask has a single comma, and .891 is
    // rounded to ,89.
    QTest::newRow("negative pt") << "pt_BR" << F << QVariant(-1234567.891) << "###,##0.00"
                                 << "-1.234.567,89";
    QTest::newRow("short mask") << "pt_BR" << F << QVariant(0.5) << ",0.00"
                                << "0,50";
    QTest::newRow("short mask big") << "en_US" << F << QVariant(98765.4321) << ",0.00"
                                    << "98,765.43";
    QTest::newRow("grouped integer") << "pt_BR" << F << QVariant(1234567.4) << "#,##0"
                                     << "1.234.567";
    QTest::newRow("integer kind grouped en")
        << "en_US" << I << QVariant(qlonglong(1234567)) << "#,##0"
        << "1,234,567";
    // Halves go away from zero: 12.5 gives 13, where rounding to the even neighbour would give 12.
    QTest::newRow("zero mask rounds half up") << "pt_BR" << F << QVariant(12.5) << "0"
                                              << "13";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00. The expected 1,01 needs rounding on the decimal digits.
    QTest::newRow("decimal rounding") << "pt_BR" << F << QVariant(1.005) << "0.00"
                                      << "1,01";
    // Rounding 999.996 to two places carries into a fourth digit, so grouping has to come after
    // rounding to produce "1.000,00".
    QTest::newRow("carry into new digit") << "pt_BR" << F << QVariant(999.996) << "#,##0.00"
                                          << "1.000,00";
    QTest::newRow("zero") << "pt_BR" << F << QVariant(0.0) << "###,##0.00"
                          << "0,00";
    // The sign is decided after rounding: -0.001 has no digit left at two places and must not
    // appear as "-0,00".
    QTest::newRow("tiny negative is zero") << "pt_BR" << F << QVariant(-0.001) << "0.00"
                                           << "0,00";
    // "#" shows a digit only where there is one, so 0.5 gets neither a leading nor a trailing
    // zero.
    QTest::newRow("optional digits") << "en_US" << F << QVariant(0.5) << "#.##"
                                     << ".5";
    // The part after ";" formats negative values and replaces the minus sign: -3 is shown as 3,00
    // inside the parentheses.
    QTest::newRow("negative section") << "pt_BR" << F << QVariant(-3.0) << "0.00;(0.00)"
                                      << "(3,00)";
    // Text in single quotes is copied as it stands; the mask proper begins after it, with the
    // comma that asks for grouping.
    QTest::newRow("literal prefix") << "pt_BR" << F << QVariant(10.0) << "'R$ ',0.00"
                                    << "R$ 10,00";
    QTest::newRow("date") << "pt_BR" << D << QVariant(kStamp) << "dd/mm/yyyy"
                          << "05/03/2024";
    QTest::newRow("date minutes") << "pt_BR" << D << QVariant(kStamp) << "dd/mm/yyyy hh:nn"
                                  << "05/03/2024 14:07";
    // The mask alone sets the order of the parts: even under en_US the day comes first.
    QTest::newRow("date seconds") << "en_US" << D << QVariant(kStamp) << "dd/mm/yyyy hh:nn:ss"
                                  << "05/03/2024 14:07:09";
    // The same letters mean two things: after the hour "mm" is the minute, 07, while in
    // "dd/mm/yyyy" it is the month, 03.
    QTest::newRow("mm after hour is minutes") << "pt_BR" << D << QVariant(kStamp) << "hh:mm"
                                              << "14:07";
    QTest::newRow("upper-case tokens") << "pt_BR" << D << QVariant(kStamp) << "DD/MM/YY"
                                       << "05/03/24";
    QTest::newRow("plain float pt") << "pt_BR" << F << QVariant(1234.5) << ""
                                    << "1234,5";
    // 0.1 + 0.2 is stored as 0.30000000000000004. Without a mask the shown text must drop that
    // noise and read 0.3.
    QTest::newRow("plain float en") << "en_US" << F << QVariant(0.1 + 0.2) << ""
                                    << "0.3";
    QTest::newRow("plain integer") << "pt_BR" << I << QVariant(qlonglong(1234567)) << ""
                                   << "1234567";
    QTest::newRow("plain date-time") << "pt_BR" << D << QVariant(kStamp) << ""
                                     << "05/03/2024 14:07:09";
    // At midnight the time is left out when there is no mask, unlike the row before, which shows
    // 14:07:09.
    QTest::newRow("plain date") << "pt_BR" << D
                                << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << ""
                                << "05/03/2024";
    // Null is shown as nothing, not as 0,00.
    QTest::newRow("null") << "pt_BR" << F << QVariant() << "###,##0.00"
                          << "";
    // Taken as a number, "0012" would lose its zeros; a Text field leaves the mask aside.
    QTest::newRow("text ignores masks")
        << "pt_BR" << FieldKind::Text << QVariant(QStringLiteral("0012")) << "#,##0"
        << "0012";
}

void TstField::displayFormats() {
    QFETCH(QString, locale);
    QFETCH(FieldKind, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    // Has to be set before formatting, since formatValue() is given no locale and uses the default
    // one.
    QLocale::setDefault(QLocale(locale));
    QTEST(Field::formatValue(value, kind, format), "shown");

    // the same through a field of a query, in browse mode and by random access
    OneField t(kind);
    t.field->setDisplayFormat(format);
    t.field->setValue(value);
    // Posting ends the edit, so the two comparisons below read the stored row: once as the current
    // record and once by its position.
    t.query.post();
    QTEST(t.field->displayText(), "shown");
    QTEST(t.query.displayTextAt(0, 0), "shown");
}

void TstField::typedTextIsReadWithTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("editText");

    const auto F = FieldKind::Float;
    const auto I = FieldKind::Integer;
    const auto D = FieldKind::DateTime;
    // The grouping sign is accepted on input but not given back: "1.234,5" is read as 1234.5 and
    // offered for editing as "1234,5".
    QTest::newRow("float pt") << "pt_BR" << F << "1.234,5" << QVariant(1234.5) << "1234,5";
    QTest::newRow("float pt plain") << "pt_BR" << F << " 12,75 " << QVariant(12.75) << "12,75";
    QTest::newRow("float en") << "en_US" << F << "1,234.5" << QVariant(1234.5) << "1234.5";
    // Under pt_BR the dot groups digits, so "1.000" is one thousand and not one.
    QTest::newRow("integer pt grouped")
        << "pt_BR" << I << "1.000" << QVariant(qlonglong(1000)) << "1000";
    QTest::newRow("integer negative") << "en_US" << I << "-42" << QVariant(qlonglong(-42)) << "-42";
    QTest::newRow("date") << "pt_BR" << D << "05/03/2024"
                          << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "05/03/2024";
    // Dates are read day first even under en_US: "5/3/24" is 5 March 2024, and the edit text comes
    // back in full form.
    QTest::newRow("date short") << "en_US" << D << "5/3/24"
                                << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))
                                << "05/03/2024";
    // Seconds may be left out when typing; they count as 0 and appear in the edit text.
    QTest::newRow("date and minutes")
        << "pt_BR" << D << "05/03/2024 14:07"
        << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << "05/03/2024 14:07:00";
    QTest::newRow("date and seconds")
        << "pt_BR" << D << "05/03/2024 14:07:09" << QVariant(kStamp) << "05/03/2024 14:07:09";
    // Blanks alone make a number null, while the Text row below keeps its blanks as typed.
    QTest::newRow("empty number is null") << "pt_BR" << F << "  " << QVariant() << "";
    QTest::newRow("empty date is null") << "pt_BR" << D << "" << QVariant() << "";
    QTest::newRow("text kept as typed")
        << "pt_BR" << FieldKind::Text << " a:b " << QVariant(QStringLiteral(" a:b ")) << " a:b ";
}

void TstField::typedTextIsReadWithTheLocale() {
    QFETCH(QString, locale);
    QFETCH(FieldKind, kind);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    QLocale::setDefault(QLocale(locale));
    OneField t(kind);
    t.field->setText(typed);
    QCOMPARE(t.field->value(), value);
    QCOMPARE(t.field->isNull(), value.isNull());
    QTEST(t.field->text(), "editText");
    QCOMPARE(t.field->asString(), t.field->text());
    // Holds for the blank inputs too, whose value ends up null: typing counts as a change by
    // itself.
    QVERIFY(t.field->isModified());
}

void TstField::conversionErrorsKeepTheOldValue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QVariant>("old");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("letters in a number") << "pt_BR" << FieldKind::Float << QVariant(2.5) << "abc"
                                         << "'abc' não é um valor numérico válido";
    // In pt_BR the comma is the decimal sign, so this is one and a half. Typed text with a
    // fraction is refused by an Integer field, whereas setValue() rounds 12.6 to 13.
    QTest::newRow("english decimal in pt")
        << "pt_BR" << FieldKind::Integer << QVariant(qlonglong(3)) << "1,5"
        << "'1,5' não é um valor numérico válido";
    // An impossible day is refused and not carried over into March.
    QTest::newRow("february 31") << "pt_BR" << FieldKind::DateTime << QVariant(kStamp)
                                 << "31/02/2024"
                                 << "'31/02/2024' não é uma data válida";
    // The date part is valid on its own; the hour makes the whole text fail, and the message
    // quotes all of it.
    QTest::newRow("hour 25") << "en_US" << FieldKind::DateTime << QVariant(kStamp)
                             << "10/10/2024 25:00"
                             << "'10/10/2024 25:00' não é uma data válida";
    QTest::newRow("not a date") << "pt_BR" << FieldKind::DateTime << QVariant() << "amanhã"
                                << "'amanhã' não é uma data válida";
}

void TstField::conversionErrorsKeepTheOldValue() {
    QFETCH(QString, locale);
    QFETCH(FieldKind, kind);
    QFETCH(QVariant, old);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QLocale::setDefault(QLocale(locale));
    OneField t(kind);
    t.field->setValue(old);
    // Posting and editing again starts with clean flags. Without it, setting the old value would
    // already count as a change and the isModified() checks at the end would fail.
    t.query.post();
    t.query.edit();
    try {
        t.field->setText(typed);
        QFAIL("the text was accepted");
    } catch (const Error& e) {
        QCOMPARE(e.message(), message);
    }
    // A rejected text must leave no trace: the value is the old one, and neither the field nor the
    // query counts as changed.
    QCOMPARE(t.field->value(), old);
    QVERIFY(!t.field->isModified());
    QVERIFY(!t.query.isModified());
}

void TstField::setValueConvertsToTheFieldKind_data() {
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text to integer")
        << FieldKind::Integer << 0 << QVariant(QStringLiteral(" 12 ")) << QVariant(qlonglong(12));
    // Rounds instead of cutting off: 12.6 becomes 13, not 12.
    QTest::newRow("float to integer rounds")
        << FieldKind::Integer << 0 << QVariant(12.6) << QVariant(qlonglong(13));
    QTest::newRow("int to float") << FieldKind::Float << 0 << QVariant(3) << QVariant(3.0);
    QTest::newRow("c-locale text to float")
        << FieldKind::Float << 0 << QVariant(QStringLiteral("2.25")) << QVariant(2.25);
    // A date without a time is stored as midnight of that day.
    QTest::newRow("date to date-time") << FieldKind::DateTime << 0 << QVariant(QDate(2024, 1, 31))
                                       << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    QTest::newRow("stored text to date-time")
        << FieldKind::DateTime << 0 << QVariant(QStringLiteral("2024-03-05 14:07:09"))
        << QVariant(kStamp);
    // Values are kept to the second: the extra 250 ms vanish and the result equals kStamp.
    QTest::newRow("milliseconds dropped")
        << FieldKind::DateTime << 0 << QVariant(kStamp.addMSecs(250)) << QVariant(kStamp);
    // Text longer than the field is cut without an error: with size 3, "abcdef" is stored as
    // "abc".
    QTest::newRow("text cut to size") << FieldKind::Text << 3 << QVariant(QStringLiteral("abcdef"))
                                      << QVariant(QStringLiteral("abc"));
    // An empty string and null are the same for a Text field; the expected value is an invalid
    // QVariant.
    QTest::newRow("empty text is null")
        << FieldKind::Text << 10 << QVariant(QString("")) << QVariant();
    // Size 0 sets no limit for a memo, so all 5000 characters must survive.
    QTest::newRow("memo keeps length")
        << FieldKind::Memo << 0 << QVariant(QString(5000, QLatin1Char('x')))
        << QVariant(QString(5000, QLatin1Char('x')));
    // The length is given because the first byte is zero, which would otherwise end the literal
    // and leave an empty array.
    QTest::newRow("blob") << FieldKind::Blob << 0 << QVariant(QByteArray("\x00\xff", 2))
                          << QVariant(QByteArray("\x00\xff", 2));
}

void TstField::setValueConvertsToTheFieldKind() {
    QFETCH(FieldKind, kind);
    QFETCH(int, size);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    OneField t(kind, size);
    t.field->setValue(given);
    // Compared before and after post(): the conversion happens when the value is set, and posting
    // must not alter it again.
    QCOMPARE(t.field->value(), stored);
    t.query.post();
    QCOMPARE(t.query.valueAt(0, 0), stored);
}

// Two locks are tried in turn: the query being in browse mode, then a read-only field while the
// query is in edit. Both must throw and leave the posted 5 in place.
void TstField::valuesChangeOnlyWhileEditing() {
    OneField t(FieldKind::Integer);
    t.field->setAsInteger(5);
    t.query.post();
    QCOMPARE(t.query.state(), Query::State::Browse);
    QVERIFY_THROWS_EXCEPTION(Error, t.field->setAsInteger(6));
    t.query.edit();
    t.field->setReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(Error, t.field->setAsInteger(6));
    QCOMPARE(t.field->asInteger(), 5);
    t.field->setReadOnly(false);
    t.field->clear();
    QVERIFY(t.field->isNull());
    QVERIFY(t.field->isModified());
    // cancel() drops the cleared value and brings back the 5 that was posted, not the null of the
    // pending edit.
    t.query.cancel();
    QCOMPARE(t.field->asInteger(), 5);
}

// The guiless main creates only a QCoreApplication, so the test needs no display; widgets cannot
// be used in this program.
QTEST_GUILESS_MAIN(TstField)
#include "tst_field.moc"
