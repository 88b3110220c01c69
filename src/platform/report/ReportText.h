#pragma once

#include <QCache>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QTextLayout;

namespace vorta {

// A piece of report text laid out once, in millimetres, on a fixed high-resolution reference
// device. Measuring and drawing use the same layout, so a line break or a band height never
// depends on whether the report goes to a PDF file, a printer or the preview.
class ReportText {
public:
    // widthMm <= 0 means unlimited. Line breaks in the text ("\n", "\r\n", "\r") always break.
    ReportText(const QString& text, const QFont& font, double widthMm, bool wordWrap);
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    int lineCount() const { return int(m_lines.size()); }
    double heightMm() const;
    // The widest line, without trailing blanks.
    double naturalWidthMm() const;
    // The bottom of each line, from the top of the text: where a page may cut it cleanly.
    QList<double> lineBottomsMm() const;

    // Draws into rectMm (painter in millimetres). Horizontal alignment per line; vertical
    // alignment of the whole block. With clipLines, lines that would end below the rectangle
    // are left out (the first line always prints).
    void draw(QPainter& painter, const QRectF& rectMm, Qt::Alignment alignment,
              bool clipLines = false) const;

    // Measuring for callers that place columns.
    static double widthMm(const QString& text, const QFont& font);
    static double heightMm(const QString& text, const QFont& font, double widthMm);
    static double lineHeightMm(const QFont& font);

    // Reports ask for Windows font names; on Linux they map to metric-compatible families
    // (Liberation, else DejaVu). Called by the engine before anything is measured.
    static void installFontSubstitutes();
    // The font as the engine uses it (reference resolution, no hinting).
    static QFont resolved(const QFont& font);

    // 100 dots per point: Qt rounds font sizes to whole dots, so every size given to a
    // hundredth of a point keeps its exact metrics.
    static constexpr double referenceDpi = 7200.0;
    static constexpr double unitsPerMm = referenceDpi / 25.4;

private:
    struct Line {
        double x = 0;      // offset of the line's start, reference units
        double y = 0;      // top of the line, reference units
        double height = 0; // reference units
        double width = 0;  // natural width, reference units
    };
    std::unique_ptr<QTextLayout> m_layout;
    QList<Line> m_lines;
};

// Laid-out texts of one print, shared: a caption printed on every page, a label on every row
// and a text measured before it is drawn are shaped once. The least recently used go first
// when the print holds more than the cache keeps.
class ReportTextCache {
public:
    explicit ReportTextCache(int capacity = 4000) : m_texts(capacity) {}
    std::shared_ptr<const ReportText> get(const QString& text, const QFont& font, double widthMm,
                                          bool wordWrap);
    int size() const { return int(m_texts.size()); }

    struct Key {
        QString text;
        QFont font;
        double widthMm;
        bool wordWrap;
        bool operator==(const Key& other) const {
            return widthMm == other.widthMm && wordWrap == other.wordWrap && text == other.text &&
                   font == other.font;
        }
    };

private:
    QCache<Key, std::shared_ptr<const ReportText>> m_texts;
};

size_t qHash(const ReportTextCache::Key& key, size_t seed = 0);

} // namespace vorta
