#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QTableView>
#include <functional>
#include <vector>

// Cells of a string grid in one compact store: every text's UTF-8 bytes in one arena, converted to
// QString only when the view asks for a cell.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    int colCount() const { return cols_; }
    int gridRowCount() const { return rows_; }
    void setSize(int cols, int rows);  // keeps the cells that still fit
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);

    QString cell(int c, int r) const;
    QByteArrayView cellBytes(int c, int r) const;
    void setCell(int c, int r, const QString& text) {
        const QByteArray b = text.toUtf8();
        setCellBytes(c, r, b);
    }
    void setCellBytes(int c, int r, QByteArrayView bytes);
    void clearAll();
    // Room for this many bytes of text, so that a fill grows the store once.
    void reserveBytes(qsizetype n) { arena_.reserve(n); }

    // Changes between begin and end reach the view as one model reset.
    void beginBatch();
    void endBatch();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    qsizetype memoryBytes() const;

    // The background of a record cell (column, row counted with the header), or an invalid colour for the
    // view's own; none by default.
    std::function<QColor(int c, int r)> background;

private:
    struct Ref {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    void changed();
    int cols_ = 5;
    int rows_ = 5;
    int fixedRows_ = 1;
    std::vector<Ref> cells_ = std::vector<Ref>(25);
    QByteArray arena_;
    int batch_ = 0;
};

// The one grid of every list and lookup, with the string-grid vocabulary of the screens.
// Row 0 is the header when there is one fixed row; fixed columns stay put while the rest scrolls.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    int colCount() const { return model_->colCount(); }
    int rowCount() const { return model_->gridRowCount(); }
    void setColCount(int n);
    void setRowCount(int n);
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return model_->fixedRows(); }
    void setFixedCols(int n);
    void setFixedRows(int n);
    QString cell(int c, int r) const { return model_->cell(c, r); }
    void setCell(int c, int r, const QString& text) { model_->setCell(c, r, text); }
    int colWidth(int c) const { return c < int(widths_.size()) ? widths_[c] : 64; }
    void setColWidth(int c, int w);
    // The current row: the row of the focused cell, counted with the fixed rows.
    int row() const;
    // Makes row r current and shows it as the only selection, scrolled into view.
    void setRow(int r);
    // Whether the user may drag column borders.
    void setUserResizable(bool on);

    // Width in pixels of the widest text of the column over every row, header included.
    int measureColumn(int c) const { return measureColumns({c}).front(); }
    // The same for several columns in one walk over the rows (the cells are stored row by row).
    std::vector<int> measureColumns(const std::vector<int>& cols) const;
    // Sets the column to its widest text plus 15 pixels.
    void autoSizeCol(int c) { autoSizeCols({c}); }
    void autoSizeCols(const std::vector<int>& cols);

    GridModel* gridModel() const { return model_; }
    // Several changes shown as one.
    void beginUpdate() { model_->beginBatch(); }
    void endUpdate();

    // The grid font: fixed-pitch "Consolas", 11 pixels at 96 dpi, scaled with the screen.
    static QFont gridFont();

signals:
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;

private:
    void applyLayout();
    void syncFrozen();
    GridModel* model_;
    QTableView* frozen_ = nullptr;  // shows the visible fixed columns over the scrolling part
    std::vector<int> widths_;
    int fixedCols_ = 1;
    bool userResizable_ = true;
    bool resetting_ = false;  // between the model's reset and the layout applied after it
};
