#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vorta {

// Translations of the grid's own texts (menus of the header, "no data", filter captions),
// read from "traducaodevexpress.ini" beside the executable. The grid asks instance().text()
// for each of its texts, with its built-in text as the fallback.
//
// File format (UTF-8, a byte-order mark is allowed, LF or CRLF line ends):
//     ; a comment (also '#'), at the start of a line
//     [Português]                <- one section per language, in file order, indices from 0
//     GridNoDataInfoText=<Sem dados para exibir>
//     [Español]
//     GridNoDataInfoText=<No hay datos para mostrar>
// A line "Id=Text" belongs to the section above it; ids are matched without regard to case,
// and the first line of an id in a section wins. Surrounding blanks of ids and texts are
// dropped; the text is everything after the first '='. Blank lines, comments, lines before
// the first section and lines without '=' are ignored. No escapes: one line is one text.
class GridLocalizer : public QObject {
    Q_OBJECT

public:
    static constexpr const char* FileName = "traducaodevexpress.ini";

    explicit GridLocalizer(QObject* parent = nullptr);

    // The instance the grid asks.
    static GridLocalizer& instance();

    // Replaces the languages with those of the file and selects the first (inactive until
    // activate()). False, and nothing changed, when the file cannot be read.
    bool loadFromFile(const QString& path);
    // loadFromFile on FileName in the folder of the running program. A missing file is normal:
    // false, silently, and nothing changes.
    bool loadBesideExecutable();
    static QString besideExecutablePath();

    int languageCount() const { return static_cast<int>(m_languages.size()); }
    QStringList languageNames() const;

    // Selects a language by its index in the file; an index the file does not have selects
    // the first language (a file with one section serves every index).
    void selectLanguage(int index);
    int selectedLanguage() const { return m_selected; }

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }

    // The selected language's text for id, or fallback when inactive or not translated.
    QString text(const QString& id, const QString& fallback = QString()) const;

    // Forgets every language and deactivates.
    void clear();

signals:
    // The texts the grid shows may have changed: it repaints its captions.
    void changed();

private:
    struct Section {
        QString name;
        QHash<QString, QString> texts; // by lower-case id
    };
    static bool parse(const QString& path, QList<Section>& sections);

    QList<Section> m_languages;
    int m_selected = 0;
    bool m_active = false;
};

} // namespace vorta
