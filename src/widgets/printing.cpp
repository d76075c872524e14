/*
 * Renders grids as HTML tables in a QTextDocument and sends the document to a preview or a PDF
 * file, on A4 with 15 mm margins. gridTable builds the table. preview shows the document and adds
 * a save-as-PDF action, which goes through askAndSavePdf and then savePdf.
 */
#include "widgets/printing.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QToolBar>

#include "widgets/gridexport.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace printing {
namespace {

void setUp(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString gridTable(const StringGrid* grid) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    for (int r = 0; r < grid->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < grid->colCount(); ++c) {
            // Hidden columns are left out as in the exports; row 0 becomes header cells, and every
            // text is HTML-escaped.
            if (grid->colWidth(c) <= 0) continue;
            html += r == 0 ? QStringLiteral("<th>") + esc(grid->cell(c, r)) + QStringLiteral("</th>")
                           : QStringLiteral("<td>") + esc(grid->cell(c, r)) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

bool savePdf(QTextDocument& doc, const QString& path) {
    {
        // A folder that does not exist or may not be written is found before the printer would fail quietly.
        QFile probe(path);
        // Opening for writing creates or empties the file; the probe closes at the end of the
        // block, before the printer writes the same path.
        if (!probe.open(QIODevice::WriteOnly)) {
            msg::warning(QStringLiteral("File tidak dapat disimpan: ") + QDir::toNativeSeparators(path) +
                         QStringLiteral("\n") + probe.errorString());
            return false;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUp(printer);
    // The document is laid out again for the printer's page and resolution.
    doc.print(&printer);
    return true;
}

bool askAndSavePdf(QWidget* parent, QTextDocument& doc, const QString& fileBase) {
    const QString path = save_dialog::ask(parent, kSimpanPdf, gridexport::fileName(fileBase) + QStringLiteral(".pdf"),
                                          QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return false;
    if (!savePdf(doc, path)) return false;
    msg::information(QStringLiteral("Dokumen disimpan ke ") + QDir::toNativeSeparators(path));
    return true;
}

void preview(QWidget* parent, QTextDocument& doc, const QString& title, const QString& fileBase) {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(title);
    // The document is printed again each time the preview asks for its pages.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc](QPrinter* p) { doc.print(p); });
    // The PDF action goes on the first toolbar found; without a toolbar the preview has no such
    // action.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(kSimpanPdf);
        pdf->setObjectName(QStringLiteral("actSimpanPdf"));
        // The file dialog is parented to the preview, and `doc` is captured by reference while the
        // modal dialog runs.
        QObject::connect(pdf, &QAction::triggered, &dialog,
                         [&dialog, &doc, fileBase] { askAndSavePdf(&dialog, doc, fileBase); });
    }
    modal::exec(&dialog);
}

}  // namespace printing
