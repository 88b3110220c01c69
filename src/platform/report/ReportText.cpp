/*
 * Lays out report text once on a fixed reference device and answers both measuring and drawing
 * from that layout. The ReportText constructor does the shaping and records each line's top,
 * height and visible width; the other methods read those records and divide by unitsPerMm to get
 * millimetres. Fonts pass through resolved(), which first puts the font substitutes in place.
 * ReportTextCache hands out finished layouts as shared const objects, so a text measured earlier
 * can be drawn without a second layout.
 */
#include "ReportText.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace vorta {

namespace {

// Font metrics come from this device, whatever the output: 1200 dots per inch.
const QImage& referenceDevice() {
    static const QImage image = [] {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        // QImage takes its resolution in dots per metre: 7200 / 0.0254 = 283464.6, rounded to
        // 283465.
        const int dotsPerMeter = qRound(ReportText::referenceDpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return image;
}

// Turns each line break into the separator at which QTextLayout starts a new line. The pair "\r\n"
// has to go first, or "a\r\nb" would get two breaks and an empty line in between.
QString normalisedBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

void ReportText::installFontSubstitutes() {
    // The static local runs the lambda once per process, at the first call. It reads the font
    // database, so the QGuiApplication must exist by then.
    static const bool done = [] {
        const QStringList families = QFontDatabase::families();
        const auto substitute = [&](const QString& wanted, const QStringList& candidates) {
            if (families.contains(wanted, Qt::CaseInsensitive))
                return;
            QStringList present;
            for (const QString& c : candidates)
                if (families.contains(c, Qt::CaseInsensitive))
                    present << c;
            // Keeps the candidates' order of preference; with none installed the name is left to
            // Qt's own font matching.
            if (!present.isEmpty())
                QFont::insertSubstitutions(wanted, present);
        };
        substitute(QStringLiteral("Arial"),
                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                    QStringLiteral("DejaVu Sans")});
        substitute(QStringLiteral("Times New Roman"),
                   {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                    QStringLiteral("DejaVu Serif")});
        substitute(QStringLiteral("Courier New"),
                   {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                    QStringLiteral("DejaVu Sans Mono")});
        return true;
    }();
    Q_UNUSED(done);
}

QFont ReportText::resolved(const QFont& font) {
    installFontSubstitutes();
    QFont f(font, &referenceDevice());
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

ReportText::ReportText(const QString& text, const QFont& font, double widthMm, bool wordWrap)
    : m_layout(std::make_unique<QTextLayout>(normalisedBreaks(text), resolved(font),
                                             &referenceDevice())) {
    QTextOption option;
    option.setWrapMode(wordWrap && widthMm > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                               : QTextOption::NoWrap);
    // Laid out flush left whatever the caller wants: draw() shifts each line itself, so one layout
    // serves every alignment.
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    // Keeps the shaped glyphs after endLayout(): drawing would otherwise shape the text again.
    m_layout->setCacheEnabled(true);
    const double width = widthMm > 0 ? widthMm * unitsPerMm : 1e9;

    m_layout->beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Trailing blanks (padded CHAR columns) must not push right-aligned text away.
        int end = line.textStart() + line.textLength();
        const QString& all = m_layout->text();
        // Stops at the line's start, so a line of blanks alone gets width 0 but keeps its height.
        while (end > line.textStart() && all.at(end - 1).isSpace())
            --end;
        const double visible = line.cursorToX(end) - line.cursorToX(line.textStart());
        m_lines.append(Line{0, y, line.height(), std::max(0.0, visible)});
        y += line.height();
    }
    m_layout->endLayout();
}

ReportText::~ReportText() = default;

double ReportText::heightMm() const {
    if (m_lines.isEmpty())
        return 0;
    return (m_lines.last().y + m_lines.last().height) / unitsPerMm;
}

double ReportText::naturalWidthMm() const {
    double w = 0;
    for (const Line& line : m_lines)
        w = std::max(w, line.width);
    return w / unitsPerMm;
}

QList<double> ReportText::lineBottomsMm() const {
    QList<double> bottoms;
    for (const Line& line : m_lines)
        bottoms.append((line.y + line.height) / unitsPerMm);
    return bottoms;
}

void ReportText::draw(QPainter& painter, const QRectF& rectMm, Qt::Alignment alignment,
                      bool clipLines) const {
    if (m_lines.isEmpty())
        return;
    const double width = rectMm.width() * unitsPerMm;
    const double boxHeight = rectMm.height() * unitsPerMm;

    int shown = int(m_lines.size());
    // Counts the lines that end inside the box, with 0.01 mm of slack for rounding. Three 5 mm
    // lines in a 12 mm box end at 5, 10 and 15 mm, so two are shown; the block is then 10 mm high
    // and bottom alignment starts it at 2 mm.
    if (clipLines) {
        shown = 1;
        while (shown < m_lines.size() &&
               m_lines.at(shown).y + m_lines.at(shown).height <= boxHeight + 0.01 * unitsPerMm)
            ++shown;
    }
    const double blockHeight = m_lines.at(shown - 1).y + m_lines.at(shown - 1).height;
    double top = 0;
    if (alignment & Qt::AlignBottom)
        top = boxHeight - blockHeight;
    else if (alignment & Qt::AlignVCenter)
        top = (boxHeight - blockHeight) / 2;

    // A band split over pages is painted on each page under a clip: every line prints on
    // the one page that holds its middle, so no line is printed twice, even where unseen.
    const bool clipped = painter.hasClipping();
    // Has to be read before the translate and scale below, while the painter still works in
    // millimetres, the unit of middle.
    const QRectF clip = clipped ? painter.clipBoundingRect() : QRectF();

    painter.save();
    painter.translate(rectMm.topLeft());
    painter.scale(1 / unitsPerMm, 1 / unitsPerMm);
    for (int i = 0; i < shown; ++i) {
        const Line& l = m_lines.at(i);
        if (clipped) {
            const double middle = rectMm.top() + (top + l.y + l.height / 2) / unitsPerMm;
            // The top edge counts as inside, the bottom edge as outside: a middle exactly on the
            // edge shared by two clips belongs to the lower one alone.
            if (middle < clip.top() || middle >= clip.bottom())
                continue;
        }
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = width - l.width;
        else if (alignment & Qt::AlignHCenter)
            x = (width - l.width) / 2;
        // The line was laid out at y; draw it at its place in the box.
        m_layout->lineAt(i).draw(&painter, QPointF(x, top));
    }
    painter.restore();
}

double ReportText::widthMm(const QString& text, const QFont& font) {
    return ReportText(text, font, 0, false).naturalWidthMm();
}

double ReportText::heightMm(const QString& text, const QFont& font, double widthMm) {
    return ReportText(text, font, widthMm, true).heightMm();
}

double ReportText::lineHeightMm(const QFont& font) {
    return ReportText(QStringLiteral("X"), font, 0, false).heightMm();
}

std::shared_ptr<const ReportText> ReportTextCache::get(const QString& text, const QFont& font,
                                                       double widthMm, bool wordWrap) {
    Key key{text, font, widthMm, wordWrap};
    if (const auto* found = m_texts.object(key))
        return *found;
    auto laid = std::make_shared<const ReportText>(text, font, widthMm, wordWrap);
    // QCache owns the pointer it is given and may delete it on this or a later insert. Returning a
    // separate shared_ptr keeps the text alive for as long as the caller holds it.
    m_texts.insert(std::move(key), new std::shared_ptr<const ReportText>(laid));
    return laid;
}

// Equal keys must hash alike, so a field that Key::operator== does not compare must not be hashed
// here.
size_t qHash(const ReportTextCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.font, key.widthMm, key.wordWrap);
}

} // namespace vorta
