#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

// One fetched result set, kept as the server sent it: every cell's UTF-8 bytes in one arena.
// Large lists (100,000 rows of 25 columns) stay compact and are converted only when read.
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QList<QByteArray> columns) : columns_(std::move(columns)) {}

    const QList<QByteArray>& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return columns_.isEmpty() ? 0 : int((offsets_.size() - 1) / columns_.size()); }

    // Column index by name, case-insensitively; -1 when the result has no such column.
    int columnIndex(QStringView name) const;

    QByteArrayView cell(int row, int col) const {
        const size_t i = size_t(row) * size_t(columns_.size()) + size_t(col);
        return QByteArrayView(arena_.constData() + offsets_[i], qsizetype(offsets_[i + 1] - offsets_[i]));
    }
    bool isNull(int row, int col) const { return nulls_[size_t(row) * size_t(columns_.size()) + size_t(col)]; }

    // Building, cell by cell in row order.
    void reserveBytes(qsizetype n) { arena_.reserve(n); }
    void appendCell(const char* data, size_t len, bool null);
    void appendCell(const QString& text) {
        const QByteArray b = text.toUtf8();
        appendCell(b.constData(), size_t(b.size()), false);
    }
    void appendNull() { appendCell(nullptr, 0, true); }

    qsizetype byteSize() const { return arena_.size(); }

private:
    QList<QByteArray> columns_;
    QByteArray arena_;
    std::vector<uint32_t> offsets_{0};
    std::vector<bool> nulls_;
};
