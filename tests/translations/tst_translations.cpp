// The Spanish and English catalogues of translations/ against the texts the sources hand to
// tr(): lupdate extracts them afresh into a temporary file and every extracted text must have a
// finished translation in each language; no entry may be unfinished, empty or left over from a
// text the sources no longer have, and a translation keeps its source's place markers (%1 ...)
// and its accelerator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kSourceDir = QStringLiteral(VORTA_SOURCE_DIR);
const QString kLupdate = QStringLiteral(VORTA_LUPDATE);
const QStringList kLanguages{QStringLiteral("es"), QStringLiteral("en")};

// One message of a .ts file. The field order matters: checkerFindsFaults fills an Entry by
// position, context and source first.
struct Entry {
    QString context;
    QString source;
    QString comment; // lupdate's disambiguation: part of the key
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
    QString file;

    // The NUL between the parts keeps different splits apart: context "ab" with source "c" and
    // context "a" with source "bc" would otherwise share a key.
    QString key() const { return context + QChar(0) + source + QChar(0) + comment; }
    QString describe() const {
        QString text = source;
        text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), "\\n");
        QString d = QStringLiteral("%1: \"%2\"").arg(context, text);
        if (!comment.isEmpty())
            d += QStringLiteral(" (%1)").arg(comment);
        return d;
    }
};

// After a parse error, entries still holds the messages read before it, so callers look at error
// first; it is empty when the whole file was read.
struct Catalogue {
    QString language;
    QString sourceLanguage;
    QList<Entry> entries;
    QString error;
};

// The text of the current element, with lupdate's <byte value="xd"/> for characters XML cannot
// carry literally.
QString elementText(QXmlStreamReader& xml) {
    // Expects the reader on the start element and leaves it on the matching end element, since
    // nested elements are consumed whole. "Falhou:", a byte element for a carriage return and "%1"
    // come back as "Falhou:\r%1".
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("byte")) {
            bool ok = false;
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            // The value is hexadecimal after an x and decimal otherwise: xd and 13 both give code
            // 13.
            const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                 : value.toUInt(&ok, 10);
            if (ok)
                text += QChar(code);
            // Moves past the byte element's own end, which the loop would otherwise take for the
            // end of the outer element.
            xml.skipCurrentElement();
        } else if (token == QXmlStreamReader::StartElement) {
            // numerusform and the like: their text counts as the translation's
            text += elementText(xml);
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return text;
}

// Walks the file once, from start element to start element. A context's name comes before its
// messages, so each message takes the name read last.
Catalogue parseTs(const QByteArray& data, const QString& file) {
    Catalogue catalogue;
    QXmlStreamReader xml(data);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
            catalogue.sourceLanguage =
                xml.attributes().value(QLatin1String("sourcelanguage")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Entry e;
            e.context = context;
            e.file = file;
            // Each branch must consume its child up to the end element: readNextStartElement
            // returns false at the first end element it meets, which has to be the message's own.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    e.source = elementText(xml);
                } else if (xml.name() == QLatin1String("comment")) {
                    e.comment = elementText(xml);
                } else if (xml.name() == QLatin1String("translation")) {
                    // The attribute has to be read first, because elementText moves the reader on
                    // to the end element, which has no attributes.
                    e.type = xml.attributes().value(QLatin1String("type")).toString();
                    e.translation = elementText(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
            catalogue.entries.append(e);
        }
    }
    // Malformed XML also makes atEnd() true, so the loop ends in the same way and only this check
    // tells a broken file from a complete one.
    if (xml.hasError())
        catalogue.error =
            QStringLiteral("%1: %2 (line %3)").arg(file, xml.errorString()).arg(xml.lineNumber());
    return catalogue;
}

Catalogue readTs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Catalogue c;
        c.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return c;
    }
    return parseTs(f.readAll(), QFileInfo(path).fileName());
}

// Texts the sources have that no finished entry of the language's catalogue translates.
QStringList missing(const QList<Entry>& extracted, const QList<Entry>& translated) {
    // Only an entry with no type and some text counts as finished, so a text whose entry is
    // unfinished, empty or vanished is reported here too.
    QSet<QString> finished;
    for (const Entry& e : translated) {
        if (e.type.isEmpty() && !e.translation.isEmpty())
            finished.insert(e.key());
    }
    QStringList out;
    QSet<QString> seen;
    for (const Entry& e : extracted) {
        if (!finished.contains(e.key()) && !seen.contains(e.key())) {
            seen.insert(e.key());
            out << e.describe();
        }
    }
    return out;
}

// Entries a translator still has to finish: marked unfinished, or with no text.
QStringList unfinished(const QList<Entry>& translated) {
    QStringList out;
    for (const Entry& e : translated) {
        if (e.type == QLatin1String("unfinished") || (e.type.isEmpty() && e.translation.isEmpty()))
            out << QStringLiteral("%1 %2").arg(e.file, e.describe());
    }
    return out;
}

// Entries for texts the sources no longer have (a changed text loses its translation).
QStringList stale(const QList<Entry>& extracted, const QList<Entry>& translated) {
    QSet<QString> current;
    for (const Entry& e : extracted)
        current.insert(e.key());
    QStringList out;
    for (const Entry& e : translated) {
        // The type counts on its own: an entry marked vanished is stale even while the sources
        // still have its text.
        if (!current.contains(e.key()) || e.type == QLatin1String("vanished") ||
            e.type == QLatin1String("obsolete"))
            out << QStringLiteral("%1 %2").arg(e.file, e.describe());
    }
    return out;
}

// Only the set of numbers matters. "%2: batch %1" and "Lote %1 de %2" both give 1 and 2, so a
// translation may reorder or repeat markers; %L1 counts as %1.
QStringList placeMarkers(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%L?(\\d+)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    found.sort();
    found.removeDuplicates();
    return found;
}

// True for a single & right before a character that is neither a space nor another &. "&Novo" has
// one; in "A && B" the first & fails the lookahead and the second the lookbehind, and "P & D"
// fails on the space. The marked letter itself isn't returned, so a translation may choose
// another.
bool hasAccelerator(const QString& text) {
    static const QRegularExpression accelerator(QStringLiteral("&(?!&)(?<!&&)[^\\s&]"));
    return text.contains(accelerator);
}

// Finished entries whose translation drops or adds a place marker or the accelerator.
QStringList inconsistent(const QList<Entry>& translated) {
    QStringList out;
    for (const Entry& e : translated) {
        if (!e.type.isEmpty() || e.translation.isEmpty())
            continue;
        // The three texts go in through one arg call; chained calls could put the translation into
        // a %1 inside the source text.
        if (placeMarkers(e.source) != placeMarkers(e.translation))
            out << QStringLiteral("%1 %2: place markers of \"%3\"")
                       .arg(e.file, e.describe(), e.translation);
        if (hasAccelerator(e.source) != hasAccelerator(e.translation))
            out << QStringLiteral("%1 %2: accelerator of \"%3\"")
                       .arg(e.file, e.describe(), e.translation);
    }
    return out;
}

// Wraps the messages in a whole .ts file. The context is fixed as vorta::Tela, the one
// checkerFindsFaults gives its extracted entries; with another, no key would match.
QByteArray ts(const QString& language, const QString& messages) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                          "<TS version=\"2.1\" language=\"%1\" sourcelanguage=\"pt_BR\">\n"
                          "<context><name>vorta::Tela</name>%2</context></TS>\n")
        .arg(language, messages)
        .toUtf8();
}

// source and translation go into the XML as they are, so callers write &amp; for & and may pass a
// byte element. An empty type leaves the attribute out, as in a finished entry.
QString message(const QString& source, const QString& translation,
                const QString& type = QString()) {
    return QStringLiteral("<message><source>%1</source><translation%2>%3</translation></message>")
        .arg(source, type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type),
             translation);
}

// Answers true when there is nothing to report, so the result can go straight into QVERIFY2.
// Otherwise the whole list goes out in one warning.
bool fail(const QString& what, const QStringList& list) {
    if (list.isEmpty())
        return true;
    qWarning().noquote() << what << "(" << list.size() << "):\n  " + list.join("\n  ");
    return false;
}

} // namespace

// Qt Test runs initTestCase once before the others; it fills the three members, which the later
// functions only read. Each _data function supplies the rows for the function of the same name.
// checkerFindsFaults uses none of the members: it runs the checks on small made-up catalogues, to
// show that they do report the faults they look for.
class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void checkerFindsFaults_data();
    void checkerFindsFaults();

    void catalogues();

    void everyTextTranslated_data();
    void everyTextTranslated();

private:
    QList<Entry> m_extracted;
    // Holds the entries of all of a language's catalogues together, so a text may be translated in
    // any of its files.
    QMap<QString, QList<Entry>> m_byLanguage;
    // Faults in the files are gathered here and reported by catalogues(), because a failure inside
    // initTestCase would keep Qt Test from running the other functions.
    QStringList m_fileErrors;
};

void TstTranslations::initTestCase() {
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString out = work.filePath(QStringLiteral("fontes.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // The output file doesn't exist yet, so the result holds only what the sources have now. The
    // target language plays no part: the checks use the key and description of the extracted
    // entries, not their translation.
    lupdate.start(kLupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                             QStringLiteral("none"), QStringLiteral("-source-language"),
                             QStringLiteral("pt_BR"), QStringLiteral("-target-language"),
                             QStringLiteral("en"), kSourceDir + QStringLiteral("/src"),
                             QStringLiteral("-ts"), out});
    // Also false when lupdate couldn't be started, so the message names the program; the limit is
    // two minutes.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(kLupdate));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());
    const Catalogue extracted = readTs(out);
    QVERIFY2(extracted.error.isEmpty(), qPrintable(extracted.error));
    m_extracted = extracted.entries;
    // lupdate that read nothing would make every comparison below pass.
    QSet<QString> contexts;
    for (const Entry& e : m_extracted)
        contexts.insert(e.context);
    for (const char* screen : {"vorta::TF_SolicitacaoCompraLote", "vorta::TF_Erro",
                               "vorta::TF_Detalhe_Solicitacao_Compra_Usuario"})
        QVERIFY2(contexts.contains(QLatin1String(screen)), screen);

    const QDir folder(kSourceDir + QStringLiteral("/translations"));
    const QStringList files = folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        const Catalogue c = readTs(folder.filePath(name));
        if (!c.error.isEmpty()) {
            m_fileErrors << c.error;
            continue;
        }
        // The first group is greedy and runs to the last underscore: "a_b_es.ts" gives "a_b" and
        // "es". Two other letters, as in "a_pt.ts", match too and are turned down by kLanguages.
        static const QRegularExpression named(QStringLiteral("^(.+)_([a-z]{2})\\.ts$"));
        const auto match = named.match(name);
        if (!match.hasMatch() || !kLanguages.contains(match.captured(2))) {
            m_fileErrors << name + QStringLiteral(": not NAME_es.ts or NAME_en.ts");
            continue;
        }
        const QString language = match.captured(2);
        // The header must say exactly what the file name says. A mismatch is noted, but the
        // entries are still added below, so the text checks go on.
        if (c.language != language)
            m_fileErrors << QStringLiteral("%1: language=\"%2\"").arg(name, c.language);
        if (c.sourceLanguage != QLatin1String("pt_BR"))
            m_fileErrors << QStringLiteral("%1: sourcelanguage=\"%2\"").arg(name, c.sourceLanguage);
        for (const QString& other : kLanguages) {
            const QString pair = match.captured(1) + QLatin1Char('_') + other + ".ts";
            if (!files.contains(pair))
                m_fileErrors << QStringLiteral("%1: no %2 beside it").arg(name, pair);
        }
        m_byLanguage[language] += c.entries;
    }
}

// Each row gives a small catalogue, the texts the sources are taken to have, and the exact reports
// expected, in the order checkerFindsFaults runs the checks: missing, unfinished, stale,
// inconsistent.
void TstTranslations::checkerFindsFaults_data() {
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("expected");

    const QStringList novo{QStringLiteral("&Novo")};
    QTest::newRow("finished") << ts("es", message("&amp;Novo", "&amp;Nuevo")) << novo
                              << QStringList();
    // One fault can show up in two checks: the text has no finished translation, and the entry
    // itself is marked unfinished.
    QTest::newRow("unfinished") << ts("es", message("&amp;Novo", "&amp;Nuevo", "unfinished"))
                                << novo
                                << QStringList{"missing vorta::Tela: \"&Novo\"",
                                               "unfinished x.ts vorta::Tela: \"&Novo\""};
    QTest::newRow("empty") << ts("es", message("&amp;Novo", "")) << novo
                           << QStringList{"missing vorta::Tela: \"&Novo\"",
                                          "unfinished x.ts vorta::Tela: \"&Novo\""};
    QTest::newRow("absent") << ts("es", message("&amp;Sair", "&amp;Salir")) << novo
                            << QStringList{"missing vorta::Tela: \"&Novo\"",
                                           "stale x.ts vorta::Tela: \"&Sair\""};
    QTest::newRow("vanished") << ts("es", message("&amp;Novo", "&amp;Nuevo", "vanished")) << novo
                              << QStringList{"missing vorta::Tela: \"&Novo\"",
                                             "stale x.ts vorta::Tela: \"&Novo\""};
    QTest::newRow("accelerator lost") << ts("en", message("&amp;Novo", "New")) << novo
                                      << QStringList{"inconsistent x.ts vorta::Tela: \"&Novo\": "
                                                     "accelerator of \"New\""};
    QTest::newRow("marker lost")
        << ts("en", message("Lote %1 de %2", "Batch %1")) << QStringList{"Lote %1 de %2"}
        << QStringList{"inconsistent x.ts vorta::Tela: \"Lote %1 de %2\": place markers of "
                       "\"Batch %1\""};
    QTest::newRow("markers reordered") << ts("en", message("Lote %1 de %2", "%2: batch %1"))
                                       << QStringList{"Lote %1 de %2"} << QStringList();
    // If the byte element in the source were not read as a carriage return, the key would differ
    // from that of "Falhou:\r%1" and the text would show up as both missing and stale.
    QTest::newRow("carriage return as lupdate writes it")
        << ts("en", message("Falhou:<byte value=\"xd\"/>%1", "Failed:&#xd;%1"))
        << QStringList{"Falhou:\r%1"} << QStringList();
}

void TstTranslations::checkerFindsFaults() {
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, expected);

    const Catalogue c = parseTs(catalogue, QStringLiteral("x.ts"));
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    QList<Entry> extracted;
    for (const QString& source : sources)
        extracted.append(Entry{QStringLiteral("vorta::Tela"), source, {}, {}, {}, {}});
    // The prefix added to each line names the check it came from. The lists are compared whole, so
    // an extra report fails the row just as an absent one does.
    QStringList found;
    for (const QString& s : missing(extracted, c.entries))
        found << "missing " + s;
    for (const QString& s : unfinished(c.entries))
        found << "unfinished " + s;
    for (const QString& s : stale(extracted, c.entries))
        found << "stale " + s;
    for (const QString& s : inconsistent(c.entries))
        found << "inconsistent " + s;
    QCOMPARE(found, expected);
}

void TstTranslations::catalogues() {
    QVERIFY2(fail(QStringLiteral("Unreadable or misnamed catalogues"), m_fileErrors),
             "see the list above");
}

void TstTranslations::everyTextTranslated_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TstTranslations::everyTextTranslated() {
    QFETCH(QString, language);
    // A language with no catalogue read gives an empty list here, and every extracted text is then
    // reported as missing.
    const QList<Entry>& translated = m_byLanguage.value(language);
    bool ok = fail(QStringLiteral("Texts with no %1 translation").arg(language),
                   missing(m_extracted, translated));
    // fail stands to the left of && so that it runs even when ok is already false; otherwise the
    // first list with faults would hide the later ones.
    ok = fail(QStringLiteral("Unfinished %1 entries").arg(language), unfinished(translated)) && ok;
    ok = fail(QStringLiteral("%1 entries for texts the sources no longer have").arg(language),
              stale(m_extracted, translated)) &&
         ok;
    ok = fail(QStringLiteral("%1 translations that change place markers or accelerators")
                  .arg(language),
              inconsistent(translated)) &&
         ok;
    QVERIFY2(ok, "see the lists above (lupdate extracts the texts; translations/ holds the "
                 "catalogues)");
}

// Runs on a QCoreApplication, which is enough for QProcess and needs no display.
QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
