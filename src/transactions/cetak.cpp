/*
 * Reads a document's printable note through one stored-procedure call and renders it as HTML for
 * the print preview. read walks the result rows and sorts them by their "baris" column into the
 * header, the item lines and the signing officials. compose turns the filled Note into a
 * QTextDocument: a header table, a numbered line table with totals, and a signature row. print
 * chains the two and opens printing::preview.
 */
#include "transactions/cetak.h"

#include <QTextDocument>

#include "server/query.h"
#include "services/operation.h"
#include "widgets/printing.h"
#include "widgets/seams.h"

namespace cetak {

using printing::esc;

bool read(const QString& transUuid, Note& note) {
    bool found = false;
    const bool ran = op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, kCall, {{QStringLiteral("var_uuid"), transUuid}});
        q.open();
        Note n;
        auto f = [&q](const char* column) { return q.fieldByName(QString::fromLatin1(column)).asString(); };
        // Rows may come in any order; a row whose baris is none of the three kinds is skipped.
        for (; !q.eof(); q.next()) {
            const QString baris = f("baris");
            if (baris == QLatin1String("kepala")) {
                // Only a header row counts as finding the document; lines without a header leave
                // note untouched and make read return false.
                found = true;
                n.judul = f("judul");
                n.unit = f("unit_nama");
                n.nomor = f("trans_no");
                n.tanggal = f("tanggal");
                n.lawanLabel = f("lawan_label");
                n.lawan = f("lawan");
                n.keterangan = f("keterangan");
                n.status = f("status_transaksi");
                n.jumlah = f("jumlah_teks");
                n.nilai = f("nilai_teks");
            } else if (baris == QLatin1String("baris")) {
                // Seven cells, in the order compose writes them after the row number, matching its
                // header columns Sediaan through Nilai.
                n.lines << QStringList{f("sediaan_nama"), f("satuan_nama"), f("batch"),     f("tanggal_expired"),
                                       f("jumlah_teks"),  f("harga_teks"),  f("nilai_teks")};
            } else if (baris == QLatin1String("ttd")) {
                n.officials << Official{f("nama"), f("nip"), f("jabatan")};
            }
        }
        // Assigned only after the whole result is read, so an exception midway leaves the caller's
        // note as it was.
        if (found) note = n;
    });
    // A failed run has already shown its own warning; this one is only for a run that found no
    // header row.
    if (ran && !found) msg::warning(QStringLiteral("Data tidak tersedia!"));
    return ran && found;
}

void compose(const Note& n, QTextDocument& doc) {
    QString h = QStringLiteral("<h2 align=\"center\">") + esc(n.judul) + QStringLiteral("</h2>") +
                QStringLiteral("<p align=\"center\">") + esc(n.unit) + QStringLiteral("</p>") +
                QStringLiteral("<table cellpadding=\"2\">");
    auto row = [&h](const QString& label, const QString& value) {
        h += QStringLiteral("<tr><td>") + esc(label) + QStringLiteral("</td><td>: ") + esc(value) +
             QStringLiteral("</td></tr>");
    };
    row(QStringLiteral("Nomor"), n.nomor);
    row(QStringLiteral("Tanggal"), n.tanggal);
    row(n.lawanLabel, n.lawan);
    row(QStringLiteral("Keterangan"), n.keterangan);
    row(QStringLiteral("Status"), n.status);
    h += QStringLiteral("</table><br/><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    for (const char* c : {"No.", "Sediaan", "Satuan", "Batch", "Kedaluwarsa", "Jumlah", "Harga Perolehan", "Nilai"})
        h += QStringLiteral("<th>") + QString::fromLatin1(c) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>");
    for (qsizetype i = 0; i < n.lines.size(); ++i) {
        h += QStringLiteral("<tr><td>") + QString::number(i + 1) + QStringLiteral("</td>");
        for (const QString& cell : n.lines[i]) h += QStringLiteral("<td>") + esc(cell) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>");
    }
    // The total row spans the first five columns (No. to Kedaluwarsa), then puts jumlah under
    // Jumlah, nothing under Harga Perolehan and nilai under Nilai.
    h += QStringLiteral("<tr><td colspan=\"5\"><b>Jumlah</b></td><td><b>") + esc(n.jumlah) +
         QStringLiteral("</b></td><td></td><td><b>") + esc(n.nilai) + QStringLiteral("</b></td></tr></table><br/>");
    // The signature block: one column per official; without one, two empty signature lines.
    QList<Official> signers = n.officials;
    if (signers.isEmpty()) signers = {Official{}, Official{}};
    h += QStringLiteral("<table width=\"100%\" cellpadding=\"4\"><tr>");
    for (const Official& o : signers) {
        h += QStringLiteral("<td align=\"center\">") + esc(o.jabatan) +
             QStringLiteral("<br/><br/><br/><br/>( ") +
             (o.nama.isEmpty() ? QStringLiteral("____________________") : esc(o.nama)) +
             QStringLiteral(" )<br/>NIP. ") + esc(o.nip) + QStringLiteral("</td>");
    }
    h += QStringLiteral("</tr></table>");
    doc.setHtml(h);
}

void print(QWidget* parent, const QString& transUuid) {
    Note note;
    if (!read(transUuid, note)) return;
    // Only informs; printing goes on with the two empty signature columns compose supplies.
    if (note.officials.isEmpty()) msg::information(kNoOfficial);
    QTextDocument doc;
    compose(note, doc);
    printing::preview(parent, doc, note.judul + QStringLiteral(" ") + note.nomor, note.judul + u' ' + note.nomor);
}

}  // namespace cetak
