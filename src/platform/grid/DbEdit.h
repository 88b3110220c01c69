#pragma once

#include "DataAwareControl.h"

#include <QLineEdit>

namespace vorta {

// A line editor bound to one field (VCL's DBEdit). Typing puts the query into edit; leaving
// the control writes the text into the field, then exited() runs the screen's exit handler.
// Shows the field's display text, or its edit text while focused. A text field's size limits
// the length unless setMaxLength() was given a smaller limit, so nothing the column cannot hold
// can be typed.
class DbEdit : public DataAwareControl<QLineEdit> {
    Q_OBJECT

public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DbEdit(QWidget* parent = nullptr);

    // The screen's own limit (0: none); the field's size still applies when smaller. Hides
    // QLineEdit's, which would be overwritten by the next field bound.
    void setMaxLength(int length);

    // Converts what the user types (VCL's CharCase).
    void setCharCase(CharCase charCase);
    CharCase charCase() const { return m_charCase; }

    // How many receivers exited() has: a detail screen checks that only its own binding
    // listens, since a save can stop on no other.
    int exitReceivers() const { return receivers(SIGNAL(exited())); }

signals:
    // The focus left the control after its text was written into the field.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void applyMaxLength();
    void writeField();
    void userEdited(const QString& text);

    CharCase m_charCase = CharCase::Normal;
    int m_maxLength = 0; // the screen's
};

// True for a key that changes the text of an editor (characters, deletion, paste, cut).
bool isEditingKey(const QKeyEvent* event);

} // namespace vorta
