// The lookups and the sediaan picker against the real reference server: every lookup's procedure answers
// with the columns its grid reads, a pick writes the server's key, the stock mode lists only the login
// unit's batches with stock on hand, and keywords reach the server exactly as typed.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "lookups/lookups.h"
#include "lookups/pilihsediaan.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

// A dialog the lookups under id "tst" write into: the name goes into lbNama, or into chk for
// programmes, and the key goes into kunci. The test creates it before showing the lookup and then
// reads these members.
class TstPemanggil : public QDialog, public CurrentInstance<TstPemanggil> {
    Q_OBJECT
public:
    TstPemanggil() {
        lbNama = new QLabel(this);
        chk = new QCheckBox(this);
    }
    QLabel* lbNama;
    QCheckBox* chk;
    QString kunci;
};

// The target of a stock pick, registered as "tstKeluar". A pick fills the six labels with the
// batch's texts and the two keys with the sediaan and the source of funds.
class TstBarisKeluar : public QDialog, public CurrentInstance<TstBarisKeluar> {
    Q_OBJECT
public:
    TstBarisKeluar() {
        for (QLabel** l :
             {&lbNamaSediaan, &lbKodeBatch, &lbSumberDana, &lbHargaPerolehan, &lbTanggalKadaluarsa, &lbJumlahStok})
            *l = new QLabel(this);
    }
    QLabel *lbNamaSediaan, *lbKodeBatch, *lbSumberDana, *lbHargaPerolehan, *lbTanggalKadaluarsa, *lbJumlahStok;
    QString sediaan_uuid, sumberdana_uuid;
};

// The target of a catalogue pick, registered as "tstMasuk". Only the name and the sediaan key are
// written.
class TstBarisMasuk : public QDialog, public CurrentInstance<TstBarisMasuk> {
    Q_OBJECT
public:
    TstBarisMasuk() { lbNamaSediaan = new QLabel(this); }
    QLabel* lbNamaSediaan;
    QString sediaan_uuid;
};

namespace {
using RealEnv = ServerEnv;

// Records of this run, named with a tag of its own so that neither the demo nor other runs get in the way.
struct Fixture {
    // Keys read back from makeFixture's final SELECT, in the order it selects them.
    QString tag, unitA, unitB, jenis, satuan, program, dana, pbf, prcp, kapsul, sirup, aneh;
    // The name mixes a single quote, a backslash, double quotes and non-ASCII letters, so it tests
    // how keywords and stored names are quoted.
    const QString anehName() const { return "Obat 'kutip' \\ \"ÄÖ\" " + tag; }
};
// Qt Test runs initTestCase before any _data function, so the data rows below already see the tag
// and keys.
Fixture fx;

// Builds an SQL string literal by doubling backslashes and single quotes. For example, a'b\c
// becomes 'a''b\\c'.
QString lit(const QString& v) {
    QString s = v;
    s.replace("\\", "\\\\").replace("'", "''");
    return "'" + s + "'";
}

void makeFixture() {
    fx.tag = QStringLiteral("Lk%1x").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
    // Unit A has stock rows of 40 ("B1"), 0 ("B0 habis") and 1250 ("C1", syrup). Unit B has one
    // row of 9 ("B9"). The odd-named sediaan has no stock. The syrup's name starts with the tag,
    // with no blank after it.
    const QStringList out = rootSql(
        "SET NAMES utf8mb4; SET @t = " + lit(fx.tag) + ";" +
        "SET @ua = UUID(); INSERT INTO unit VALUES (@ua, CONCAT('Puskesmas A ', @t), 'e');"
        "SET @ub = UUID(); INSERT INTO unit VALUES (@ub, CONCAT('Zona Gudang B ', @t), 'i');"
        "SET @j = UUID(); INSERT INTO jenis VALUES (@j, CONCAT('Jenis ', @t));"
        "SET @s = UUID(); INSERT INTO satuan VALUES (@s, CONCAT('Satuan ', @t));"
        "SET @p = UUID(); INSERT INTO program VALUES (@p, CONCAT('Program ', @t));"
        "SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, CONCAT('Dana ', @t));"
        "SET @pbf = UUID(); INSERT INTO pbf (pbf_uuid, pbf_nama) VALUES (@pbf, CONCAT('PBF ', @t));"
        "SET @pr = UUID(); INSERT INTO principal (prcp_uuid, prcp_nama) VALUES (@pr, CONCAT('Principal ', @t));"
        "SET @o1 = UUID(); INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid,"
        " sediaan_dosis, sediaan_komposisi) VALUES (@o1, CONCAT('Obat ', @t, ' Kapsul'), @j, @s, 1, '');"
        "SET @o2 = UUID(); INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid,"
        " sediaan_dosis, sediaan_komposisi) VALUES (@o2, CONCAT(@t, 'Sirup'), @j, @s, 1, '');"
        "SET @o3 = UUID(); INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid,"
        " sediaan_dosis, sediaan_komposisi) VALUES (@o3, " +
        lit(fx.anehName()) +
        ", @j, @s, 1, '');"
        "INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,"
        " stok_jumlah, stok_diubah) VALUES"
        " (UUID(), @ua, @o1, 'B1', '2027-01-31', @d, 1250.00, 40, NOW(3)),"
        " (UUID(), @ua, @o1, 'B0 habis', '2027-02-28', @d, 1300.00, 0, NOW(3)),"
        " (UUID(), @ub, @o1, 'B9', '2027-03-31', @d, 1400.00, 9, NOW(3)),"
        " (UUID(), @ua, @o2, 'C1', '2026-12-31', @d, 9000.50, 1250, NOW(3));"
        "SELECT @ua, @ub, @j, @s, @p, @d, @pbf, @pr, @o1, @o2, @o3;");
    QVERIFY(!out.isEmpty());
    // The SET and INSERT statements give no rows, so the last output line is the SELECT with the
    // eleven keys.
    const QStringList k = out.last().split('\t');
    QCOMPARE(k.size(), 11);
    fx.unitA = k[0], fx.unitB = k[1], fx.jenis = k[2], fx.satuan = k[3], fx.program = k[4], fx.dana = k[5];
    fx.pbf = k[6], fx.prcp = k[7], fx.kapsul = k[8], fx.sirup = k[9], fx.aneh = k[10];
}

void dropFixture() {
    // Stock rows go before their sediaan, and sediaan before the kinds, units and other records
    // they refer to.
    const QString keys = "(" + QStringList{lit(fx.kapsul), lit(fx.sirup), lit(fx.aneh)}.join(",") + ")";
    rootSql("DELETE FROM stok WHERE stok_sediaan IN " + keys + "; DELETE FROM sediaan WHERE sediaan_uuid IN " + keys +
            "; DELETE FROM jenis WHERE jenis_uuid = " + lit(fx.jenis) + "; DELETE FROM satuan WHERE satuan_uuid = " +
            lit(fx.satuan) + "; DELETE FROM program WHERE program_uuid = " + lit(fx.program) +
            "; DELETE FROM sumberdana WHERE dana_uuid = " + lit(fx.dana) + "; DELETE FROM pbf WHERE pbf_uuid = " +
            lit(fx.pbf) + "; DELETE FROM principal WHERE prcp_uuid = " + lit(fx.prcp) +
            "; DELETE FROM unit WHERE unit_uuid IN (" + lit(fx.unitA) + "," + lit(fx.unitB) + ");");
}

// The data rows carry the lookup class as text. This maps each name to its template call, and an
// unknown name stops the run with qFatal.
void showLookup(const QString& cls, const QString& id) {
    if (cls == "TfPilihJenis") return lookup::show<TfPilihJenis>(nullptr, "Pilih", id);
    if (cls == "TfPilihSatuan") return lookup::show<TfPilihSatuan>(nullptr, "Pilih", id);
    if (cls == "TfPilihProgram") return lookup::show<TfPilihProgram>(nullptr, "Pilih", id);
    if (cls == "TfPilihSumberDana") return lookup::show<TfPilihSumberDana>(nullptr, "Pilih", id);
    if (cls == "TfPilihPBF") return lookup::show<TfPilihPBF>(nullptr, "Pilih", id);
    if (cls == "TfPilihPrincipal") return lookup::show<TfPilihPrincipal>(nullptr, "Pilih", id);
    if (cls == "TfPilihUnit") return lookup::show<TfPilihUnit>(nullptr, "Pilih", id);
    qFatal("no such lookup");
}

// Opens the picker for `id` with `keyword`, lets `drive` act on it, and returns the grid's rows as
// "batch|name" (stock) or names (catalogue), in order.
QStringList pickerRows(const QString& id, const QString& keyword, SediaanMode mode,
                       const std::function<void(TfPilihSediaan*)>& drive = nullptr) {
    TfPilihSediaan d;
    d.pemanggil = id;
    d.edKeyword->setText(keyword);
    d.btCariClick();
    QStringList rows;
    // Rows are read only while the grid has exactly one fixed row. Otherwise the result is empty.
    // Stock mode joins the batch (column 3) and the name (column 2).
    for (int r = 1; r < d.sgData->rowCount() && d.sgData->fixedRows() == 1; ++r)
        rows << (mode == SediaanMode::Stock ? d.sgData->cell(3, r) + "|" + d.sgData->cell(2, r) : d.sgData->cell(2, r));
    // drive runs after the rows are collected, while the picker still exists. The picker is
    // destroyed on return.
    if (drive) drive(&d);
    return rows;
}
}  // namespace

class TestLookupsServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        makeFixture();
        // Each lookup, under id "tst", writes the picked name into the label, or the checkbox for
        // programmes, and the key into kunci. Programme names get the "Obat Program - " prefix.
        lookup::registerCaller<TfPilihJenis, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        lookup::registerCaller<TfPilihSatuan, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        lookup::registerCaller<TfPilihProgram, TstPemanggil>("tst", &TstPemanggil::chk, &TstPemanggil::kunci,
                                                             "Obat Program - ");
        lookup::registerCaller<TfPilihSumberDana, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        lookup::registerCaller<TfPilihPBF, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        lookup::registerCaller<TfPilihPrincipal, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        lookup::registerCaller<TfPilihUnit, TstPemanggil>("tst", &TstPemanggil::lbNama, &TstPemanggil::kunci);
        // These ids match the pemanggil values that pickerRows passes to the picker.
        lookup::registerStockCaller<TstBarisKeluar>("tstKeluar");
        lookup::registerCatalogueCaller<TstBarisMasuk>("tstMasuk");
    }
    void cleanupTestCase() { dropFixture(); }

    void everyLookupPicksTheServersRecord_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("jenis") << "TfPilihJenis"
                               << "Jenis " + fx.tag << fx.jenis;
        QTest::newRow("satuan") << "TfPilihSatuan"
                                << "Satuan " + fx.tag << fx.satuan;
        QTest::newRow("program") << "TfPilihProgram"
                                 << "Obat Program - Program " + fx.tag << fx.program;
        QTest::newRow("sumber dana") << "TfPilihSumberDana"
                                     << "Dana " + fx.tag << fx.dana;
        QTest::newRow("pbf") << "TfPilihPBF"
                             << "PBF " + fx.tag << fx.pbf;
        QTest::newRow("principal") << "TfPilihPrincipal"
                                   << "Principal " + fx.tag << fx.prcp;
        // internal units come first (named to sort after the demo warehouse, which other tests expect first)
        QTest::newRow("unit") << "TfPilihUnit"
                              << "Zona Gudang B " + fx.tag << fx.unitB;
    }
    void everyLookupPicksTheServersRecord() {
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, key);
        RealEnv env;
        TstPemanggil caller;
        QStringList seen;
        // The lookup opens and searches with an empty keyword before this handler runs, so the row
        // count at that point is the whole list.
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* l = qobject_cast<LookupDialog*>(d);
            // The search before showing had the empty keyword: the whole list.
            const int all = l->grid->rowCount();
            l->edKeyword->setText(fx.tag);
            l->search();
            // Collects the name column of every row the tagged search found. Exactly one tagged
            // record gives one name.
            for (int r = 1; r < l->grid->rowCount(); ++r) seen << l->grid->cell(2, r);
            if (cls == "TfPilihUnit") {
                // For units the kind column of the first two rows is also recorded: unit B ('i')
                // shows "Internal" and comes before unit A ('e').
                seen << l->grid->cell(3, 1) << l->grid->cell(3, 2);
            }
            // Records "1" when the tagged search shrank the list, which shows the keyword reached
            // the server.
            seen << QString::number(all > l->grid->rowCount());
            l->pick();
            return d->result();
        });
        showLookup(cls, "tst");
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages, QList<Message>{});
        if (cls == "TfPilihUnit") {
            QCOMPARE(seen,
                     (QStringList{"Zona Gudang B " + fx.tag, "Puskesmas A " + fx.tag, "Internal", "Eksternal", "1"}));
        } else {
            QCOMPARE(seen.size(), 2);
            QCOMPARE(seen.last(), QString("1"));
        }
        // Programme picks land on the checkbox text, with the prefix. All other picks land on the
        // label.
        QCOMPARE(cls == "TfPilihProgram" ? caller.chk->text() : caller.lbNama->text(), name);
        QCOMPARE(caller.kunci, key);
        QVERIFY(!env.data.fdx.active());
    }

    void stockModeListsTheLoginUnitsBatchesWithStock_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("rows");
        // Unit A lists C1 and B1 but not "B0 habis", whose stock is 0, nor B9, which belongs to
        // unit B.
        QTest::newRow("unit A") << fx.unitA << QStringList{"C1|" + fx.tag + "Sirup", "B1|Obat " + fx.tag + " Kapsul"};
        QTest::newRow("unit B") << fx.unitB << QStringList{"B9|Obat " + fx.tag + " Kapsul"};
    }
    void stockModeListsTheLoginUnitsBatchesWithStock() {
        QFETCH(QString, unit);
        QFETCH(QStringList, rows);
        RealEnv env;
        // The login unit decides which unit's stock the picker lists.
        env.main->user_unit = unit;
        QCOMPARE(pickerRows("tstKeluar", fx.tag, SediaanMode::Stock), rows);
        QCOMPARE(env.seams.messages, QList<Message>{});
    }

    void stockPickWritesTheBatch() {
        RealEnv env;
        env.main->user_unit = fx.unitA;
        TstBarisKeluar caller;
        pickerRows("tstKeluar", fx.tag, SediaanMode::Stock, [](TfPilihSediaan* d) {
            QCOMPARE(d->windowTitle(), QString("Pilih Data Sediaan | Jumlah data 2 "));
            // Row 2 of unit A's list is the capsule batch B1.
            d->sgData->setRow(2);
            d->btPilihClick();
        });
        QCOMPARE(caller.lbNamaSediaan->text(), "Obat " + fx.tag + " Kapsul");
        QCOMPARE(caller.sediaan_uuid, fx.kapsul);
        QCOMPARE(caller.sumberdana_uuid, fx.dana);
        QCOMPARE(caller.lbKodeBatch->text(), QString("B1"));
        QCOMPARE(caller.lbSumberDana->text(), "Dana " + fx.tag);
        // The price 1250.00 is shown with a dot for thousands and a comma for decimals. The expiry
        // 2027-01-31 is shown day first, and the stock count is followed by the unit-of-measure
        // name.
        QCOMPARE(caller.lbHargaPerolehan->text(), QString("1.250,00"));
        QCOMPARE(caller.lbTanggalKadaluarsa->text(), QString("31-01-2027"));
        QCOMPARE(caller.lbJumlahStok->text(), "40 Satuan " + fx.tag);
    }

    void catalogueKeywordsReachTheServerAsTyped_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << fx.tag << QStringList{fx.tag + "Sirup", fx.anehName(), "Obat " + fx.tag + " Kapsul"};
        // Trimmed, the keyword would also find the syrup, whose name starts with the tag.
        QTest::newRow("leading and trailing blanks") << " " + fx.tag + " " << QStringList{"Obat " + fx.tag + " Kapsul"};
        // The syrup has no blank after the tag and the odd name ends at the tag, so only the
        // capsule matches.
        QTest::newRow("trailing blank") << fx.tag + " " << QStringList{"Obat " + fx.tag + " Kapsul"};
        QTest::newRow("quotes, backslash, non-ASCII") << fx.anehName() << QStringList{fx.anehName()};
        // The quotes are searched as text, so nothing matches.
        QTest::newRow("quote trick") << "' OR '1'='1" << QStringList{};
        // Replaces the tag's fourth character with %, for example Lk4821937x becomes Lk4%21937x.
        // Only a wildcard reading would match the tag, so as text nothing is found.
        QTest::newRow("wildcards are text") << fx.tag.left(3) + "%" + fx.tag.mid(4) << QStringList{};
    }
    void catalogueKeywordsReachTheServerAsTyped() {
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        RealEnv env;
        const QStringList rows = pickerRows("tstMasuk", keyword, SediaanMode::Catalogue);
        QCOMPARE(env.seams.messages, QList<Message>{});
        QCOMPARE(rows, names);
    }

    void catalogueRowsCarryKindAndUnitOfMeasure() {
        RealEnv env;
        TstBarisMasuk caller;
        pickerRows("tstMasuk", "Obat " + fx.tag, SediaanMode::Catalogue, [](TfPilihSediaan* d) {
            // A header plus one row: "Obat " + tag matches only the capsule, since the odd name
            // continues with a quote after "Obat ".
            QCOMPARE(d->sgData->rowCount(), 2);
            QCOMPARE(d->sgData->cell(3, 1), "Jenis " + fx.tag);
            QCOMPARE(d->sgData->cell(4, 1), "Satuan " + fx.tag);
            d->btPilihClick();
        });
        QCOMPARE(caller.lbNamaSediaan->text(), "Obat " + fx.tag + " Kapsul");
        QCOMPARE(caller.sediaan_uuid, fx.kapsul);
    }
};

QTEST_MAIN(TestLookupsServer)
#include "tst_lookups_server.moc"
