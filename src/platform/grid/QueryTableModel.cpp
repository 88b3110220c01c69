/*
 * Shows a query's rows as a table, keeping its own row count, the field position and alignment of
 * each column, and running totals for summed columns. Query signals come in pairs: the "about to"
 * signal opens a model change, and the finishing one updates the count and totals and closes it. A
 * finishing signal without its opening falls back to reload(), which rebuilds everything. Pending
 * rows are read in pieces by a timer, and edits go back through setData() and writeCell(), which
 * posts them to the query.
 */
#include "QueryTableModel.h"

#include "Application.h"

#include <QBrush>
#include <QFont>

#include <cmath>

namespace vorta {

namespace {
// Rows read per piece in the background: a few milliseconds, so typing never waits on them;
// and never longer than this, however slowly the server sends them.
constexpr int kBackgroundRows = 2048;
constexpr int kBackgroundMilliseconds = 15;
} // namespace

QueryTableModel::QueryTableModel(QObject* parent)
    : QAbstractTableModel(parent), m_background(new QTimer(this)) {
    // Single-shot with interval 0: the timer fires when the event loop next comes round, reads one
    // piece and stops. It has to be started again for the next one.
    m_background->setSingleShot(true);
    m_background->setInterval(0);
    // The query may have gone or been read to its end between the start of the timer and its
    // firing, so both are checked again.
    connect(m_background, &QTimer::timeout, this, [this] {
        if (m_query && m_query->hasPendingRows())
            guard([&] { m_query->fetchPendingRowsFor(kBackgroundRows, kBackgroundMilliseconds); });
    });
}

// Keeps the reading going: reload() starts it, and the rowsAppended handler calls this again after
// each piece until nothing is pending.
void QueryTableModel::readInBackground() {
    if (m_query && m_query->hasPendingRows())
        m_background->start();
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_query && m_query->hasPendingRows();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    // Unlike the background piece, this one is bounded by rows alone, with no time limit.
    if (canFetchMore(parent))
        guard([&] { m_query->fetchPendingRows(kBackgroundRows); });
}

// The old query's connections are dropped first, so its later signals cannot change rows that now
// belong to another query.
void QueryTableModel::setQuery(Query* query) {
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_query = query;
    if (query) {
        m_connections << connect(query, &Query::rowsReset, this, [this] { reload(); });
        // Reloads if the query closed while rows were shown, or if it is open with a row count
        // other than the model's. Otherwise the rows stand and a repaint is enough.
        m_connections << connect(query, &Query::stateChanged, this, [this] {
            if (m_query && !m_query->isActive() && m_rows > 0) {
                reload();
                return;
            }
            if (m_query && m_query->isActive() && m_rows != m_query->recordCount()) {
                reload();
                return;
            }
            // The style hook may paint differently while the query edits.
            invalidateStyle();
            if (m_rows > 0 && !m_columns.isEmpty())
                emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
        });
        m_connections << connect(query, &Query::currentRowChanged, this,
                                 &QueryTableModel::currentRowChanged);
        m_connections << connect(query, &Query::fieldChanged, this, [this] {
            if (m_query)
                rowValuesChanged(m_query->recNo());
        });
        m_connections << connect(query, &Query::rowChanged, this,
                                 [this](int row) { rowValuesChanged(row); });
        m_connections << connect(query, &Query::rowAboutToBeInserted, this, [this](int row) {
            // A row equal to m_rows is valid, as it adds after the last one. For a row out of
            // range m_inserting stays false, and rowInserted then reloads.
            if (row < 0 || row > m_rows)
                return;
            // Raised until the matching end call, so that isChangingRows() is true while views
            // move their current index because of the insertion.
            ++m_changing;
            beginInsertRows({}, row, row);
            m_inserting = true;
            m_changedRow = row;
        });
        m_connections << connect(query, &Query::rowInserted, this, [this] {
            if (!m_inserting) {
                reload();
                return;
            }
            m_inserting = false;
            // The count and totals must be right before endInsertRows(), because views ask the
            // model again from inside that call.
            ++m_rows;
            rowAdded(m_changedRow);
            endInsertRows();
            // Lowered before the signals go out, so that the currentRowChanged below is not taken
            // for part of the row change.
            --m_changing;
            emit summariesChanged();
            // The view moved its current index along: back to the query's row.
            emit currentRowChanged(m_query ? m_query->recNo() : -1);
        });
        m_connections << connect(query, &Query::rowAboutToBeRemoved, this, [this](int row) {
            if (row < 0 || row >= m_rows)
                return;
            ++m_changing;
            beginRemoveRows({}, row, row);
            m_removing = true;
            m_changedRow = row;
        });
        // By now the query no longer holds the row. rowTaken() therefore works from the amounts
        // kept here and the row number remembered by the first signal.
        m_connections << connect(query, &Query::rowRemoved, this, [this] {
            if (!m_removing) {
                reload();
                return;
            }
            m_removing = false;
            --m_rows;
            rowTaken(m_changedRow);
            endRemoveRows();
            --m_changing;
            emit summariesChanged();
            emit currentRowChanged(m_query ? m_query->recNo() : -1);
        });
        m_connections << connect(query, &Query::rowsAboutToBeAppended, this,
                                 [this](int first, int last) {
                                     // Rows can be appended only right behind those the model
                                     // knows: with 100 rows shown, first must be 100.
                                     if (first != m_rows || m_inserting || m_removing)
                                         return; // out of step: rowsAppended resets
                                     ++m_changing;
                                     beginInsertRows({}, first, last);
                                     m_appending = true;
                                 });
        m_connections << connect(query, &Query::rowsAppended, this, [this](int first, int last) {
            if (!m_appending) {
                reload();
                return;
            }
            m_appending = false;
            // Row numbers start at 0, so a piece from 100 to 149 makes 150 rows.
            m_rows = last + 1;
            for (int row = first; row <= last; ++row)
                rowAdded(row);
            endInsertRows();
            --m_changing;
            emit summariesChanged();
            readInBackground();
        });
        m_connections << connect(query, &QObject::destroyed, this, [this] { reload(); });
    }
    reload();
}

// Rebuilds everything that depends on the query, and is also the way back whenever the model and
// the query are out of step.
void QueryTableModel::reload() {
    ++m_changing;
    beginResetModel();
    // Traced for an unfinished insertion: its announcement left m_changing at 1, the line above
    // made it 2, this takes it back to 1, and the decrement after the reset ends at 0. Without it
    // isChangingRows() would stay true for good.
    if (m_inserting || m_removing || m_appending)
        --m_changing; // the insert or removal announced before never finished
    m_inserting = false;
    m_removing = false;
    m_appending = false;
    m_rows = m_query && m_query->isActive() ? m_query->recordCount() : 0;
    // Must come before endResetModel(), since views then read cells through these field positions.
    resolveFields();
    invalidate();
    endResetModel();
    --m_changing;
    emit summariesChanged();
    emit currentRowChanged(m_query && m_query->isActive() ? m_query->recNo() : -1);
    readInBackground();
}

// Looks up each column's field by name once, so that painting a cell needs just an index. Must run
// whenever the columns or the query's fields change; m_fieldIndex and m_alignment then have one
// entry per column.
void QueryTableModel::resolveFields() {
    m_fieldIndex.assign(m_columns.size(), -1);
    m_alignment.assign(m_columns.size(), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < m_columns.size(); ++c) {
        const Field* f =
            m_query && m_query->isActive() ? m_query->findField(m_columns[c].fieldName) : nullptr;
        if (f)
            m_fieldIndex[c] = f->index();
        Qt::Alignment alignment = m_columns[c].alignment;
        // Only the missing half of an alignment is filled in: a column that sets just AlignTop
        // keeps it and goes right for a numeric field, left otherwise.
        if (!(alignment & Qt::AlignHorizontal_Mask))
            alignment |= f && f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
        if (!(alignment & Qt::AlignVertical_Mask))
            alignment |=
                m_columns[c].kind == GridColumn::Kind::Memo ? Qt::AlignTop : Qt::AlignVCenter;
        m_alignment[c] = alignment;
    }
}

// Totals are not worked out here; the next summaryValue() call adds them up again.
void QueryTableModel::invalidate() {
    m_summariesValid = false;
    invalidateStyle();
}

void QueryTableModel::invalidateStyle() {
    // No cell has row or column -1, so the next cellStyle() call cannot match the remembered cell.
    m_styleRow = -1;
    m_styleColumn = -1;
}

// COLUMN must be a valid index, as it is not checked. A column without a field counts as 0.
double QueryTableModel::amountAt(int row, int column) const {
    const int field = m_fieldIndex[size_t(column)];
    if (field < 0 || !m_query)
        return 0;
    const QVariant value = m_query->valueAt(row, field);
    return value.isNull() ? 0 : value.toDouble();
}

namespace {
// Adding and taking away leaves dust where the exact sum is zero: show it as zero.
double tidy(double sum) {
    // For example, 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which becomes 0, while a real 0.01 passes
    // unchanged.
    return std::abs(sum) < 1e-9 ? 0.0 : sum;
}
} // namespace

// The query must already hold the new row, as its amount is read from there. With amounts 10 and
// 20 and a sum of 30, a 5 added at row 1 gives 10, 5, 20 and a sum of 35.
void QueryTableModel::rowAdded(int row) {
    invalidateStyle();
    // With no valid totals there is nothing to adjust: the next summaryValue() reads all rows,
    // this one included.
    if (!m_summariesValid)
        return;
    for (size_t c = 0; c < m_amounts.size(); ++c) {
        std::vector<double>& amounts = m_amounts[c];
        if (m_columns[int(c)].summary != GridColumn::Summary::Sum)
            continue;
        // A row equal to the size is an addition at the end. Anything beyond it means the amounts
        // no longer line up with the rows, so the totals are given up and added up again later.
        if (row < 0 || size_t(row) > amounts.size()) {
            m_summariesValid = false;
            return;
        }
        const double amount = amountAt(row, int(c));
        amounts.insert(amounts.begin() + row, amount);
        m_summaries[c] = tidy(m_summaries[c] + amount);
    }
}

void QueryTableModel::rowTaken(int row) {
    invalidateStyle();
    if (!m_summariesValid)
        return;
    for (size_t c = 0; c < m_amounts.size(); ++c) {
        std::vector<double>& amounts = m_amounts[c];
        if (m_columns[int(c)].summary != GridColumn::Summary::Sum)
            continue;
        if (row < 0 || size_t(row) >= amounts.size()) {
            m_summariesValid = false;
            return;
        }
        // Takes off the amount that was once added, before erase() shifts the later rows down by
        // one.
        m_summaries[c] = tidy(m_summaries[c] - amounts[size_t(row)]);
        amounts.erase(amounts.begin() + row);
    }
}

// Replaces the row's old amount by its new one: if 20 becomes 26 in a sum of 30, the sum becomes
// 30 + 26 - 20 = 36. The new amount is stored so that the next change starts from it.
void QueryTableModel::rowValuesChanged(int row) {
    invalidateStyle();
    if (m_summariesValid) {
        for (size_t c = 0; c < m_amounts.size(); ++c) {
            std::vector<double>& amounts = m_amounts[c];
            if (m_columns[int(c)].summary != GridColumn::Summary::Sum)
                continue;
            if (row < 0 || size_t(row) >= amounts.size()) {
                // Leaves just the loop, not the method: the view must still hear that the row's
                // cells changed.
                m_summariesValid = false;
                break;
            }
            const double amount = amountAt(row, int(c));
            m_summaries[c] = tidy(m_summaries[c] + amount - amounts[size_t(row)]);
            amounts[size_t(row)] = amount;
        }
    }
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    emit summariesChanged();
}

void QueryTableModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    resolveFields();
    invalidate();
    endResetModel();
    emit summariesChanged();
}

int QueryTableModel::addColumn(const GridColumn& column) {
    const int at = int(m_columns.size());
    beginInsertColumns({}, at, at);
    m_columns.append(column);
    // Field positions and alignments need an entry for the new column before endInsertColumns(),
    // when views start asking for it.
    resolveFields();
    invalidate();
    endInsertColumns();
    emit summariesChanged();
    return at;
}

void QueryTableModel::setColumn(int index, const GridColumn& column) {
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index] = column;
    resolveFields();
    invalidate();
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (m_rows > 0)
        emit dataChanged(this->index(0, index), this->index(m_rows - 1, index));
    emit summariesChanged();
}

int QueryTableModel::columnOfField(const QString& fieldName) const {
    for (int c = 0; c < m_columns.size(); ++c) {
        // Case does not matter, and if several columns show the same field the first one is found.
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int QueryTableModel::fieldIndexOf(int column) const {
    return column >= 0 && column < int(m_fieldIndex.size()) ? m_fieldIndex[column] : -1;
}

void QueryTableModel::setCellStyleHook(CellStyleHook hook) {
    m_hook = std::move(hook);
    invalidateStyle();
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void QueryTableModel::setEvenRowColor(const QColor& color) {
    m_evenRowColor = color;
    invalidateStyle();
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

// The style is built in layers: the even-row colour first, then the hook, which receives it and
// may override it. The last cell's result is kept, so the roles asked for one cell run the hook
// once; whatever changes styles must call invalidateStyle().
CellStyle QueryTableModel::cellStyle(int row, int column) const {
    if (row == m_styleRow && column == m_styleColumn)
        return m_style;
    CellStyle style;
    // Rows count from 0, so the remainder 1 picks rows 1, 3 and 5, the 2nd, 4th and 6th on screen.
    if (m_evenRowColor.isValid() && row % 2 == 1)
        style.background = m_evenRowColor;
    if (m_hook) {
        // Painting must go on whatever a screen's hook does.
        guard([&] { m_hook(row, column, style); });
    }
    m_styleRow = row;
    m_styleColumn = column;
    m_style = style;
    return style;
}

// Fills the totals of all summed columns in one pass when they are not valid, then answers from
// them until invalidate() or a row out of range drops them. They cover the rows the model knows so
// far, so the footer grows while rows are still being read.
double QueryTableModel::summaryValue(int column) const {
    if (column < 0 || column >= m_columns.size())
        return 0;
    if (!m_summariesValid) {
        m_summaries.assign(m_columns.size(), 0.0);
        m_amounts.assign(m_columns.size(), {});
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].summary != GridColumn::Summary::Sum)
                continue;
            std::vector<double>& amounts = m_amounts[size_t(c)];
            amounts.resize(size_t(m_rows));
            double sum = 0;
            for (int row = 0; row < m_rows; ++row) {
                amounts[size_t(row)] = amountAt(row, c);
                sum += amounts[size_t(row)];
            }
            m_summaries[size_t(c)] = sum;
        }
        m_summariesValid = true;
    }
    // A count needs no stored total: m_rows is already kept up to date by the row handlers.
    if (m_columns[column].summary == GridColumn::Summary::Count)
        return m_rows;
    return m_summaries[size_t(column)];
}

QString QueryTableModel::summaryText(int column) const {
    if (column < 0 || column >= m_columns.size() ||
        m_columns[column].summary == GridColumn::Summary::None)
        return {};
    // Counts are formatted as floats too, so one kind of summaryFormat serves both summaries.
    return Field::formatValue(summaryValue(column), FieldKind::Float,
                              m_columns[column].summaryFormat);
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Expects a live query and a valid row and column, which data() has checked. A format set on the
// column goes before the field's own display text.
QString QueryTableModel::displayText(int row, int column) const {
    const int field = m_fieldIndex[column];
    if (field < 0)
        return {};
    const GridColumn& c = m_columns[column];
    if (c.displayFormat.isEmpty())
        return m_query->displayTextAt(row, field);
    return Field::formatValue(m_query->valueAt(row, field), m_query->field(field).kind(),
                              c.displayFormat);
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const int column = index.column();
    // The query may hold fewer rows than the model believes while its controls are disabled.
    if (!index.isValid() || !m_query || row >= m_rows || column >= m_columns.size() ||
        row >= m_query->recordCount())
        return {};
    const GridColumn& c = m_columns[column];
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column gives no text, or the stored value would appear beside the box.
        if (c.kind == GridColumn::Kind::CheckBox)
            return {};
        return displayText(row, column);
    case Qt::EditRole: {
        const int field = m_fieldIndex[column];
        if (field < 0)
            return {};
        return Field::editText(m_query->valueAt(row, field), m_query->field(field).kind());
    }
    case FieldValueRole: {
        const int field = m_fieldIndex[column];
        return field < 0 ? QVariant() : m_query->valueAt(row, field);
    }
    case Qt::CheckStateRole: {
        if (c.kind != GridColumn::Kind::CheckBox)
            return {};
        const int field = m_fieldIndex[column];
        const QVariant value = field < 0 ? QVariant() : m_query->valueAt(row, field);
        // Compares texts, with null as an empty text. If checkedValue is "S", both "N" and "X"
        // show as unticked.
        const QString text =
            value.isNull() ? QString() : Field::editText(value, m_query->field(field).kind());
        return text == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        // As a plain int: a QFlags value would register its type from inside the plug-in, and
        // Qt's type registry keeps pointing into the library after it is unloaded.
        return int(m_alignment[column]);
    case ColumnKindRole:
        return int(c.kind);
    case Qt::ForegroundRole: {
        const CellStyle style = cellStyle(row, column);
        // An invalid colour means the style sets none; the empty QVariant leaves the choice to the
        // view.
        return style.foreground.isValid() ? QVariant(QBrush(style.foreground)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const CellStyle style = cellStyle(row, column);
        return style.background.isValid() ? QVariant(QBrush(style.background)) : QVariant();
    }
    case Qt::FontRole: {
        if (!cellStyle(row, column).bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole) {
        const GridColumn& c = m_columns[section];
        // The heading is the column's caption, else the field's label, else the plain field name
        // while no field is resolved.
        if (!c.caption.isEmpty())
            return c.caption;
        const int field = m_fieldIndex[section];
        return field >= 0 && m_query ? m_query->field(field).displayLabel() : c.fieldName;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn& c = m_columns[index.column()];
    const int field = m_fieldIndex[index.column()];
    // A cell can be changed only if the column, the query and the field all allow it and the field
    // was found.
    const bool writable = !c.readOnly && field >= 0 && m_query && !m_query->isReadOnly() &&
                          !m_query->field(field).isReadOnly();
    if (writable)
        flags |=
            c.kind == GridColumn::Kind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

// Moves the query to the row, opens an edit if none is running, sets the text and posts, so each
// cell is saved on its own. Returns false without a field or query, or when a step throws.
bool QueryTableModel::writeCell(int row, int column, const QString& text) {
    const int field = m_fieldIndex[column];
    if (field < 0 || !m_query)
        return false;
    // Tells an edit opened here from one that was already running: after a failure only the former
    // is cancelled, so changes begun elsewhere are kept.
    bool started = false;
    return guard([&] {
        try {
            if (m_query->recNo() != row)
                m_query->setRecNo(row);
            if (!m_query->isEditing()) {
                m_query->edit();
                started = true;
            }
            m_query->field(field).setText(text);
            m_query->post();
        } catch (...) {
            // A refused change must not leave the grid's row half edited.
            if (started && m_query && m_query->isEditing())
                m_query->cancel();
            // Passed on so that guard() reports it and writeCell() answers false.
            throw;
        }
    });
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return false;
    const GridColumn& c = m_columns[index.column()];
    // flags() is asked again here, so a call that does not come from a view is also held to the
    // read-only rules.
    if (role == Qt::CheckStateRole && c.kind == GridColumn::Kind::CheckBox &&
        flags(index).testFlag(Qt::ItemIsUserCheckable)) {
        // A partially checked state counts as unticked and writes uncheckedValue.
        const bool checked = Qt::CheckState(value.toInt()) == Qt::Checked;
        return writeCell(index.row(), index.column(), checked ? c.checkedValue : c.uncheckedValue);
    }
    if (role == Qt::EditRole && flags(index).testFlag(Qt::ItemIsEditable))
        return writeCell(index.row(), index.column(), value.toString());
    return false;
}

} // namespace vorta
