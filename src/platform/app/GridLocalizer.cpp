/*
 * Reads an ini-style file into one table of texts per language and answers lookups from the
 * selected table. Parsing fills a temporary list that replaces the current one only on success.
 * Loading, selecting and activating are separate: a load resets the selection but leaves the
 * active flag alone, so a load while active takes effect at once. Each of these changes emits
 * changed(), even if the new state equals the old.
 */
#include "GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vorta {

GridLocalizer::GridLocalizer(QObject* parent) : QObject(parent) {}

GridLocalizer& GridLocalizer::instance() {
    static GridLocalizer localizer;
    return localizer;
}

bool GridLocalizer::parse(const QString& path, QList<Section>& sections) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    in.setAutoDetectUnicode(true);

    QString line;
    while (in.readLineInto(&line)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
            trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections.append({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // An '=' at position 0 is refused as well as a missing one (-1), since such a line has no
        // id.
        if (sections.isEmpty() || equals <= 0)
            continue;
        const QString id = trimmed.left(equals).trimmed().toLower();
        // QHash::insert would overwrite, so the check is what lets the first text of an id win.
        if (!id.isEmpty() && !sections.last().texts.contains(id))
            sections.last().texts.insert(id, trimmed.mid(equals + 1).trimmed());
    }
    // A read error midway fails the whole parse, and loadFromFile then drops the sections read so
    // far.
    return in.status() == QTextStream::Ok;
}

bool GridLocalizer::loadFromFile(const QString& path) {
    QList<Section> sections;
    if (!parse(path, sections))
        return false;
    m_languages = std::move(sections);
    m_selected = 0;
    emit changed();
    return true;
}

QString GridLocalizer::besideExecutablePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(FileName));
}

bool GridLocalizer::loadBesideExecutable() {
    const QString path = besideExecutablePath();
    if (!QFileInfo(path).isFile())
        return false;
    return loadFromFile(path);
}

QStringList GridLocalizer::languageNames() const {
    QStringList names;
    for (const Section& section : m_languages)
        names.append(section.name);
    return names;
}

void GridLocalizer::selectLanguage(int index) {
    // With two languages, 1 is kept while -1 and 2 both become 0.
    m_selected = index >= 0 && index < languageCount() ? index : 0;
    emit changed();
}

void GridLocalizer::activate() {
    m_active = true;
    emit changed();
}

void GridLocalizer::deactivate() {
    m_active = false;
    emit changed();
}

QString GridLocalizer::text(const QString& id, const QString& fallback) const {
    // The index test also covers an empty list, where m_selected is 0 and at(0) would be out of
    // range.
    if (!m_active || m_selected >= languageCount())
        return fallback;
    return m_languages.at(m_selected).texts.value(id.toLower(), fallback);
}

void GridLocalizer::clear() {
    m_languages.clear();
    m_selected = 0;
    m_active = false;
    emit changed();
}

} // namespace vorta
