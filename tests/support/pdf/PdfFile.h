#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace vorta::test {

// One word as pdftotext -bbox places it, in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// A font as pdffonts lists it.
struct PdfFont {
    QString name; // without the subset prefix ("LiberationSans", not "ABCDEF+LiberationSans")
    QString type;
    bool embedded = false;
    bool toUnicode = false;
};

// A PDF file read back with the poppler tools. The text and the page facts are read on
// construction; words and fonts on first use. A missing tool or an unreadable file leaves the
// object invalid, with the reason in error().
class PdfFile {
public:
    explicit PdfFile(const QString& path);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    int pageCount() const { return m_pageCount; }
    // pdftotext -layout, one text per page (split on the form feeds).
    QStringList pages() const { return m_pages; }
    QString page(int index) const { return m_pages.value(index); }
    QString text() const { return m_pages.join(QLatin1Char('\n')); }

    // pdfinfo's Title, Creator, Producer, "Page size"...
    QString info(const QString& key) const { return m_info.value(key); }
    // Size of a page (0-based) in points, as the page lies (landscape wider than high).
    QSizeF pageSizePt(int index) const { return m_sizes.value(index); }
    bool isLandscape(int index) const;

    // The words of a page (0-based), in reading order: by line from the top, then from left.
    QList<PdfWord> words(int index) const;
    static QList<PdfWord> inReadingOrder(QList<PdfWord> words);
    QList<PdfFont> fonts() const;

    // Runs a tool; the standard output, or an empty text with *error set.
    static QString run(const QString& program, const QStringList& arguments, QString* error);
    // Whether the poppler tools are installed.
    static bool toolsAvailable();

private:
    QString m_path;
    QString m_error;
    int m_pageCount = 0;
    QStringList m_pages;
    QMap<QString, QString> m_info;
    QList<QSizeF> m_sizes;
    mutable QList<QList<PdfWord>> m_words;
    mutable bool m_wordsRead = false;
};

} // namespace vorta::test
