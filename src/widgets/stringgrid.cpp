/*
 * Holds and shows a read-only text grid. GridModel keeps every cell as a UTF-8 byte slice in one
 * growing arena, with an offset and a length per cell. StringGrid shows the model in a table view
 * with a monospaced font, an optional header row taken from grid row 0, and left columns frozen by
 * a second view laid over the left edge that shares the model and the selection. Each change
 * resets the model unless a batch is open; the grid reacts to the reset by reapplying the column
 * widths it keeps itself. Row numbers in StringGrid's interface count the header row, so view rows
 * are shifted by one whenever a header is shown.
 */
#include "widgets/stringgrid.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

// ---- GridModel ----

void GridModel::changed() {
    // Outside a batch every change is a full reset; views reread everything, and the grid's layout
    // is reapplied.
    if (batch_ == 0) {
        beginResetModel();
        endResetModel();
    }
}

void GridModel::beginBatch() {
    // Batches nest by count; only the outermost begin and end notify, so many cell writes cost one
    // reset.
    if (batch_++ == 0) beginResetModel();
}

void GridModel::endBatch() {
    if (--batch_ == 0) endResetModel();
}

// Negative sizes become zero, and an unchanged size neither copies nor resets. The overlapping
// top-left block is copied to the new row stride: going from 3 by 2 to 2 by 3, cell (1,1) moves
// from slot 4 to slot 3. The arena is not compacted.
void GridModel::setSize(int cols, int rows) {
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    if (cols == cols_ && rows == rows_) return;
    std::vector<Ref> next(size_t(cols) * size_t(rows));
    const int keepC = std::min(cols, cols_), keepR = std::min(rows, rows_);
    for (int r = 0; r < keepR; ++r)
        for (int c = 0; c < keepC; ++c) next[size_t(r) * cols + c] = cells_[size_t(r) * cols_ + c];
    cells_.swap(next);
    cols_ = cols;
    rows_ = rows;
    changed();
}

// Any n above zero makes grid row 0 the header; rowCount subtracts one row whatever n is.
void GridModel::setFixedRows(int n) {
    if (n == fixedRows_) return;
    fixedRows_ = n;
    changed();
}

// Out of range gives an empty view. The view points into the arena, so it holds only until the
// next append to the arena.
QByteArrayView GridModel::cellBytes(int c, int r) const {
    if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return {};
    const Ref& ref = cells_[size_t(r) * cols_ + c];
    return QByteArrayView(arena_.constData() + ref.offset, ref.length);
}

QString GridModel::cell(int c, int r) const {
    const QByteArrayView b = cellBytes(c, r);
    return QString::fromUtf8(b.data(), b.size());
}

// Old bytes are never overwritten: a new text is appended and the cell points to it, so the arena
// grows with every non-empty write until clearAll. An empty text resets the reference to a zero
// length.
void GridModel::setCellBytes(int c, int r, QByteArrayView bytes) {
    if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return;
    Ref& ref = cells_[size_t(r) * cols_ + c];
    if (bytes.isEmpty()) {
        ref = {};
    } else {
        ref = {uint32_t(arena_.size()), uint32_t(bytes.size())};
        arena_.append(bytes.data(), bytes.size());
    }
    changed();
}

void GridModel::clearAll() {
    std::fill(cells_.begin(), cells_.end(), Ref{});
    arena_.clear();
    changed();
}

// Capacities, so reserved but unused space counts too.
qsizetype GridModel::memoryBytes() const {
    return arena_.capacity() + qsizetype(cells_.capacity() * sizeof(Ref));
}

// The header row is left out of the body's rows.
int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, rows_ - (fixedRows_ > 0 ? 1 : 0));
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // View row 0 is grid row 1 when a header row is shown.
    const int r = index.row() + (fixedRows_ > 0 ? 1 : 0);
    // The background callback gets grid coordinates; an invalid colour returns no value, so the
    // view's default background shows.
    if (role == Qt::BackgroundRole && background) {
        const QColor c = background(index.column(), r);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    return cell(index.column(), r);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Horizontal header text comes from grid row 0; left alignment is given for both orientations.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && fixedRows_ > 0) return cell(section, 0);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- StringGrid ----

QFont StringGrid::gridFont() {
    // The requested family is kept only if font matching really found it and it is fixed pitch;
    // otherwise the system's fixed font is used.
    QFont f(QStringLiteral("Consolas"));
    if (!QFontInfo(f).fixedPitch() || QFontInfo(f).family() != QStringLiteral("Consolas"))
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    qreal dpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
    // 11 pixels at 96 dots per inch, scaled: at 120 it is 13.75, rounded to 14, and never below 1.
    f.setPixelSize(std::max(1, int(std::lround(11 * dpi / 96.0))));
    return f;
}

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new GridModel) {
    // Parenting the model to the grid deletes it with the grid.
    model_->setParent(this);
    setModel(model_);
    setFont(gridFont());
    horizontalHeader()->setFont(font());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's height plus 6 pixels; the frozen view copies it so rows line up.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The overlay shares the model and the selection model, so a selection in either shows in
    // both. It has no scroll bars of its own and follows the main view's vertical scrolling
    // through the connection below.
    frozen_ = new QTableView(this);
    frozen_->setModel(model_);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setFont(font());
    frozen_->horizontalHeader()->setFont(font());
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setMinimumSectionSize(0);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
    frozen_->hide();
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozen_, &QTableView::doubleClicked, this, [this] { emit dblClick(); });
    // A border dragged by the user is the column's width from then on, as if set by the program. While the
    // model resets, the header's own section sizes are no widths of the grid.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        if (resetting_ || c < 0 || c >= colCount()) return;
        // Columns not yet given a width are filled with 64.
        if (c >= int(widths_.size())) widths_.resize(size_t(c) + 1, 64);
        widths_[size_t(c)] = w;
    });
    // After every reset the kept widths are put back, and the resetting flag set above is cleared.
    connect(model_, &QAbstractItemModel::modelReset, this, &StringGrid::applyLayout);
    applyLayout();
}

void StringGrid::setColCount(int n) { model_->setSize(n, rowCount()); }
void StringGrid::setRowCount(int n) { model_->setSize(colCount(), n); }

void StringGrid::setFixedCols(int n) {
    fixedCols_ = n;
    applyLayout();
}

void StringGrid::setFixedRows(int n) { model_->setFixedRows(n); }

// The width is kept even for a column not yet present and is applied once the column exists, on
// the next layout.
void StringGrid::setColWidth(int c, int w) {
    if (c < 0) return;
    if (c >= int(widths_.size())) widths_.resize(size_t(c) + 1, 64);
    widths_[size_t(c)] = w;
    if (c < colCount()) {
        setColumnWidth(c, w);
        if (frozen_) frozen_->setColumnWidth(c, w);
    }
    syncFrozen();
}

// Lays out again even if the batch is still open after this end.
void StringGrid::endUpdate() {
    model_->endBatch();
    applyLayout();
}

// Clearing the flag here lets user drags count again once the reset is over.
void StringGrid::applyLayout() {
    resetting_ = false;
    if (!frozen_) return;
    const bool header = model_->fixedRows() > 0;
    horizontalHeader()->setVisible(header);
    frozen_->horizontalHeader()->setVisible(header);
    // The header is as high as one row.
    horizontalHeader()->setFixedHeight(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(verticalHeader()->defaultSectionSize());
    // Borders can be dragged only when the grid is user-resizable; the overlay's header stays
    // fixed.
    horizontalHeader()->setSectionResizeMode(userResizable_ ? QHeaderView::Interactive : QHeaderView::Fixed);
    for (int c = 0; c < colCount(); ++c) {
        const int w = colWidth(c);
        setColumnWidth(c, w);
        if (frozen_) frozen_->setColumnWidth(c, w);
    }
    syncFrozen();
}

// The overlay shows only the first fixedCols_ columns and is as wide as their widths plus 1 pixel
// for its right border line, and as high as the viewport plus the header. Fixed columns 80 and 40
// pixels wide give 121. A total of zero hides the overlay.
void StringGrid::syncFrozen() {
    if (!frozen_) return;
    int frozenWidth = 0;
    for (int c = 0; c < colCount(); ++c) {
        const bool fixed = c < fixedCols_;
        frozen_->setColumnHidden(c, !fixed);
        if (fixed) frozenWidth += colWidth(c);
    }
    if (frozenWidth <= 0) {
        frozen_->hide();
        return;
    }
    frozen_->setGeometry(frameWidth(), frameWidth(), frozenWidth + 1,
                         viewport()->height() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0));
    frozen_->show();
    frozen_->raise();
}

void StringGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    syncFrozen();
}

// Re-fits the overlay whenever the view lays out its headers and scroll bars again.
void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (frozen_) syncFrozen();
}

int StringGrid::row() const {
    const QModelIndex i = currentIndex();
    // With no current cell this returns fixedRows(): 1 when a header is shown, which is the first
    // data row.
    if (!i.isValid()) return fixedRows();
    return i.row() + (fixedRows() > 0 ? 1 : 0);
}

void StringGrid::setRow(int r) {
    const int viewRow = r - (fixedRows() > 0 ? 1 : 0);
    if (viewRow < 0 || viewRow >= model_->rowCount()) return;
    // The current column is kept; otherwise the first column after the frozen ones, clamped to the
    // last column and then to 0. Five columns with one frozen give column 1.
    const int c = currentIndex().isValid() ? currentIndex().column() : std::min(fixedCols_, colCount() - 1);
    const QModelIndex i = model_->index(viewRow, std::max(0, c));
    // Current and selected alike, so the row a command acts on is the row shown highlighted.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void StringGrid::setUserResizable(bool on) {
    userResizable_ = on;
    applyLayout();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    emit dblClick();
}

namespace {
// Any byte outside 32 to 126 fails, including every byte of a multibyte UTF-8 character.
bool plainAscii(QByteArrayView b) {
    for (char ch : b)
        if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) return false;
    return true;
}

// Whether every printable ASCII character has the same advance in this font.
bool uniformAscii(const QFont& f) {
    const QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(QLatin1Char('M'));
    for (char ch = 32; ch < 127; ++ch)
        if (fm.horizontalAdvance(QLatin1Char(ch)) != w) return false;
    return true;
}
}  // namespace

// Returns, in the order of cols, each column's widest text advance in pixels; empty cells are
// skipped, so an empty column gives 0. The uniform-advance test is cached per font key across all
// grids.
std::vector<int> StringGrid::measureColumns(const std::vector<int>& cols) const {
    const QFontMetrics fm(font());
    static QHash<QString, bool> uniformByFont;
    const QString key = font().key();
    auto it = uniformByFont.constFind(key);
    if (it == uniformByFont.constEnd()) it = uniformByFont.insert(key, uniformAscii(font()));
    const bool uniform = *it;

    struct Column {
        int widest = 0;
        QHash<QByteArray, int> seen;  // each distinct text measured once
        QByteArrayView longestAscii;
    };
    std::vector<Column> m(cols.size());
    for (int r = 0; r < rowCount(); ++r) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const QByteArrayView b = model_->cellBytes(cols[i], r);
            if (b.isEmpty()) continue;
            Column& k = m[i];
            if (uniform && plainAscii(b)) {
                // Same advance for every character: among plain texts the longest is the widest.
                if (b.size() > k.longestAscii.size()) k.longestAscii = b;
                continue;
            }
            const QByteArray bytes = b.toByteArray();
            // Other texts are measured once per distinct byte string; repeats are skipped.
            if (k.seen.contains(bytes)) continue;
            const int w = fm.horizontalAdvance(QString::fromUtf8(bytes));
            k.seen.insert(bytes, w);
            k.widest = std::max(k.widest, w);
        }
    }
    std::vector<int> widths;
    for (const Column& k : m) {
        int w = k.widest;
        // The longest plain text is measured just once, at the end, and compared with the widest
        // measured text.
        if (!k.longestAscii.isEmpty())
            w = std::max(w, fm.horizontalAdvance(QString::fromLatin1(k.longestAscii.data(), k.longestAscii.size())));
        widths.push_back(w);
    }
    return widths;
}

// Adds a 15-pixel margin to each width, so a widest text of 90 pixels gives a column 105 wide.
void StringGrid::autoSizeCols(const std::vector<int>& cols) {
    const std::vector<int> w = measureColumns(cols);
    for (size_t i = 0; i < cols.size(); ++i) setColWidth(cols[i], w[i] + 15);
}
