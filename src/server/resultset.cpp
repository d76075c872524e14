/*
 * Looks up columns by name and adds cells to a ResultSet's arena.
 */
#include "server/resultset.h"

#include "server/errors.h"

int ResultSet::columnIndex(QStringView name) const {
    for (int i = 0; i < columns_.size(); ++i) {
        if (QString::fromUtf8(columns_[i]).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void ResultSet::appendCell(const char* data, size_t len, bool null) {
    // Offsets are 32-bit, so the arena is capped at UINT32_MAX bytes.
    if (size_t(arena_.size()) + len > UINT32_MAX) throw ServerError(QStringLiteral("Hasil data terlalu besar"));
    if (len) arena_.append(data, qsizetype(len));
    offsets_.push_back(uint32_t(arena_.size()));
    nulls_.push_back(null);
}
