/*
 * Moves an opened query's result into a StringGrid. fillGrid first resolves each layout column to
 * a result column. Then it either gives the grid an empty shape through applyEmptyShape, or
 * rewrites the header and rows as UTF-8 bytes and sizes the columns. Last, it restores the
 * previously selected record by comparing key texts built with rowKey. The selected row's key is
 * read before the grid is cleared, so that order must stay.
 */
#include "widgets/gridfill.h"

#include "server/errors.h"
#include "server/query.h"
#include "widgets/stringgrid.h"

void applyEmptyShape(StringGrid* g, EmptyShape shape) {
    // The changes are grouped between beginUpdate and endUpdate, and the old cells are cleared
    // before the counts change.
    g->beginUpdate();
    g->gridModel()->clearAll();
    if (shape == EmptyShape::C) {
        g->setColCount(2);
        g->setRowCount(1);
        g->setFixedCols(1);
        g->setFixedRows(0);
        g->setColWidth(0, 0);
        g->setColWidth(1, 0);
    } else {
        g->setColCount(1);
        g->setRowCount(1);
        g->setFixedCols(0);
        g->setFixedRows(0);
        if (shape == EmptyShape::A) g->setColWidth(0, 0);
    }
    g->endUpdate();
}

// The key texts of a grid row, joined by a separator no key holds.
static QByteArray rowKey(const GridModel* m, const std::vector<int>& cols, int r) {
    QByteArray key;
    for (int c : cols) {
        key += m->cellBytes(c, r);
        // The separator ends every key text, so "ab" then "c" and "a" then "bc" give different
        // keys.
        key += '\x1f';
    }
    return key;
}

int fillGrid(StringGrid* g, Query& q, const GridLayout& l, QLabel* count) {
    const ResultSet& rs = q.result();
    std::vector<int> src(l.columns.size(), -1);
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const QString& s = l.columns[i].source;
        if (s.isEmpty() || s == kRecNo) continue;
        src[i] = rs.columnIndex(s);
        // Thrown before the label or the grid is touched, so a missing field leaves both as they
        // were.
        if (src[i] < 0) throw ServerError(QStringLiteral("Field '%1' not found").arg(s));
    }
    const int n = q.recordCount();
    if (count) count->setText(countText(n));
    if (n == 0) {
        applyEmptyShape(g, l.empty);
        return 0;
    }
    const int ncols = int(l.columns.size());
    // The record the user sees selected now; only a grid with a header holds records.
    const bool hadRecord = g->fixedRows() > 0 && g->rowCount() > 1;
    std::vector<int> keyColumns;
    for (const QString& k : l.keySources) keyColumns.push_back(l.columnOf(k));
    if (keyColumns.empty()) keyColumns.push_back(0);
    const QByteArray selected = hadRecord ? rowKey(g->gridModel(), keyColumns, g->row()) : QByteArray();
    g->beginUpdate();
    g->gridModel()->clearAll();
    g->setColCount(ncols);
    // One row per record plus header row 0; recNo indexes rows directly, so record 1 fills row 1
    // from result row 0.
    g->setRowCount(n + 1);
    g->setFixedCols(l.fixedCols);
    g->setFixedRows(1);
    if (l.initialWidths)
        for (int c = 0; c < ncols; ++c) g->setColWidth(c, l.columns[size_t(c)].width);
    GridModel* m = g->gridModel();
    m->reserveBytes(rs.byteSize() + qsizetype(n) * 8 + 4096);
    for (int c = 0; c < ncols; ++c) m->setCellBytes(c, 0, l.columns[size_t(c)].caption.toUtf8());
    for (q.first(); !q.eof(); q.next()) {
        const int r = q.recNo();
        for (int c = 0; c < ncols; ++c) {
            if (l.columns[size_t(c)].source == kRecNo) {
                m->setCellBytes(c, r, QByteArray::number(r));
            } else if (src[size_t(c)] >= 0) {
                m->setCellBytes(c, r, rs.cell(r - 1, src[size_t(c)]));
            }
        }
    }
    g->endUpdate();
    // With finalStepMinRows 1, a single record makes 2 rows and the step runs; with the default 0
    // it always runs.
    if (g->rowCount() > l.finalStepMinRows) {
        for (int c = 0; c < ncols; ++c)
            if (const GridColumn& col = l.columns[size_t(c)]; col.finalWidth) {
                g->setColWidth(c, *col.finalWidth);
            } else if (col.width == 0) {
                g->setColWidth(c, 0);  // hidden columns stay hidden
            }
        std::vector<int> sized;  // measured together: one walk over the rows
        for (int c = 0; c < ncols; ++c)
            if (l.columns[size_t(c)].autoSize) sized.push_back(c);
        g->autoSizeCols(sized);
        // The cap applies after measuring: a column measured at 300 with maxWidth 200 is set to
        // 200.
        for (int c : sized)
            if (const int most = l.columns[size_t(c)].maxWidth; most > 0 && g->colWidth(c) > most)
                g->setColWidth(c, most);
    }
    // The first record is used when nothing was selected or its key is gone; when keys repeat, the
    // first match wins.
    int current = 1;
    if (hadRecord)
        for (int r = 1; r <= n; ++r)
            if (rowKey(m, keyColumns, r) == selected) {
                current = r;
                break;
            }
    g->setRow(current);
    return n;
}

QString moneyText(const QString& serverAmount) {
    return QStringLiteral("Rp. ") + serverAmount.trimmed() + QStringLiteral(",-");
}
