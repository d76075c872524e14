#pragma once
#include <QString>

class PageScreen;
class QPushButton;
class QWidget;
class StringGrid;

// A grid saved as a file, as the user sees it: the columns shown (wider than 0) under their headers, each
// cell's text as shown. CSV: UTF-8 with a byte-order mark (so a spreadsheet reads it as UTF-8), fields
// separated by ";" (the list separator where the comma is the decimal mark, as in "12.500,00"), a field
// with a separator, a quote, a line break or blanks at its ends between double quotes (quotes doubled),
// lines ended by CR LF.
namespace gridexport {

QByteArray csv(const StringGrid* grid);

// Asks for a file name (`baseName`.csv suggested) and writes the grid there. A file that cannot be written
// gives a warning naming it and the reason, and nothing is left half-written. True when the file was written.
bool saveAs(QWidget* parent, const StringGrid* grid, const QString& baseName);

inline const QString kCaption = QStringLiteral("Export");
// The "Export" button of a screen's list: saves `grid`, named after the screen's page caption.
QPushButton* button(PageScreen* screen, QWidget* parent, const StringGrid* grid);
// A caption as a file name: the characters a file name may not hold become "-".
QString fileName(const QString& caption);

}  // namespace gridexport
