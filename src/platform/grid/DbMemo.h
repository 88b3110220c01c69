#pragma once

#include "DataAwareControl.h"

#include <QPlainTextEdit>

namespace vorta {

// A multi-line editor bound to a text field (VCL's DBMemo). Enter starts a new line; Tab moves
// to the next control. Same edit and exit sequence as DbEdit.
class DbMemo : public DataAwareControl<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit DbMemo(QWidget* parent = nullptr);

    // At most this many characters (0: none given); longer input is cut. A text field's size
    // limits the length too, so nothing the column cannot hold can be typed.
    void setMaxLength(int length);
    // The limit in effect: the smaller of the one given and the field's size (0: no limit).
    int maxLength() const;

signals:
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void userChanged();

    int m_maxLength = 0;
    bool m_loading = false;
};

} // namespace vorta
