#pragma once
#include <QLabel>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Query;
class StringGrid;

// The shape an empty result leaves the grid in.
enum class EmptyShape {
    A,  // 1 column, 1 row, no fixed column or row, column 0 set to 0 wide
    B,  // as A, but column 0 keeps its width
    C,  // 2 columns, 1 row, 1 fixed column, no fixed row, columns 0 and 1 set to 0 wide
};

// The text in the numbering column: the row's record number.
inline const QString kRecNo = QStringLiteral("#recno");

// One column of a result grid.
struct GridColumn {
    QString caption;                  // header text; empty for hidden columns
    QString source;                   // result column, or kRecNo
    int width = 0;                    // initial width (0: hidden)
    bool autoSize = false;            // sized to its widest text after the rows are written
    std::optional<int> finalWidth{};  // width set again after the rows are written (hidden: 0 by default)
    int maxWidth = 0;                 // an auto-sized column at most this wide (0: as wide as its text)
};

// A screen's column table and the choices of its family.
struct GridLayout {
    std::vector<GridColumn> columns;
    int fixedCols = 1;
    EmptyShape empty = EmptyShape::A;
    bool initialWidths = true;  // document lists do not set widths before writing the rows
    // The final widths and the auto-sizing run only when the grid has more than this many rows, header
    // included (line lists and the sediaan list use 1).
    int finalStepMinRows = 0;

    // The grid column that shows result column `source`, or -1.
    int columnOf(const QString& source) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].source == source) return int(i);
        return -1;
    }
    // The result columns whose texts together identify a record: the record selected before a fill is found
    // again by them after it. Empty: the grid's first column.
    QStringList keySources{};
};

// Fills the grid from the opened query by the one routine every list uses; sets the count label
// ("Jumlah data : N") when given. Afterwards the record that was current before the fill, found by its key,
// is current and shown selected; when it is gone, the first record is. Every result column is looked up before anything changes, so a result
// without one leaves grid and label as they were (and throws ServerError). Returns the record count.
int fillGrid(StringGrid* grid, Query& query, const GridLayout& layout, QLabel* count = nullptr);

// Gives the grid the empty-result shape.
void applyEmptyShape(StringGrid* grid, EmptyShape shape);

// "Jumlah Data : 0", the count label before the first fill.
inline const QString kCountInitial = QStringLiteral("Jumlah Data : 0");
inline QString countText(int n) {
    return QStringLiteral("Jumlah data : ") + QString::number(n);
}

// Money on labels: "Rp. " + the server's amount text trimmed + ",-"; "Rp. 0,-" without an amount.
QString moneyText(const QString& serverAmount);
inline const QString kMoneyZero = QStringLiteral("Rp. 0,-");
