#pragma once
#include <QString>

class QTextDocument;
class QWidget;
class StringGrid;

// Printing of the screens' documents (a note, a report): a print preview window from which the document
// is printed, or saved as PDF ("Simpan PDF" in the preview's tool bar), on A4.
namespace printing {

inline const QString kSimpanPdf = QStringLiteral("Simpan PDF");

// Shows the document in the print preview window (modally, through the modal seam), titled `title`; the
// PDF's suggested file name is `fileBase`.pdf.
void preview(QWidget* parent, QTextDocument& doc, const QString& title, const QString& fileBase);

// Writes the document as a PDF file; a file that cannot be written gives a warning naming it. True when
// written.
bool savePdf(QTextDocument& doc, const QString& path);

// Asks for a PDF file name (`fileBase`.pdf suggested) and writes the document there; false when cancelled
// or not written.
bool askAndSavePdf(QWidget* parent, QTextDocument& doc, const QString& fileBase);

// HTML-escaped text.
QString esc(const QString& text);

// The grid's shown columns as an HTML table, header row bold; cells as shown.
QString gridTable(const StringGrid* grid);

}  // namespace printing
