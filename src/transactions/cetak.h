#pragma once
// "Cetak" of a document list: the selected document as its unit's note ("Surat Bukti Barang Keluar" for
// the outbound kinds, "Berita Acara Penerimaan Barang" for the inbound ones) with the header, the lines,
// the totals and the signature block of the unit's signing officials (the Specimen list), read in one call
// and shown in the print preview, from which it is printed or saved as PDF.
#include <QList>
#include <QString>
#include <QStringList>

#include "server/statement.h"

class QTextDocument;
class QWidget;

namespace cetak {

inline const QString kCall = callText(QStringLiteral("laporan_cetak_dokumen"), {QStringLiteral("var_uuid")});
inline const QString kNoOfficial = QStringLiteral(
    "Penandatangan untuk unit ini belum ada. Tambahkan melalui menu Setting > Specimen; dokumen dicetak dengan "
    "tempat tanda tangan kosong.");

struct Official {
    QString nama, nip, jabatan;
};

struct Note {
    QString judul, unit, nomor, tanggal, lawanLabel, lawan, keterangan, status, jumlah, nilai;
    QList<QStringList> lines;  // sediaan, unit of measure, batch, expiry, quantity, acquisition value, value
    QList<Official> officials;
};

// Reads the document as one operation; false (with the operation's message) when it could not be read or
// does not exist.
bool read(const QString& transUuid, Note& note);

// The note as a printable document.
void compose(const Note& note, QTextDocument& doc);

// "Cetak": reads, says when the unit has no official, and shows the preview.
void print(QWidget* parent, const QString& transUuid);

}  // namespace cetak
