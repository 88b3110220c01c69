/*
 * Shows the rows of a query in a table and keeps the table's current row and the query's record
 * number in step. The data source's signals decide which query the model holds; the model then
 * reports row moves to followQuery(), while the user's moves reach the query through
 * currentChanged(). m_following is set around moves that must not be sent on to the query, which
 * stops the two directions from chasing each other. Column settings live in m_columns and go to
 * the model first, then to the header and footer by the same index. Widths the user dragged are
 * read back before a model reset and applied again after it.
 */
#include "DbGrid.h"

#include "Application.h"
#include "BandedHeaderView.h"
#include "GridFooter.h"
#include "GridItemDelegate.h"
#include "GridLocalizer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace vorta {

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent), m_model(new QueryTableModel(this)), m_header(new BandedHeaderView(this)),
      m_footer(new GridFooter(m_header, this)), m_delegate(new GridItemDelegate(this)) {
    // Hidden explicitly, or Qt would show this child together with the grid; footerHeight() stays
    // 0 until setFooterVisible(true).
    m_footer->hide();
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_delegate);

    // A header view created by hand does not take clicks by default, and without this
    // sectionClicked would not fire.
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(false);
    m_header->setStretchLastSection(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    // One height for every row: the view never measures rows, however many there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setRowLines(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The vertical scroll bar counts rows, not pixels; updateGeometries() relies on this when it
    // sets the range.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QPalette pal = palette();
    // Both groups get the colours, so the selected row looks the same when the focus is in another
    // control.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, selectionBackground());
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(pal);

    // The footer is a widget outside the viewport, so scrolling the rows sideways does not repaint
    // it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            [this] { m_footer->update(); });
    connect(m_header, &QHeaderView::sectionClicked, this, guarded([this](int column) {
                m_lastTitleColumn = column;
                const QModelIndex current = currentIndex();
                // The current cell moves to the clicked column within its row, with m_following
                // set because the query has nothing to do. This comes before the signal, so a
                // handler asking focusedColumn() gets the clicked column.
                if (current.isValid() && current.column() != column) {
                    const QScopedValueRollback following(m_following, true);
                    setCurrentIndex(m_model->index(current.row(), column));
                }
                emit titleClicked(fieldNameOf(column), column);
            }));
    connect(m_model, &QueryTableModel::currentRowChanged, this,
            guarded([this](int row) { followQuery(row); }));
    connect(m_model, &QueryTableModel::summariesChanged, this, [this] { refreshFooter(); });
    // The widths must be read while the old sections still exist. The view connected its own reset
    // handling in setModel() above, so it runs first and applyAllColumns() finds the new sections.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { saveHeaderState(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyAllColumns(); });

    connect(&GridLocalizer::instance(), &GridLocalizer::changed, viewport(),
            [this] { viewport()->update(); });
}

DbGrid::~DbGrid() = default;

// Drops the old source's connections first, so one source at a time drives the grid. A null or
// disabled source leaves the grid without a query.
void DbGrid::setDataSource(DataSource* source) {
    for (const auto& connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    const auto attach = [this] {
        Query* q = m_source && m_source->isEnabled() ? m_source->dataSet() : nullptr;
        // State changes arrive often, for instance when an edit starts; the comparison avoids
        // setting the same query again.
        if (m_model->query() != q)
            m_model->setQuery(q);
    };
    if (source) {
        m_sourceConnections << connect(source, &DataSource::dataSetChanged, this, attach);
        m_sourceConnections << connect(source, &DataSource::stateChanged, this, attach);
    }
    attach();
}

Query* DbGrid::query() const {
    return m_model->query();
}

// ---- columns

int DbGrid::addColumn(const GridColumn& column) {
    m_columns.append(column);
    const int at = m_model->addColumn(column);
    // The model's index is used for m_columns as well, so both lists must keep the same order.
    applyColumn(at);
    return at;
}

int DbGrid::addColumn(const QString& fieldName, const QString& caption, int width) {
    return addColumn(GridColumn::make(fieldName, caption, width));
}

int DbGrid::columnCount() const {
    return int(m_columns.size());
}

GridColumn DbGrid::column(int index) const {
    if (index < 0 || index >= m_columns.size())
        return {};
    GridColumn c = m_columns[index];
    // A hidden section reports size 0, so the stored width is returned for it. A visible column
    // added at 80 and dragged to 120 returns 120.
    if (index < m_header->count() && !m_header->isSectionHidden(index))
        c.width = m_header->sectionSize(index);
    return c;
}

void DbGrid::setColumn(int index, const GridColumn& column) {
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index] = column;
    m_model->setColumn(index, column);
    applyColumn(index);
}

int DbGrid::columnOfField(const QString& fieldName) const {
    return m_model->columnOfField(fieldName);
}

QString DbGrid::fieldNameOf(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].fieldName : QString();
}

void DbGrid::setColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= m_columns.size())
        return;
    // Starts from column(), not m_columns, to pick up the width on screen; otherwise applyColumn()
    // would snap a dragged column back to its stored width.
    GridColumn c = this->column(column);
    c.caption = caption;
    setColumn(column, c);
}

void DbGrid::setColumnVisible(int column, bool visible) {
    if (column < 0 || column >= m_columns.size())
        return;
    // The width has to be stored before the section is hidden, since it cannot be read from the
    // header afterwards.
    saveHeaderState();
    m_columns[column].visible = visible;
    applyColumn(column);
}

bool DbGrid::isColumnVisible(int column) const {
    return column >= 0 && column < m_columns.size() && m_columns[column].visible;
}

void DbGrid::clearColumns() {
    // Emptied before the model, so the save and apply steps around a model reset find no columns
    // to work on.
    m_columns.clear();
    m_model->setColumns({});
}

void DbGrid::applyColumn(int index) {
    if (index < 0 || index >= m_columns.size() || index >= m_header->count())
        return;
    const GridColumn& c = m_columns[index];
    m_header->resizeSection(index, c.width);
    setColumnHidden(index, !c.visible);
    m_header->setColumnBand(index, c.band);
    // A column that sets no horizontal alignment, or only a vertical one, gets its footer text on
    // the right.
    const Qt::Alignment alignment =
        c.alignment & Qt::AlignHorizontal_Mask ? c.alignment : Qt::Alignment(Qt::AlignRight);
    m_footer->setAlignment(index, alignment);
    refreshFooter();
}

void DbGrid::applyAllColumns() {
    for (int i = 0; i < m_columns.size(); ++i)
        applyColumn(i);
}

// Copies the header's widths into m_columns. Hidden sections are skipped: their size of 0 would
// overwrite the real width, and the column would come back with no width when shown again.
void DbGrid::saveHeaderState() {
    for (int i = 0; i < m_columns.size() && i < m_header->count(); ++i) {
        if (!m_header->isSectionHidden(i))
            m_columns[i].width = m_header->sectionSize(i);
    }
}

// ---- bands

int DbGrid::addBand(const QString& caption) {
    return m_header->addBand(caption);
}

int DbGrid::bandCount() const {
    return m_header->bandCount();
}

QString DbGrid::bandCaption(int band) const {
    return m_header->bandCaption(band);
}

void DbGrid::setBandCaption(int band, const QString& caption) {
    m_header->setBandCaption(band, caption);
}

void DbGrid::setBandColor(int band, const QColor& color) {
    m_header->setBandBackground(band, color);
}

// ---- footer

void DbGrid::setFooterVisible(bool visible) {
    // Visibility changes first because the next two calls test it: the texts are filled only for a
    // shown footer, and the layout reserves room only for one.
    m_footer->setVisible(visible);
    refreshFooter();
    updateGeometries();
}

bool DbGrid::isFooterVisible() const {
    // isVisible() would also be false while the grid's window is not on screen yet; isHidden()
    // tells only what was asked for.
    return !m_footer->isHidden();
}

QString DbGrid::footerText(int column) const {
    return m_model->summaryText(column);
}

// Does nothing while the footer is hidden; setFooterVisible() fills the texts when it appears.
void DbGrid::refreshFooter() {
    if (m_footer->isHidden())
        return;
    // Only columns with a summary have a cell in the footer.
    m_footer->clearTexts();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].summary != GridColumn::Summary::None)
            m_footer->setText(i, m_model->summaryText(i));
    }
}

int DbGrid::footerHeight() const {
    return m_footer->isHidden() ? 0 : m_footer->sizeHint().height();
}

// ---- look

void DbGrid::setCellStyleHook(QueryTableModel::CellStyleHook hook) {
    m_model->setCellStyleHook(std::move(hook));
}

void DbGrid::setEvenRowColor(const QColor& color) {
    m_model->setEvenRowColor(color);
}

void DbGrid::setHeaderColor(const QColor& color) {
    m_header->setSectionBackground(color);
}

// Zero or negative counts as one line. With a line spacing of 15 pixels, 3 lines give 15 * 3 + 6 =
// 51 pixels.
void DbGrid::setRowLines(int lines) {
    m_rowLines = std::max(1, lines);
    const int height = fontMetrics().lineSpacing() * m_rowLines + 6;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

// ---- sorting marks

void DbGrid::setColumnSortOrder(int column, SortOrder order) {
    // The header holds a single mark, so None clears it only when this column has it. With the
    // mark on column 2, None for column 0 changes nothing, and a caller may reset the other
    // columns in any order.
    if (order == SortOrder::None) {
        if (m_header->sortMarkColumn() == column)
            m_header->clearSortMark();
        return;
    }
    m_header->setSortMark(column,
                          order == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

DbGrid::SortOrder DbGrid::columnSortOrder(int column) const {
    // A negative column is never sorted, whatever the header reports when it has no mark.
    if (column < 0 || m_header->sortMarkColumn() != column)
        return SortOrder::None;
    return m_header->sortMarkOrder() == Qt::AscendingOrder ? SortOrder::Ascending
                                                           : SortOrder::Descending;
}

int DbGrid::focusedColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : m_lastTitleColumn;
}

QString DbGrid::emptyText() const {
    return GridLocalizer::instance().text(QStringLiteral("GridNoDataInfoText"),
                                          tr("<Sem dados para exibir>"));
}

// ---- current row

int DbGrid::firstVisibleColumn() const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!isColumnHidden(i))
            return i;
    }
    return 0;
}

// Moves the selection to the query's row and keeps the column. setCurrentIndex() calls
// currentChanged() before it returns, so m_following must be set for the whole method.
void DbGrid::followQuery(int row) {
    const QScopedValueRollback following(m_following, true);
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        // Only the highlight goes; the current index stays as it is.
        if (selectionModel())
            selectionModel()->clearSelection();
        return;
    }
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : firstVisibleColumn();
    // The selection is tested too: after it was cleared, the current index may already be on the
    // right row without the row being highlighted.
    if (current.row() != row || !selectionModel()->isRowSelected(row, {})) {
        setCurrentIndex(m_model->index(row, column));
        scrollTo(m_model->index(row, column));
    }
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    Query* q = query();
    // Leaves the query alone when the move came from followQuery() or a title click, when the
    // model is changing its rows, or when only the column changed.
    if (m_following || m_model->isChangingRows() || !current.isValid() || !q || !q->isActive() ||
        current.row() == q->recNo())
        return;
    const bool moved = guard([&] { q->setRecNo(current.row()); });
    // An unchanged record number counts as a refusal even if the call succeeded. The way back
    // waits for the event loop, because the view is still in the middle of changing its current
    // index here.
    if (!moved || q->recNo() != current.row()) {
        // The query refused to move (a row that cannot be posted): the selection goes back.
        QTimer::singleShot(0, this, guarded([this] {
                               // The query is asked for again, since another one, or none, may be
                               // set by the time this runs.
                               if (query())
                                   followQuery(query()->recNo());
                           }));
    }
}

// Steps to the next visible column, then to the next row. With three visible columns, row 4 column
// 2 leads to row 5 column 0; on the last row it returns to column 0 of the same row.
void DbGrid::moveToNextColumn() {
    const int rows = m_model->rowCount();
    if (rows == 0 || m_columns.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        setCurrentIndex(m_model->index(0, firstVisibleColumn()));
        return;
    }
    int row = current.row();
    int column = current.column() + 1;
    while (column < m_columns.size() && isColumnHidden(column))
        ++column;
    if (column >= m_columns.size()) {
        column = firstVisibleColumn();
        if (row + 1 < rows)
            ++row;
    }
    const QModelIndex next = m_model->index(row, column);
    // m_following is not set here, so a change of row goes to the query through currentChanged()
    // and can be refused there.
    setCurrentIndex(next);
    scrollTo(next);
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While a cell is being edited, Enter is left to the normal handling. The keypad modifier is
    // not in the mask, so the keypad's Enter works too.
    if (enter && state() != QAbstractItemView::EditingState &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        guard([this] { moveToNextColumn(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Looked up before the base class runs, since receivers of its own double-click signal may
    // change or scroll the rows.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit cellDoubleClicked(index.isValid() ? index.row() : -1,
                           index.isValid() ? index.column() : -1);
}

void DbGrid::paintEvent(QPaintEvent* event) {
    // Frozen while the query's controls are disabled: its rows may be changing under us.
    if (Query* q = query(); q && q->controlsDisabled())
        return;
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop,
                     emptyText());
}

void DbGrid::updateGeometries() {
    QTableView::updateGeometries();
    const int footer = footerHeight();
    QMargins margins = viewportMargins();
    // Read after the base class has made room for the header, so only the bottom margin changes.
    // Setting margins can resize the viewport and call this method again; the comparison ends
    // that.
    if (margins.bottom() != footer) {
        margins.setBottom(footer);
        setViewportMargins(margins);
    }
    if (footer > 0) {
        const QRect area = viewport()->geometry();
        // QRect::bottom() is the last pixel row inside: a viewport at top 30 with height 200 has
        // bottom 229, so the footer starts at 230.
        m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), footer);
        // The table measured its scroll range before the footer took its place.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
            const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
            // With 200 pixels of height and rows of 21, 9 rows fit; 50 rows then give a maximum of
            // 41, which puts rows 41 to 49 fully above the footer. The lower bounds of 1 prevent a
            // division by zero and cover a viewport shorter than one row.
            const int fit = std::max(1, viewport()->height() / rowHeight);
            verticalScrollBar()->setRange(0, std::max(0, m_model->rowCount() - fit));
            verticalScrollBar()->setPageStep(fit);
        }
    }
}

} // namespace vorta
