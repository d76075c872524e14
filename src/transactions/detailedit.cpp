/*
 * Builds the dialogs that add or change one line of a document, plus the number parsing and
 * formatting they use. LineEdit sets up the shared header rows and the sediaan picker on a single
 * tab page. InboundLineEdit adds supplier pickers, batch, expiry, quantity and the price
 * computation; OutboundLineEdit shows the chosen batch and asks only for a quantity. Each subclass
 * calls finishDialog last so its Simpan button and Tutup bar follow its own rows. load fills a
 * dialog from a line's query row, and btSimpanClick validates, sends a linesql statement in one
 * op::run, and on success refreshes through saved().
 */
#include "transactions/detailedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "lookups/callers.h"
#include "lookups/lookups.h"
#include "lookups/pilihsediaan.h"
#include "server/errors.h"
#include "server/query.h"
#include "services/operation.h"
#include "services/session.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"
#include "widgets/textlimit.h"

// ---------------------------------------------------------------------------------------------------------
// Numbers

namespace linenum {

// Accepts only plain decimal text with an optional sign, fraction and exponent, blanks around it
// allowed: "1.", ".5" and "2e3" pass, "1,5", "0x10" and "" do not.
std::optional<long double> parse(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][-+]?[0-9]+)?\\s*$"));
    if (!kNumber.match(text).hasMatch()) return std::nullopt;
    QByteArray b = text.trimmed().toLatin1();
    // from_chars takes a leading minus but not a plus, so the plus the pattern allows is dropped
    // here.
    if (b.startsWith('+')) b.remove(0, 1);
    long double v = 0;
    const auto r = std::from_chars(b.constData(), b.constData() + b.size(), v);
    // Refuses text that from_chars stops short of or cannot hold, and any infinite result, so a
    // huge exponent such as 1e99999 gives nullopt rather than infinity.
    if (r.ec != std::errc() || r.ptr != b.constData() + b.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Formats like printf's %.15g: 2.5 gives "2.5", 1/3 gives "0.333333333333333"; zero, including
// negative zero, is returned as "0" before formatting.
QString general(long double value) {
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    // r.ptr marks the end of what to_chars wrote; buf is not terminated.
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    // "1e+20" is written "1E20", "1e-05" is written "1E-5".
    const qsizetype e = s.indexOf(u'e');
    if (e < 0) return s;
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    // Drops the sign character, which to_chars always writes right after the e.
    exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
    return s.left(e) + QStringLiteral("E") + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString fixed2(long double value) {
    // The value is first taken to 18 significant decimal digits, then rounded to two decimals with a half
    // going away from zero, so 0.025 gives 0.03 as on paper (and as the server rounds), whatever binary
    // neighbour of 0.025 the arithmetic produced.
    const bool negative = value < 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    const std::string_view s(buf, size_t(r.ptr - buf));  // "d.ddddddddddddddddde+XX"
    const size_t epos = s.find('e');
    std::string digits;
    // Collects the 18 significant digits without the point, d0 first.
    for (char c : s.substr(0, epos))
        if (c != '.') digits += c;
    int exponent = 0;
    // Reads the exponent after the e, stepping past a plus because from_chars does not take one.
    std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    // digits d0 d1 ... with the decimal point after `point` of them (which may lie outside the digits).
    const int point = exponent + 1;
    // Example: 0.025 gives digits "25…" with exponent -2, so point is -1 and keep is 1; kept is
    // "2", the next digit 5 rounds it to "3", padding makes "003", and the result is "0.03". For
    // 123.456, exponent 2 gives keep 5, kept "12345", the next digit 6 rounds to "12346", giving
    // "123.46".
    const int keep = point + 2;  // digits kept up to the hundredths
    std::string kept;            // the kept digits, from the 10^(point-1) place down to the hundredths
    // keep is 0 for values from 0.001 up to 0.01 and negative below that; kept then starts empty,
    // so 0.004 gives "0.00" and 0.005 rounds up from nothing to "0.01".
    if (keep > 0) {
        kept = digits.substr(0, size_t(std::min<int>(keep, int(digits.size()))));
        // Pads with zeros when the hundredths lie beyond the 18 digits, as for values of 10^16 and
        // more.
        kept.append(size_t(std::max(0, keep - int(digits.size()))), '0');
    }
    // The first dropped digit decides; when keep reaches the digit count, nothing is dropped and
    // nothing rounds.
    const bool roundUp = keep >= 0 && keep < int(digits.size()) && digits[size_t(keep)] >= '5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
        if (i >= 0) {
            ++kept[size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
        }
    }
    // Pads to at least one whole digit and two cents, so "3" becomes "003" and reads 0.03.
    if (kept.size() < 3) kept.insert(0, 3 - kept.size(), '0');
    // All but the last two kept digits form the whole part.
    std::string whole = kept.substr(0, kept.size() - 2);
    const size_t nz = whole.find_first_not_of('0');
    // Strips leading zeros of the whole part, leaving "0" when no other digit remains.
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    const std::string cents = kept.substr(kept.size() - 2);
    const bool zero = whole == "0" && cents == "00";
    // No minus for a value that rounds to zero, so -0.004 gives "0.00", not "-0.00".
    const std::string out = ((negative && !zero) ? "-" : "") + whole + "." + cents;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace linenum

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A quantity: right-aligned, initially 0, as large in either direction as a line's quantity may be (the sign
// is the server's to judge).
constexpr qint64 kMaxJumlah = 999999999;
IntegerBox* integerEdit(const QString& name, QWidget* parent) {
    return integerBox(name, -kMaxJumlah, kMaxJumlah, parent, 120);
}

// What the price columns of a line hold: the unit price below 10^14 with four decimals, the attribution up
// to 10000 percent; neither below 0.
// (The unit price is sent with 15 significant digits, so its largest is 99999999999999.9, not .9999.)
constexpr long double kMaxHarga = 99999999999999.9L;
// The same bound as kMaxHarga, written as the out-of-range message shows it.
const QString kMaxHargaText = QStringLiteral("99999999999999.9");
constexpr long double kMaxAtribusi = 10000;

const QString kJumlahKosong = QStringLiteral("Jumlah tidak boleh kosong!");

// An emptied quantity box is refused as empty, a number beyond a line's range as out of range.
bool quantityOk(IntegerBox* box, const QString& field, bool zeroIsEmpty) {
    // A missing number, or a 0 when zeroIsEmpty is set, shows the empty message; the outbound
    // dialog passes true, the inbound one false.
    const auto n = box->number();
    if (!n || (zeroIsEmpty && *n == 0)) {
        msg::warning(kJumlahKosong);
        box->setFocus();
        return false;
    }
    return box->checkRange(field, msg::Kind::Warning);
}

// A decimal number edit: its text is read as a number when computing and saving.
QLineEdit* decimalEdit(const QString& name, QWidget* parent) {
    // Starts at "0" so an untouched field parses and computes as zero.
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(160);
    return e;
}

// Narrows a 64-bit column value for an int setter, throwing a ServerError that quotes the column's
// own text when the value lies outside the accepted range.
int toInt(qint64 v, const Query& q, const QString& column) {
    if (v < std::numeric_limits<int>::min() + 1 || v > std::numeric_limits<int>::max())
        throw ServerError(QStringLiteral("'%1' is not a valid integer value").arg(q.fieldByName(column).asString()));
    return int(v);
}

const QString kPilihSediaan = QStringLiteral("Pilih dulu Sediaannya!");

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Both dialogs

LineEdit::LineEdit(const DocKind& kind, QWidget* parent) : QDialog(parent), kind_(kind), line_(::lineKind(kind.id)) {
    // The object name is the kind's detailEditClass without its first character.
    setObjectName(kind.detailEditClass.mid(1));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    // Held fixed only until finishDialog, which switches the constraint back once the size is set.
    v->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border, sized to what it shows
    pg1 = new QTabWidget(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    auto* page = new QWidget(pg1);
    grid_ = new QGridLayout(page);
    grid_->setContentsMargins(16, 12, 16, 12);
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(6);
    grid_->setColumnMinimumWidth(1, 360);
    pg1->addTab(page, QString());
    v->addWidget(pg1);

    // Inbound kinds show the counterpart row after Keterangan; other kinds show it right after
    // Nama Unit.
    const bool inbound = kind.lineFamily == LineFamily::Inbound;
    lbNamaUnit = headerLabel(QStringLiteral("lbNamaUnit"));
    lbCounterpart = headerLabel(line_.dialogCounterpartLabel);
    lbTanggal = headerLabel(QStringLiteral("lbTanggal"));
    lbSBBK = headerLabel(QStringLiteral("lbSBBK"));
    lbKeterangan = headerLabel(QStringLiteral("lbKeterangan"));
    addRow(QStringLiteral("Nama Unit"), lbNamaUnit);
    if (!inbound) addRow(line_.dialogCounterpartCaption, lbCounterpart);
    addRow(QStringLiteral("Tanggal"), lbTanggal);
    addRow(QStringLiteral("No. SBBK"), lbSBBK);
    addRow(QStringLiteral("Keterangan"), lbKeterangan);
    if (inbound) addRow(line_.dialogCounterpartCaption, lbCounterpart);
    addSeparator();

    btPilihSediaan = flatButton(QStringLiteral("btPilihSediaan"), QStringLiteral("Pilih Sediaan"), page);
    lbNamaSediaan = label(QStringLiteral("lbNamaSediaan"), QString(), page);
    addRow(btPilihSediaan, lbNamaSediaan);
    connect(btPilihSediaan, &QPushButton::clicked, this, &LineEdit::btPilihSediaanClick);
    guardEscape(this);
}

QLabel* LineEdit::headerLabel(const QString& name) {
    // Header labels start as "-" and sit on the tab page.
    return label(name, QStringLiteral("-"), pg1->widget(0));
}

// A caption string becomes a plain label in the left column.
void LineEdit::addRow(const QString& caption, QWidget* value) {
    addRow(new QLabel(caption, pg1->widget(0)), value);
}

void LineEdit::addRow(QWidget* left, QWidget* value) {
    // A long name shown later is cut at the dialog's edge rather than widening the fixed dialog.
    if (qobject_cast<QLabel*>(value)) value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid_->addWidget(left, row_, 0);
    // row_ advances with each row, so rows appear in the order they are added.
    grid_->addWidget(value, row_++, 1, Qt::AlignLeft);
}

void LineEdit::addSeparator() {
    // A sunken horizontal line on its own row, spanning both columns.
    auto* line = new QFrame(pg1->widget(0));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid_->addWidget(line, row_++, 0, 1, 2);
}

QString LineEdit::pageCaption() const {
    return pg1->tabText(0);
}
void LineEdit::setPageCaption(const QString& caption) {
    pg1->setTabText(0, caption);
}

void LineEdit::btPilihSediaanClick() {
    lookup::show<TfPilihSediaan>(this, QStringLiteral("Pilih Sediaan"), line_.pemanggil);
}

void LineEdit::saved() {
    // Calls the document list's btFilterClick when there is a list, then closes the dialog as
    // accepted.
    if (TransDetail* d = detail()) d->btFilterClick();
    accept();
}

// "Simpan" and the "Tutup" bar close the page; called by each dialog once its rows are in place, so that the
// focus moves through the inputs in the order they are shown.
static void finishDialog(QDialog* d, QGridLayout* grid, int& row, QPushButton*& simpan, QPushButton*& tutup) {
    QWidget* page = grid->parentWidget();
    simpan = flatButton(QStringLiteral("btSimpan"), QStringLiteral("Simpan"), page);
    simpan->setFixedWidth(100);
    grid->addWidget(simpan, row++, 1, Qt::AlignLeft);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    tutup = flatButton(QStringLiteral("btTutup"), QStringLiteral("Tutup"), d);
    bar->addWidget(tutup);
    // The dialog's top layout is the QVBoxLayout made in the LineEdit constructor, so this cast
    // holds for both dialogs.
    static_cast<QVBoxLayout*>(d->layout())->addLayout(bar);
    QObject::connect(tutup, &QPushButton::clicked, d, &QDialog::reject);
    d->layout()->activate();  // fixes the size now, before the dialog is first shown and centred
    // From here on the size stays: what is shown later never grows the dialog.
    d->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
}

// ---------------------------------------------------------------------------------------------------------
// Inbound

InboundLineEdit::InboundLineEdit(const DocKind& kind, QWidget* parent) : LineEdit(kind, parent) {
    QWidget* page = pg1->widget(0);
    btPilihPBF = flatButton(QStringLiteral("btPilihPBF"), QStringLiteral("Pilih PBF"), page);
    lbNamaPBF = label(QStringLiteral("lbNamaPBF"), QString(), page);
    addRow(btPilihPBF, lbNamaPBF);
    btPilihPrincipal = flatButton(QStringLiteral("btPilihPrincipal"), QStringLiteral("Pilih Principal"), page);
    lbNamaPrincipal = label(QStringLiteral("lbNamaPrincipal"), QString(), page);
    addRow(btPilihPrincipal, lbNamaPrincipal);
    // Kinds that do not choose suppliers keep these widgets but hidden, so they exist for load and
    // the save checks either way.
    if (!lineKind().choosesSuppliers) {
        for (QWidget* w : std::initializer_list<QWidget*>{btPilihPBF, lbNamaPBF, btPilihPrincipal, lbNamaPrincipal})
            w->hide();
    }

    edKodeBatch = new QLineEdit(page);
    edKodeBatch->setObjectName(QStringLiteral("edKodeBatch"));
    edKodeBatch->setFixedWidth(200);
    textlimit::limit(edKodeBatch, textlimit::kNumber);
    addRow(QStringLiteral("Kode Batch"), edKodeBatch);
    esdTanggalKadaluarsa = dateEdit(QStringLiteral("esdTanggalKadaluarsa"), page);
    addRow(QStringLiteral("Tanggal Kadaluarsa"), esdTanggalKadaluarsa);
    edJumlah = integerEdit(QStringLiteral("edJumlah"), page);
    addRow(QStringLiteral("Jumlah"), edJumlah);
    edHargaFaktur = decimalEdit(QStringLiteral("edHargaFaktur"), page);
    addRow(QStringLiteral("Harga Satuan (Faktur)"), edHargaFaktur);
    edAtribusi = decimalEdit(QStringLiteral("edAtribusi"), page);
    addRow(QStringLiteral("Atribusi (%)"), edAtribusi);
    btHitung = flatButton(QStringLiteral("btHitung"), QStringLiteral("Hitung"), page);
    // Hitung sits alone in the value column, with no caption.
    grid_->addWidget(btHitung, row_++, 1, Qt::AlignLeft);
    lbNilaiAtribusi = label(QStringLiteral("lbNilaiAtribusi"), QStringLiteral("0"), page);
    addRow(QStringLiteral("Nilai Atribusi"), lbNilaiAtribusi);
    lbHargaPerolehan = label(QStringLiteral("lbHargaPerolehan"), QStringLiteral("0"), page);
    addRow(QStringLiteral("Harga Perolehan"), lbHargaPerolehan);
    addSeparator();
    finishDialog(this, grid_, row_, btSimpan, btTutup);

    connect(btPilihPBF, &QPushButton::clicked, this, &InboundLineEdit::btPilihPBFClick);
    connect(btPilihPrincipal, &QPushButton::clicked, this, &InboundLineEdit::btPilihPrincipalClick);
    connect(btHitung, &QPushButton::clicked, this, &InboundLineEdit::btHitungClick);
    connect(btSimpan, &QPushButton::clicked, this, &InboundLineEdit::btSimpanClick);
}

void InboundLineEdit::btPilihPBFClick() {
    lookup::show<TfPilihPBF>(this, QStringLiteral("Pilih PBF"), lineKind().pemanggil);
}

void InboundLineEdit::btPilihPrincipalClick() {
    lookup::show<TfPilihPrincipal>(this, QStringLiteral("Pilih Principal"), lineKind().pemanggil);
}

// Reads every column before touching a widget, so a toInt failure on sed_qty leaves the dialog
// unchanged.
void InboundLineEdit::load(const Query& q) {
    const QString sed = q.fieldByName(QStringLiteral("sed_uuid")).asString();
    const QString pbf = q.fieldByName(QStringLiteral("pbf_uuid")).asString();
    const QString prcp = q.fieldByName(QStringLiteral("prcp_uuid")).asString();
    const QString sedNama = q.fieldByName(QStringLiteral("sed_nama")).asString();
    const QString pbfNama = q.fieldByName(QStringLiteral("pbf_nama")).asString();
    const QString prcpNama = q.fieldByName(QStringLiteral("prcp_nama")).asString();
    const QString batch = q.fieldByName(QStringLiteral("sed_batch")).asString();
    const QDate expired = q.fieldByName(QStringLiteral("expired_date_formatted")).asDateTime().date();
    const int qty = toInt(q.fieldByName(QStringLiteral("sed_qty")).asInteger(), q, QStringLiteral("sed_qty"));
    const QString harga = q.fieldByName(QStringLiteral("sed_hargasatuan")).asString();
    const double atribusi = q.fieldByName(QStringLiteral("atribusi")).asFloat();
    const QString transd = q.fieldByName(QStringLiteral("transd_uuid")).asString();
    sediaan_uuid = sed;
    pbf_uuid = pbf;
    principal_uuid = prcp;
    transd_uuid = transd;
    lbNamaSediaan->setText(sedNama);
    lbNamaPBF->setText(pbfNama);
    lbNamaPrincipal->setText(prcpNama);
    edKodeBatch->setText(batch);
    esdTanggalKadaluarsa->setDate(expired);
    edJumlah->setValue(qty);
    edHargaFaktur->setText(harga);
    // The attribution is shown with at most 15 significant digits through general; the price keeps
    // the server's text as it is.
    edAtribusi->setText(linenum::general(atribusi));
}

// Returns the parsed number; otherwise it shows an error quoting at most 40 characters of the
// text, focuses the edit and returns nullopt.
std::optional<long double> InboundLineEdit::numberOf(QLineEdit* edit, const QString& caption) {
    const QString text = edit->text();
    if (auto v = linenum::parse(text)) return v;
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    msg::error(QStringLiteral("'%1' bukan angka yang valid untuk %2!").arg(shown, caption));
    edit->setFocus();
    return std::nullopt;
}

bool InboundLineEdit::withinRange(QLineEdit* edit, const QString& caption, long double maximum,
                                  const QString& maximumText) {
    // Dereferenced unchecked: the caller runs hitung first, which returns false when either text
    // does not parse.
    const long double v = *linenum::parse(edit->text());  // read by the computation just before
    // The range runs from 0 to maximum inclusive; a negative price or attribution is refused here,
    // since the parser takes a sign.
    if (v >= 0 && v <= maximum) return true;
    msg::error(outOfRangeText(caption, QStringLiteral("0"), maximumText));
    edit->setFocus();
    return false;
}

// Example: price 1000 and attribution 2.5 give nilai 25, shown as "25.00", and Harga Perolehan
// 1000 + 25 shown as "1025.00".
bool InboundLineEdit::hitung() {
    const auto harga = numberOf(edHargaFaktur, QStringLiteral("Harga Satuan (Faktur)"));
    if (!harga) return false;
    const auto atribusi = numberOf(edAtribusi, QStringLiteral("Atribusi (%)"));
    if (!atribusi) return false;
    const long double nilai = *harga * *atribusi / 100.0L;
    // Checks the product and the sum separately, since either can overflow to infinity on its own
    // for very large inputs.
    if (!std::isfinite(nilai) || !std::isfinite(*harga + nilai)) {
        msg::error(QStringLiteral("Harga Satuan (Faktur) dan Atribusi (%) terlalu besar untuk dihitung!"));
        edHargaFaktur->setFocus();
        return false;
    }
    const QString nilaiText = linenum::fixed2(nilai);
    lbNilaiAtribusi->setText(nilaiText);
    // The acquisition price adds the attribution value as shown, already rounded to whole cents.
    lbHargaPerolehan->setText(linenum::fixed2(*harga + *linenum::parse(nilaiText)));
    return true;
}

// Checks in order: sediaan, suppliers when the kind requires them, expiry date, quantity, the
// computation, then both price ranges. The first failure shows its message, focuses its input and
// stops.
void InboundLineEdit::btSimpanClick() {
    // The sediaan counts as chosen when its name label is not empty.
    if (lbNamaSediaan->text().isEmpty()) {
        msg::warning(kPilihSediaan);
        btPilihSediaan->setFocus();
        return;
    }
    if (lineKind().requiresSuppliers) {
        if (lbNamaPBF->text().isEmpty()) {
            msg::warning(QStringLiteral("Pilih dulu PBF-nya!"));
            btPilihPBF->setFocus();
            return;
        }
        if (lbNamaPrincipal->text().isEmpty()) {
            msg::warning(QStringLiteral("Pilih dulu Principal-nya!"));
            btPilihPrincipal->setFocus();
            return;
        }
    }
    if (!checkDate(esdTanggalKadaluarsa, QStringLiteral("Tanggal Kadaluarsa"), msg::Kind::Warning)) return;
    if (!quantityOk(edJumlah, QStringLiteral("Jumlah"), false)) return;
    // Runs the computation again so the shown attribution value and acquisition price match the
    // inputs being saved.
    if (!hitung()) return;
    if (!withinRange(edHargaFaktur, QStringLiteral("Harga Satuan (Faktur)"), kMaxHarga, kMaxHargaText) ||
        !withinRange(edAtribusi, QStringLiteral("Atribusi (%)"), kMaxAtribusi, QStringLiteral("10000")))
        return;
    // "tambah" adds a new line; "ubah" changes the line whose transd_uuid load stored.
    const bool tambah = jenis_transaksi == QLatin1String("tambah");
    // Any other jenis_transaksi saves nothing and leaves the dialog open.
    if (!tambah && jenis_transaksi != QLatin1String("ubah")) return;
    // Both numbers were read by the computation just now.
    const QString harga = linenum::general(*linenum::parse(edHargaFaktur->text()));
    const QString atribusi = linenum::general(*linenum::parse(edAtribusi->text()));
    TransDetail* list = detail();
    // Without a document list, the document key is sent empty.
    const QString trans = list ? list->documentKey() : QString();
    const Session& m = session();
    const bool ok = op::run(op::kConnectServer, [&](Query& q) {
        op::prepare(
            q, tambah ? linesql::kTambah : linesql::kUbah,
            {{QStringLiteral("var_trans_uuid"), trans},
             {QStringLiteral("var_sed_uuid"), sediaan_uuid},
             {QStringLiteral("var_sumberdana"), QString()},  // the server takes the document's
             {QStringLiteral("var_pbf_uuid"), pbf_uuid},
             {QStringLiteral("var_prcp_uuid"), principal_uuid},
             {QStringLiteral("var_sed_qty"), QString::number(*edJumlah->number())},
             {QStringLiteral("var_sed_batch"), edKodeBatch->text()},
             {QStringLiteral("var_sed_ed"), esdTanggalKadaluarsa->date().toString(QStringLiteral("yyyy-MM-dd"))},
             {QStringLiteral("var_sed_hargasatuan"), harga},
             {QStringLiteral("var_atribusi"), atribusi},
             {QStringLiteral("var_admin"), m.user_uuid}});
        // Only a change names the line it edits; an addition has no line key yet.
        if (!tambah) q.paramByName(QStringLiteral("var_transd_uuid")) = transd_uuid;
        q.execSql();
        // Shown inside the body, so it appears only when execSql did not throw.
        msg::information(tambah ? QStringLiteral("Berhasil menyimpan data!")
                                : QStringLiteral("Berhasil melakukan update data!"));
    });
    if (ok) saved();
}

// ---------------------------------------------------------------------------------------------------------
// Outbound

OutboundLineEdit::OutboundLineEdit(const DocKind& kind, QWidget* parent) : LineEdit(kind, parent) {
    QWidget* page = pg1->widget(0);
    lbKodeBatch = label(QStringLiteral("lbKodeBatch"), QStringLiteral("-"), page);
    addRow(QStringLiteral("Kode Batch"), lbKodeBatch);
    lbSumberDana = label(QStringLiteral("lbSumberDana"), QStringLiteral("-"), page);
    addRow(QStringLiteral("Sumber Dana"), lbSumberDana);
    lbHargaPerolehan = label(QStringLiteral("lbHargaPerolehan"), QStringLiteral("-"), page);
    addRow(QStringLiteral("Harga Perolehan"), lbHargaPerolehan);
    lbTanggalKadaluarsa = label(QStringLiteral("lbTanggalKadaluarsa"), QStringLiteral("-"), page);
    addRow(QStringLiteral("Tanggal kadaluarsa"), lbTanggalKadaluarsa);
    lbJumlahStok = label(QStringLiteral("lbJumlahStok"), QStringLiteral("-"), page);
    addRow(QStringLiteral("Jumlah Stok"), lbJumlahStok);
    edJumlahDiproses = integerEdit(QStringLiteral("edJumlahDiproses"), page);
    addRow(QStringLiteral("Jumlah Diproses"), edJumlahDiproses);
    addSeparator();
    finishDialog(this, grid_, row_, btSimpan, btTutup);
    connect(btSimpan, &QPushButton::clicked, this, &OutboundLineEdit::btSimpanClick);
}

// Like the inbound load, reads all columns before setting any widget; the labels take the server's
// formatted texts as they are.
void OutboundLineEdit::load(const Query& q) {
    const QString sed = q.fieldByName(QStringLiteral("sed_uuid")).asString();
    const QString transd = q.fieldByName(QStringLiteral("transd_uuid")).asString();
    const QString nama = q.fieldByName(QStringLiteral("sed_nama")).asString();
    const QString batch = q.fieldByName(QStringLiteral("sed_batch")).asString();
    const QString dana = q.fieldByName(QStringLiteral("dana_nama")).asString();
    const QString harga = q.fieldByName(QStringLiteral("sed_hargaperolehan")).asString();
    const QString ed = q.fieldByName(QStringLiteral("ed_formatted")).asString();
    const QString stok = q.fieldByName(QStringLiteral("jumlah_formatted")).asString();
    const int qty = toInt(q.fieldByName(QStringLiteral("sed_qty")).asInteger(), q, QStringLiteral("sed_qty"));
    sediaan_uuid = sed;
    transd_uuid = transd;
    lbNamaSediaan->setText(nama);
    lbKodeBatch->setText(batch);
    lbSumberDana->setText(dana);
    lbHargaPerolehan->setText(harga);
    lbTanggalKadaluarsa->setText(ed);
    lbJumlahStok->setText(stok);
    edJumlahDiproses->setValue(qty);
}

void OutboundLineEdit::btSimpanClick() {
    // Unlike the inbound dialog, the choice is checked by its key, not by the name label.
    if (sediaan_uuid.isEmpty()) {
        msg::warning(kPilihSediaan);
        btPilihSediaan->setFocus();
        return;
    }
    // A processed quantity of 0 counts as empty here.
    if (!quantityOk(edJumlahDiproses, QStringLiteral("Jumlah Diproses"), true)) return;
    const bool tambah = jenis_transaksi == QLatin1String("tambah");
    if (!tambah && jenis_transaksi != QLatin1String("ubah")) return;
    TransDetail* list = detail();
    // Taken before the run; quantityOk has already ensured number() holds a value.
    const QString qty = QString::number(*edJumlahDiproses->number());
    const Session& m = session();
    const bool ok = op::run(op::kConnectServer, [&](Query& q) {
        // Adding sends the full parameter set of linesql::kTambah, the same statement the inbound
        // dialog uses, with batch, fund and quantity from this dialog.
        if (tambah) {
            // Expiry, price and attribution come from the batch on the server; these fill their places.
            op::prepare(q, linesql::kTambah,
                        {{QStringLiteral("var_trans_uuid"), list ? list->documentKey() : QString()},
                         {QStringLiteral("var_sed_uuid"), sediaan_uuid},
                         {QStringLiteral("var_sumberdana"), sumberdana_uuid},
                         {QStringLiteral("var_pbf_uuid"), QString()},
                         {QStringLiteral("var_prcp_uuid"), QString()},
                         {QStringLiteral("var_sed_qty"), qty},
                         {QStringLiteral("var_sed_batch"), lbKodeBatch->text()},
                         {QStringLiteral("var_sed_ed"), QStringLiteral("2000-01-01")},
                         {QStringLiteral("var_sed_hargasatuan"), QStringLiteral("0.00")},
                         {QStringLiteral("var_atribusi"), QStringLiteral("0")},
                         {QStringLiteral("var_admin"), m.user_uuid}});
        } else {
            // Only the quantity of the line being changed; another stock row picked meanwhile is not sent.
            op::prepare(q, linesql::quantityChange(lineKind()),
                        {{QStringLiteral("var_transd_uuid"), list ? list->currentLineKey() : QString()},
                         {QStringLiteral("var_sed_qty"), qty},
                         {QStringLiteral("var_admin"), m.user_uuid}});
        }
        q.execSql();
        msg::information(QStringLiteral("Berhasil menyimpan data!"));
    });
    if (ok) saved();
}
