/*
 * Holds the single process-wide caller table: addRow inserts a row or replaces one by (lookup,
 * pemanggil), findCaller and writeBack search it in order, and PickedRow reads grid cells with
 * guards against missing rows and columns.
 */
#include "lookups/callers.h"

#include "widgets/stringgrid.h"

namespace lookup {

namespace {
// A function-local static, so the table exists on first use whichever registration runs first.
std::vector<CallerRow>& rows() {
    static std::vector<CallerRow> all;
    return all;
}
}  // namespace

QString PickedRow::cell(int col) const {
    // An empty result leaves the current row at -1 or past the end; every such case gives empty
    // text without touching the grid.
    if (!grid_ || col < 0 || row_ < 0 || col >= grid_->colCount() || row_ >= grid_->rowCount()) return {};
    return grid_->cell(col, row_);
}

QString PickedRow::join(const std::vector<int>& cols) const {
    QString out;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) out += u' ';
        out += cell(cols[i]);
    }
    return out;
}

void addRow(CallerRow row) {
    for (CallerRow& r : rows())
        if (r.lookup == row.lookup && r.pemanggil == row.pemanggil) {
            // A repeated key is overwritten in place, so callerIds keeps the order of first
            // registration.
            r = std::move(row);
            return;
        }
    rows().push_back(std::move(row));
}

const CallerRow* findCaller(const QString& lookupClass, const QString& pemanggil) {
    if (pemanggil.isEmpty()) return nullptr;
    // The returned pointer points into the vector, and a later addRow that appends may invalidate
    // it.
    for (const CallerRow& r : rows())
        if (r.lookup == lookupClass && r.pemanggil == pemanggil) return &r;
    return nullptr;
}

QStringList callerIds(const QString& lookupClass) {
    QStringList ids;
    for (const CallerRow& r : rows())
        if (r.lookup == lookupClass) ids << r.pemanggil;
    return ids;
}

bool writeBack(const QString& lookupClass, const QString& pemanggil, const PickedRow& row) {
    const CallerRow* r = findCaller(lookupClass, pemanggil);
    if (!r) return false;
    r->write(row);
    return true;
}

}  // namespace lookup
