#pragma once

#include "ColumnTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vorta {

class Query;

// One column of a Query, seen through its current row. A Field belongs to its query; it stays
// the same object across close/open as long as the result keeps a column of that name, so
// its display settings survive a reopen.
class Field {
public:
    Field(Query* query, const QString& name, FieldKind kind, int size = 0);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Query* query() const { return m_query; }
    const QString& name() const { return m_name; }
    int index() const { return m_index; }
    FieldKind kind() const { return m_kind; }
    bool isNumeric() const { return m_kind == FieldKind::Integer || m_kind == FieldKind::Float; }
    bool isText() const { return m_kind == FieldKind::Text || m_kind == FieldKind::Memo; }
    // Declared length of a text column (0 when unbounded or unknown); longer text is cut.
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }

    // Display settings (the grid and the data-aware controls read them).
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    // In characters.
    int displayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // "###,##0.00", ",0.00", "#,##0", "0" for numbers (separators of QLocale()); "dd/mm/yyyy",
    // "dd/mm/yyyy hh:nn[:ss]" for date-times. Empty: the plain text form.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }

    // The current row's value (null without a current row). During an edit, the edited value.
    QVariant value() const;
    // Needs the query in edit or insert state; converts to the field's kind. Throws
    // vorta::Error when the query is not editing, the field is read-only or the value does not
    // convert (the field keeps its value).
    void setValue(const QVariant& value);
    // The value before the change being made: with cached updates, the row as read (or as of
    // the last commitUpdates); otherwise the row before the current edit. Null on a new row.
    QVariant oldValue() const;
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString& value);
    qlonglong asInteger() const;
    void setAsInteger(qlonglong value);
    double asFloat() const;
    void setAsFloat(double value);
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime& value);
    QByteArray asBlob() const;
    void setAsBlob(const QByteArray& value);

    // Edit text: what a control shows while the user types (numbers with the locale's decimal
    // separator and no grouping, dates as dd/mm/yyyy [hh:mm:ss]).
    QString text() const;
    // Parses the user's text with the locale (empty text: null). Throws vorta::Error with a
    // message for the user ("'abc' não é um valor numérico válido", "'31/02/2024' não é uma data
    // válida") and leaves the field unchanged.
    void setText(const QString& text);
    // The value as shown in browse mode, through displayFormat.
    QString displayText() const;

    // Set when the value changed in the current edit (cleared by post and cancel).
    bool isModified() const;

    // The text forms, usable without a field (the grid renders any row with them).
    static QString formatValue(const QVariant& value, FieldKind kind, const QString& format);
    static QString editText(const QVariant& value, FieldKind kind);

private:
    friend class Query;
    friend struct QueryPrivate;

    Query* m_query;
    QString m_name;
    FieldKind m_kind;
    int m_size;
    int m_index = -1;
    bool m_defined = false; // declared with Query::addField: its kind is kept on open
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    QString m_displayFormat;
};

} // namespace vorta
