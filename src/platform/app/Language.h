#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

namespace vorta {

// The language dispatcher: one active language for every window of the module. Portuguese is
// the language the texts are written in; Spanish and English come from the translations that
// each area embeds under ":/i18n" (name_es.qm, name_en.qm), plus Qt's own for its standard
// dialogs. Changing the language makes Qt send QEvent::LanguageChange to every open window;
// windows created afterwards start in the active language.
class Language : public QObject {
    Q_OBJECT

public:
    enum Id { Portuguese = 1, Spanish = 2, English = 3 };

    static Language* instance();

    static int active();
    // Any number other than 2 or 3 is Portuguese.
    static void setActive(int language);
    // Removes every translator (Portuguese again). Before the library that embeds the
    // translations goes away: the translators read the embedded data in place.
    static void reset();

    // "pt", "es", "en": the suffix of the translation files of a language.
    static QString code(int language);
    // The embedded translation files of a language, by name (empty for Portuguese).
    static QStringList embeddedFiles(int language);

signals:
    void activeChanged(int language);

private:
    Language();
    ~Language() override;
    void install(int language);
    void removeTranslators();

    int m_active = Portuguese;
    bool m_installed = false;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

// For forms: retranslateUi() runs on every language change. The form calls it itself at the end
// of its constructor (a base cannot call a virtual there), which sets its first texts.
//     class TF_X : public Retranslatable<QDialog> { ... void retranslateUi() override; };
template <typename Base> class Retranslatable : public Base {
public:
    using Base::Base;

protected:
    virtual void retranslateUi() = 0;

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        Base::changeEvent(event);
    }
};

} // namespace vorta
