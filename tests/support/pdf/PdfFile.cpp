/*
 * Reads a PDF through the poppler command-line tools so that tests can check its pages, sizes,
 * text, words and fonts. The constructor runs pdfinfo twice and then pdftotext, stopping at the
 * first failure with the reason in m_error. Word boxes are fetched on the first call of words()
 * and kept, while fonts() starts its tool anew on each call. All tools go through run(), which
 * reports failure through its error string.
 */
#include "PdfFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>

namespace vorta::test {

// Writes to error on failure alone and leaves it untouched on success. Callers therefore pass an
// empty string and test that, since empty output can also be a valid result.
QString PdfFile::run(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("%1 could not start (poppler-utils installed?)").arg(program);
        return {};
    }
    // Closing standard input gives a tool that reads it an end of file instead of a wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("%1 %2 failed: %3")
                     .arg(program, arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool PdfFile::toolsAvailable() {
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

PdfFile::PdfFile(const QString& path) : m_path(path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path}, &m_error);
    if (!m_error.isEmpty())
        return;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // Splits at the first colon only, so a value may contain more: "Title: A: B" gives the key
        // "Title" and the value "A: B".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            m_info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    m_pageCount = m_info.value(QStringLiteral("Pages")).toInt();
    if (m_pageCount <= 0) {
        m_error = QStringLiteral("pdfinfo reports no pages in %1").arg(path);
        return;
    }

    // Page sizes: "Page    2 size: 841.89 x 595.276 pts (A4)".
    const QString sizes = run(QStringLiteral("pdfinfo"),
                              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QString::number(m_pageCount), path},
                              &m_error);
    if (!m_error.isEmpty())
        return;
    static const QRegularExpression sizeLine(
        QStringLiteral(R"(^Page\s+(\d+)\s+size:\s+([\d.]+)\s+x\s+([\d.]+))"),
        QRegularExpression::MultilineOption);
    // Sized up front so that a page without a matching line keeps a default size and the others
    // keep their index. The line for page 2 fills m_sizes[1].
    m_sizes.resize(m_pageCount);
    for (auto it = sizeLine.globalMatch(sizes); it.hasNext();) {
        const auto m = it.next();
        const int page = m.captured(1).toInt() - 1;
        if (page >= 0 && page < m_pageCount)
            m_sizes[page] = QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble());
    }

    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), QStringLiteral("-enc"),
                              QStringLiteral("UTF-8"), path, QStringLiteral("-")},
                             &m_error);
    if (!m_error.isEmpty())
        return;
    // Two pages "A\fB\f" split into three pieces and the last is dropped. The size check in the
    // loop keeps a final page that is really blank.
    m_pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the piece after the last one is empty.
    while (m_pages.size() > m_pageCount && m_pages.last().trimmed().isEmpty())
        m_pages.removeLast();
}

// A square page does not count as landscape.
bool PdfFile::isLandscape(int index) const {
    const QSizeF size = pageSizePt(index);
    return size.width() > size.height();
}

// The flag is set before the tool runs, so a failure is not retried and yields empty lists; its
// error text is discarded. An index out of range also gives an empty list.
QList<PdfWord> PdfFile::words(int index) const {
    if (!m_wordsRead && isValid()) {
        m_wordsRead = true;
        QString error;
        const QString html = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                  QStringLiteral("UTF-8"), m_path, QStringLiteral("-")},
                                 &error);
        QXmlStreamReader xml(html);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("page")) {
                // A list is opened even for a page without words, which keeps list positions equal
                // to page indexes.
                m_words.append(QList<PdfWord>());
            } else if (xml.name() == QLatin1String("word") && !m_words.isEmpty()) {
                // The attributes must be taken first, because readElementText() moves the reader
                // on to the end of the element.
                const auto a = xml.attributes();
                const double x0 = a.value(QLatin1String("xMin")).toDouble();
                const double y0 = a.value(QLatin1String("yMin")).toDouble();
                const double x1 = a.value(QLatin1String("xMax")).toDouble();
                const double y1 = a.value(QLatin1String("yMax")).toDouble();
                m_words.last().append(
                    PdfWord{xml.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
            }
        }
        for (auto& page : m_words)
            page = inReadingOrder(page);
    }
    return m_words.value(index);
}

QList<PdfWord> PdfFile::inReadingOrder(QList<PdfWord> words) {
    // pdftotext lists words in drawing order; readers go line by line, left to right. Words
    // whose vertical middles are within half a word's height share a line.
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.box.center().y() < b.box.center().y();
    });
    QList<PdfWord> ordered;
    for (qsizetype start = 0; start < words.size();) {
        qsizetype end = start + 1;
        const double middle = words.at(start).box.center().y();
        const double tolerance = words.at(start).box.height() / 2;
        // Distance is measured from the line's first word, not the previous one, so small offsets
        // cannot add up and merge lines. With a middle of 100 and a height of 12, a word at 105
        // joins and one at 106 starts the next line. As end begins at start + 1, the outer loop
        // advances even when nothing joins.
        while (end < words.size() && words.at(end).box.center().y() - middle < tolerance)
            ++end;
        QList<PdfWord> line = words.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.box.left() < b.box.left();
        });
        ordered << line;
        start = end;
    }
    return ordered;
}

// A failed run produces no rows, so the result is an empty list, the same as for a PDF without
// fonts.
QList<PdfFont> PdfFile::fonts() const {
    QString error;
    const QString listing = run(QStringLiteral("pdffonts"), {m_path}, &error);
    QList<PdfFont> fonts;
    // name  type  encoding  emb sub uni  object ID; the name has no blanks, the type may.
    static const QRegularExpression row(QStringLiteral(
        R"(^(\S+)\s+(.+?)\s+(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"));
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        // Heading and ruler lines lack the yes/no columns and drop out here. In "ABCDEF+Sans CID
        // TrueType Identity-H yes yes yes 12 0" the lazy type group grows until those columns fit,
        // giving "CID TrueType".
        const auto m = row.match(line);
        if (!m.hasMatch())
            continue;
        QString name = m.captured(1);
        // Subset fonts carry a six-letter tag and a plus sign: "ABCDEF+Sans" becomes "Sans". The
        // length check ensures that something remains after the cut.
        if (name.size() > 7 && name.at(6) == QLatin1Char('+'))
            name = name.mid(7);
        fonts.append(PdfFont{name, m.captured(2), m.captured(4) == QLatin1String("yes"),
                             m.captured(6) == QLatin1String("yes")});
    }
    return fonts;
}

} // namespace vorta::test
