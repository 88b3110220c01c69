/*
 * Switches the application between languages by swapping the set of installed QTranslators.
 * setActive normalizes the number and calls install, which removes the old set, loads Qt's
 * catalogue and then the embedded files; reset only removes. All state is in the one static
 * instance, which owns the translators. activeChanged comes after the swap, so a receiver that
 * calls tr() already gets the new texts.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorta {

namespace {

const QString kEmbeddedFolder = QStringLiteral(":/i18n");

int normalized(int language) {
    return language == Language::Spanish || language == Language::English ? language
                                                                          : Language::Portuguese;
}

// Qt's own texts (file dialogs, print preview) in the user's language; Portuguese means the
// Brazilian catalogue.
QString qtCatalogue(int language) {
    switch (language) {
    case Language::Spanish:
        return QStringLiteral("qtbase_es");
    case Language::English:
        return QStringLiteral("qtbase_en");
    default:
        return QStringLiteral("qtbase_pt_BR");
    }
}

} // namespace

Language::Language() = default;
Language::~Language() = default;

Language* Language::instance() {
    static Language dispatcher;
    return &dispatcher;
}

int Language::active() {
    return instance()->m_active;
}

void Language::setActive(int language) {
    Language* self = instance();
    language = normalized(language);
    // m_active starts as Portuguese with nothing loaded, so the first setActive(Portuguese) must
    // still go on to load Qt's catalogue; m_installed tells the two states apart.
    if (self->m_installed && language == self->m_active)
        return;
    self->install(language);
    emit self->activeChanged(language);
}

void Language::reset() {
    Language* self = instance();
    // Taken before m_active is overwritten, so that the signal is sent only when the language
    // really changes.
    const bool changed = self->m_active != Portuguese;
    self->removeTranslators();
    self->m_installed = false;
    self->m_active = Portuguese;
    if (changed)
        emit self->activeChanged(Portuguese);
}

QString Language::code(int language) {
    switch (normalized(language)) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt");
    }
}

QStringList Language::embeddedFiles(int language) {
    language = normalized(language);
    if (language == Portuguese)
        return {};
    const QDir folder(kEmbeddedFolder);
    QStringList files;
    const QStringList names = folder.entryList(
        {QStringLiteral("*_") + code(language) + QStringLiteral(".qm")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files.append(folder.filePath(name));
    return files;
}

void Language::removeTranslators() {
    // Each translator leaves the application before clear() destroys it.
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

void Language::install(int language) {
    removeTranslators();
    // Set before any translator goes in, so code reacting to the language change sees the new
    // value in active().
    m_active = language;
    m_installed = true;

    auto add = [this](std::unique_ptr<QTranslator> translator) {
        // A translator that was not installed is not kept: the parameter destroys it on return.
        if (QCoreApplication::installTranslator(translator.get()))
            m_translators.push_back(std::move(translator));
    };
    // Qt searches the translators last installed first: ours go after Qt's so they win.
    auto qt = std::make_unique<QTranslator>();
    // A missing Qt catalogue is passed over silently, since Qt's texts then just stay
    // untranslated; a failed embedded file is logged.
    if (qt->load(qtCatalogue(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        add(std::move(qt));
    for (const QString& file : embeddedFiles(language)) {
        auto ours = std::make_unique<QTranslator>();
        if (ours->load(file))
            add(std::move(ours));
        else
            qWarning("vorta: cannot load the translation %s", qPrintable(file));
    }
}

} // namespace vorta
