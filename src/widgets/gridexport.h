#pragma once
#include <QDate>
#include <QString>
#include <optional>

class PageScreen;
class QPushButton;
class QWidget;
class StringGrid;

// A grid saved as a file, as the user sees it: the columns shown (wider than 0) under their headers, each
// cell's text as shown. CSV: UTF-8 with a byte-order mark (so a spreadsheet reads it as UTF-8), fields
// separated by ";" (the list separator where the comma is the decimal mark, as in "12.500,00"), a field
// with a separator, a quote, a line break or blanks at its ends between double quotes (quotes doubled),
// lines ended by CR LF. XLSX (an Excel workbook, one sheet "Data"): the header row in bold, then each cell
// typed by its column: a column whose every filled cell is a number as shown ("1.250", "430.125,00", "-3",
// "125", up to 15 digits) holds numbers, one whose every filled cell is a day ("01-03-2026", "01/03/2026")
// holds dates shown
// dd/mm/yyyy, any other column text exactly as shown.
namespace gridexport {

QByteArray csv(const StringGrid* grid);

// The kind of a grid column's cells in a workbook.
enum class CellType { Text, Number, Date };
CellType columnType(const StringGrid* grid, int col);
// A number or a day as shown, read back; nullopt when the text is not one.
std::optional<double> numberOf(const QString& shown);
QDate dateOf(const QString& shown);

// Writes the grid as an XLSX workbook to `path`, whole or not at all. Empty on success, else the reason.
QString writeXlsx(const StringGrid* grid, const QString& path);

inline const QString kFilter = QStringLiteral("CSV (*.csv);;Excel (*.xlsx)");

// Asks for a file name (`baseName`.csv suggested; the filter offers CSV and Excel) and writes the grid there,
// as a workbook when the name ends in ".xlsx", else as CSV. A file that cannot be written gives a warning
// naming it and the reason, and nothing is left half-written. True when the file was written.
bool saveAs(QWidget* parent, const StringGrid* grid, const QString& baseName);

inline const QString kCaption = QStringLiteral("Export");
// The "Export" button of a screen's list: saves `grid`, named after the screen's page caption.
QPushButton* button(PageScreen* screen, QWidget* parent, const StringGrid* grid);
// A caption as a file name: the characters a file name may not hold become "-".
QString fileName(const QString& caption);

}  // namespace gridexport
