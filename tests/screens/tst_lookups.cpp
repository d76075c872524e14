// The seven lookups against the recording fake driver: their searches and grids, their messages, and the
// caller protocol (the caller table, the write into the caller's current instance, the close box).
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "app/commands.h"
#include "lookups/callers.h"
#include "lookups/lookups.h"
#include "lookups/pilihsediaan.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

// A caller for the tests: a name label, a check box and a key field, like the edit dialogs that call lookups.
class TstCaller : public QDialog, public CurrentInstance<TstCaller> {
    Q_OBJECT
public:
    // The start texts "nama lama" and "Obat Program" are what untouched() expects, so a test can
    // tell a written name from one left alone.
    TstCaller() {
        lbNama = new QLabel(QStringLiteral("nama lama"), this);
        chkProgram = new QCheckBox(QStringLiteral("Obat Program"), this);
    }
    // The name place that every lookup except the programme lookup writes into.
    QLabel* lbNama;
    // The programme lookup writes into this check box's text, with the "Obat Program - " prefix.
    QCheckBox* chkProgram;
    // The key field every registered lookup writes the picked key into. "kunci lama" marks that it
    // was never written.
    QString kunci_uuid = QStringLiteral("kunci lama");
};

namespace {
// The identifier registered for every lookup in registerTestCallers, used as the caller name when
// showing.
const QString kTst = QStringLiteral("tstCaller");

// What each lookup is expected to be and do, one entry per lookup class.
struct Kind {
    QString cls;
    QString procedure;
    QString search;  // search button
    QString pick;    // pick button
    QString grid;
    // The fixed size: layout() checks that size, minimum and maximum all equal it.
    QSize client;
    QStringList columns;   // result columns
    QStringList captions;  // row 0
    QList<int> widths;     // initial widths (all kept when nothing is auto-sized)
    bool autoSized;        // columns 1 onward auto-sized after the rows
    // Compared in emptyResult after column 0 was set to 77 by hand: true expects 0, false expects
    // 77.
    bool shapeA;           // empty result: column 0 set to 0 (else it keeps its width)
    // Jenis, Satuan and Programme have no fixed text, so a server error shows the server's own
    // text.
    QString failText;      // a failed search: fixed text, or empty for the server's text
};

// Seven entries. Only the funding-source lookup keeps its initial widths (autoSized false) and has
// shapeA true. Only the unit lookup has a third result column and a fourth caption.
const QList<Kind>& kinds() {
    static const QList<Kind> all{
        {"TfPilihJenis",
         "pilihJenis",
         "btnCari",
         "btnPilih",
         "sgData",
         {372, 442},
         {"jenis_uuid", "jenis_nama"},
         {"", "No.", "JENIS"},
         {0, 30, 220},
         true,
         false,
         ""},
        {"TfPilihSatuan",
         "pilihSatuan",
         "btnCari",
         "btnPilih",
         "sgData",
         {366, 475},
         {"satuan_uuid", "satuan_nama"},
         {"", "No.", "SATUAN"},
         {0, 30, 220},
         true,
         false,
         ""},
        {"TfPilihProgram",
         "pilihProgram",
         "btnCari",
         "btnPilih",
         "sgDataProgram",
         {446, 442},
         {"program_uuid", "program_nama"},
         {"", "No.", "NAMA PROGRAM"},
         {0, 30, 220},
         true,
         false,
         ""},
        {"TfPilihSumberDana",
         "sumberdana_tampildata",
         "btCari",
         "btPilih",
         "sgData",
         {274, 288},
         {"dana_uuid", "dana_nama"},
         {"", "No.", "Sumber Dana"},
         {0, 30, 220},
         false,
         true,
         "Gagal mengambil data!"},
        {"TfPilihPBF",
         "pilihPBF",
         "btCari",
         "btPilih",
         "sgData",
         {478, 460},
         {"pbf_uuid", "pbf_nama"},
         {"", "No.", "NAMA PBF"},
         {0, 30, 220},
         true,
         false,
         "Gagal mengambil data!"},
        {"TfPilihPrincipal",
         "pilihPrincipal",
         "btCari",
         "btPilih",
         "sgData",
         {474, 459},
         {"prcp_uuid", "prcp_nama"},
         {"", "No.", "NAMA PRINCIPAL"},
         {0, 30, 220},
         true,
         false,
         "Gagal mengambil data!"},
        {"TfPilihUnit",
         "pilihUnit",
         "btnCari",
         "btnPilih",
         "sgData",
         {477, 442},
         {"unit_uuid", "unit_nama", "unit_jenis_formatted"},
         {"", "No.", "NAMA Unit", "Jenis"},
         {0, 30, 220, 120},
         true,
         false,
         "Gagal mengambil data!"},
    };
    return all;
}

// A linear search by class name; an unknown name ends the whole run through qFatal.
const Kind& kind(const QString& cls) {
    for (const Kind& k : kinds())
        if (k.cls == cls) return k;
    qFatal("no such lookup");
}

// Builds the lookup named by cls, so that data-driven rows can name it by string.
LookupDialog* make(const QString& cls, QWidget* parent = nullptr) {
    if (cls == "TfPilihJenis") return new TfPilihJenis(parent);
    if (cls == "TfPilihSatuan") return new TfPilihSatuan(parent);
    if (cls == "TfPilihProgram") return new TfPilihProgram(parent);
    if (cls == "TfPilihSumberDana") return new TfPilihSumberDana(parent);
    if (cls == "TfPilihPBF") return new TfPilihPBF(parent);
    if (cls == "TfPilihPrincipal") return new TfPilihPrincipal(parent);
    if (cls == "TfPilihUnit") return new TfPilihUnit(parent);
    qFatal("no such lookup");
}

// The caller's side of the protocol for the lookup named `cls`.
void showLookup(const QString& cls, QWidget* parent, const QString& caption, const QString& id) {
    // Routes to the templated lookup::show for the class named by cls; the class is a template
    // argument, so each name needs its own line.
    if (cls == "TfPilihJenis") return lookup::show<TfPilihJenis>(parent, caption, id);
    if (cls == "TfPilihSatuan") return lookup::show<TfPilihSatuan>(parent, caption, id);
    if (cls == "TfPilihProgram") return lookup::show<TfPilihProgram>(parent, caption, id);
    if (cls == "TfPilihSumberDana") return lookup::show<TfPilihSumberDana>(parent, caption, id);
    if (cls == "TfPilihPBF") return lookup::show<TfPilihPBF>(parent, caption, id);
    if (cls == "TfPilihPrincipal") return lookup::show<TfPilihPrincipal>(parent, caption, id);
    if (cls == "TfPilihUnit") return lookup::show<TfPilihUnit>(parent, caption, id);
    qFatal("no such lookup");
}

// Result rows of a lookup kind: key "k<i>", name "<name><i>", kind text for the unit lookup.
QList<QStringList> rowsFor(const Kind& k, const QStringList& names) {
    // For kNames this gives ("k1", "Tablet"), ("k2", "Sirup Kering 60 ml ÄÖ") and ("k3", …). A
    // three-column kind adds "Internal", "Eksternal", "Internal", since i % 2 is 0, 1, 0.
    QList<QStringList> rows;
    for (int i = 0; i < names.size(); ++i) {
        QStringList r{QStringLiteral("k%1").arg(i + 1), names[i]};
        if (k.columns.size() == 3) r << (i % 2 ? "Eksternal" : "Internal");
        rows << r;
    }
    return rows;
}

// Non-ASCII letters, quotes and a backslash check that the grid and the write-back keep such text
// unchanged.
const QStringList kNames{"Tablet", "Sirup Kering 60 ml ÄÖ", "Injeksi 'ampul' \\ \"vial\""};

// Which caller identifiers every lookup writes for, with the caller class used here.
void registerTestCallers() {
    // All seven lookups write their key into kunci_uuid. Six write their name into lbNama; the
    // programme lookup writes into chkProgram with the "Obat Program - " prefix.
    lookup::registerCaller<TfPilihJenis, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
    lookup::registerCaller<TfPilihSatuan, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
    lookup::registerCaller<TfPilihProgram, TstCaller>(kTst, &TstCaller::chkProgram, &TstCaller::kunci_uuid,
                                                      "Obat Program - ");
    lookup::registerCaller<TfPilihSumberDana, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
    lookup::registerCaller<TfPilihPBF, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
    lookup::registerCaller<TfPilihPrincipal, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
    lookup::registerCaller<TfPilihUnit, TstCaller>(kTst, &TstCaller::lbNama, &TstCaller::kunci_uuid);
}

// The text a pick of `name` leaves in the caller's name place.
QString written(const QString& cls, const QString& name) {
    // The text expected after a pick: the name alone, or the name after the prefix for the
    // programme lookup.
    return cls == "TfPilihProgram" ? "Obat Program - " + name : name;
}
// Reads whichever place the lookup named by cls writes its name into.
QString namePlace(const QString& cls, const TstCaller& c) {
    return cls == "TfPilihProgram" ? c.chkProgram->text() : c.lbNama->text();
}
// The start texts set by the TstCaller constructor.
QString untouched(const QString& cls) {
    return cls == "TfPilihProgram" ? "Obat Program" : "nama lama";
}

// One data row per lookup kind, named by its class.
void addLookupRows() {
    QTest::addColumn<QString>("cls");
    for (const Kind& k : kinds()) QTest::newRow(qPrintable(k.cls)) << k.cls;
}
}  // namespace

class TestLookups : public QObject {
    Q_OBJECT
private slots:
    // Registers the rows once, before any test function, so that every show with kTst and
    // tableReadsBack find them.
    void initTestCase() { registerTestCallers(); }

    void layout_data() { addLookupRows(); }
    // Builds each lookup without logging in and without searching. The empty event list proves
    // that construction alone makes no connection.
    void layout() {
        QFETCH(QString, cls);
        const Kind& k = kind(cls);
        FakeEnv env;
        std::unique_ptr<LookupDialog> d(make(cls));
        QCOMPARE(d->metaObject()->className(), cls.toLatin1());
        QCOMPARE(d->size(), k.client);
        QCOMPARE(d->minimumSize(), k.client);
        QCOMPARE(d->maximumSize(), k.client);
        QCOMPARE(d->pemanggil, QString());
        auto* ed = d->findChild<QLineEdit*>("edKeyword");
        QVERIFY(ed);
        QCOMPARE(ed->text(), QString());
        auto* search = d->findChild<QPushButton*>(k.search);
        auto* pick = d->findChild<QPushButton*>(k.pick);
        QVERIFY(search && pick);
        QCOMPARE(search->text(), QString("Cari Data"));
        QCOMPARE(pick->text(), QString("Pilih"));
        auto* grid = d->findChild<StringGrid*>(k.grid);
        QVERIFY(grid);
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // Only the funding-source lookup has a 5-pixel margin on each side; all others have none.
        const int border = cls == "TfPilihSumberDana" ? 5 : 0;
        QCOMPARE(d->layout()->contentsMargins(), QMargins(border, border, border, border));
        // The handlers carry the system's names.
        const QString searchSlot = k.search + "Click()";
        const QString pickSlot = k.pick + "Click()";
        QVERIFY(d->metaObject()->indexOfSlot(qPrintable(searchSlot)) >= 0);
        QVERIFY(d->metaObject()->indexOfSlot(qPrintable(pickSlot)) >= 0);
        QVERIFY(d->metaObject()->indexOfSlot(qPrintable(k.grid + "DblClick()")) >= 0);
        // A FormClose slot exists exactly for the programme lookup; closeBoxWithoutAPick depends
        // on that difference.
        QCOMPARE(d->metaObject()->indexOfSlot("FormClose()") >= 0, cls == "TfPilihProgram");
        QVERIFY(env.fake->events.isEmpty());
    }

    void searchFillsTheGrid_data() { addLookupRows(); }
    // The keyword has leading and trailing blanks, a quote, a backslash, an umlaut and double
    // quotes. It must reach var_a exactly as typed, untrimmed.
    void searchFillsTheGrid() {
        QFETCH(QString, cls);
        const Kind& k = kind(cls);
        FakeEnv env;
        env.logIn();
        std::unique_ptr<LookupDialog> d(make(cls));
        const QString keyword = QStringLiteral("  Para'ce\\tamöl \"x\" ");
        typeText(d->edKeyword, keyword);
        QCOMPARE(d->edKeyword->text(), keyword);
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        d->findChild<QPushButton*>(k.search)->click();

        QCOMPARE(env.fake->calls.size(), 1);
        const auto& call = env.fake->calls[0];
        // The procedure name from the Kind, followed by one parameter and a trailing space.
        QCOMPARE(call.text, QString("CALL `%1`(:var_a) ").arg(k.procedure));
        QVERIFY(call.open);
        QCOMPARE(call.paramNames(), QStringList{"var_a"});
        QCOMPARE(call.param("var_a"), keyword);
        QCOMPARE(env.fake->events.first(), QString("connect"));
        QCOMPARE(env.fake->events.last(), QString("close"));
        QVERIFY(!env.connectionActive());
        QVERIFY(env.seams.messages.isEmpty());

        StringGrid* g = d->grid;
        // Three result rows plus the caption row make 4 grid rows, with one fixed column and one
        // fixed row.
        QCOMPARE(g->colCount(), k.captions.size());
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->fixedCols(), 1);
        QCOMPARE(g->fixedRows(), 1);
        for (int c = 0; c < k.captions.size(); ++c) QCOMPARE(g->cell(c, 0), k.captions[c]);
        const QList<QStringList> rows = rowsFor(k, kNames);
        for (int r = 1; r <= 3; ++r) {
            // Column 0 holds the key, column 1 a running number from 1, and column 2 the name.
            QCOMPARE(g->cell(0, r), rows[r - 1][0]);
            QCOMPARE(g->cell(1, r), QString::number(r));
            QCOMPARE(g->cell(2, r), rows[r - 1][1]);
            if (k.captions.size() == 4) QCOMPARE(g->cell(3, r), rows[r - 1][2]);
        }
        // Column 0 is zero wide, so the key is in the grid but not visible.
        QCOMPARE(g->colWidth(0), 0);
        const QFontMetrics fm(g->font());
        for (int c = 1; c < k.captions.size(); ++c) {
            int widest = 0;
            // The widest text in the column, caption row included. An auto-sized column is that
            // plus 15 (a widest advance of 100 gives 115); otherwise the initial width from Kind
            // is kept, e.g. 220 for column 2.
            for (int r = 0; r < g->rowCount(); ++r) widest = std::max(widest, fm.horizontalAdvance(g->cell(c, r)));
            QCOMPARE(g->colWidth(c), k.autoSized ? widest + 15 : k.widths[c]);
        }
        // After a search the first data record, grid row 1, is current.
        QCOMPARE(g->row(), 1);  // the first record is current
    }

    void emptyResult_data() { addLookupRows(); }
    // A first search fills the grid and column 0 is then widened to 77 by hand. An empty second
    // search shrinks the grid to one empty cell with no fixed rows or columns and shows no
    // message.
    void emptyResult() {
        QFETCH(QString, cls);
        const Kind& k = kind(cls);
        FakeEnv env;
        std::unique_ptr<LookupDialog> d(make(cls));
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        d->search();
        d->grid->setColWidth(0, 77);
        env.fake->queueRows(k.columns, {});
        d->search();
        QCOMPARE(d->grid->colCount(), 1);
        QCOMPARE(d->grid->rowCount(), 1);
        QCOMPARE(d->grid->fixedCols(), 0);
        QCOMPARE(d->grid->fixedRows(), 0);
        QCOMPARE(d->grid->cell(0, 0), QString());
        QCOMPARE(d->grid->colWidth(0), k.shapeA ? 0 : 77);
        QVERIFY(env.seams.messages.isEmpty());
    }

    void failedSearchKeepsTheGrid_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("connectFails");
        for (const Kind& k : kinds()) {
            QTest::newRow(qPrintable(k.cls + " unreachable")) << k.cls << true;
            QTest::newRow(qPrintable(k.cls + " server error")) << k.cls << false;
        }
    }
    // Runs twice per lookup, once with a failed connect and once with a server error. The grid
    // from the earlier good search must stay as it was.
    void failedSearchKeepsTheGrid() {
        QFETCH(QString, cls);
        QFETCH(bool, connectFails);
        const Kind& k = kind(cls);
        FakeEnv env;
        std::unique_ptr<LookupDialog> d(make(cls));
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        d->search();
        const int width2 = d->grid->colWidth(2);
        if (connectFails) {
            env.fake->failConnects(1, "Can't connect to server on '127.0.0.1' (111)");
        } else {
            env.fake->queueError("Procedure 'x' is broken");
        }
        d->edKeyword->setText("Tab");
        d->search();
        // A failed connect always gives the same warning. A server error gives the fixed failText,
        // or the server's own text where failText is empty.
        const QString expected = connectFails ? "Gagal terhubung ke Sistem !"
                                              : (k.failText.isEmpty() ? "Procedure 'x' is broken" : k.failText);
        QCOMPARE(env.seams.messages, QList<Message>{warning(expected)});
        // Still 4 rows with the third name in cell (2, 3), and column 2 keeps its width.
        QCOMPARE(d->grid->rowCount(), 4);
        QCOMPARE(d->grid->cell(2, 3), kNames[2]);
        QCOMPARE(d->grid->colWidth(2), width2);
        QVERIFY(!env.connectionActive());
        QCOMPARE(d->result(), 0);  // still open
    }

    // Return in the keyword edit makes no call, and a result of 0 shows the dialog did not close.
    void enterInTheKeywordDoesNotSearch() {
        FakeEnv env;
        TfPilihJenis d;
        d.edKeyword->setText("Tab");
        QTest::keyClick(d.edKeyword, Qt::Key_Return);
        QVERIFY(env.fake->calls.isEmpty());
        QCOMPARE(d.result(), 0);
    }

    // ---- the caller protocol ----

    void protocolWritesIntoTheCurrentInstance_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("row");
        for (const Kind& k : kinds()) {
            QTest::newRow(qPrintable(k.cls + " first row")) << k.cls << 1;
            QTest::newRow(qPrintable(k.cls + " third row")) << k.cls << 3;
        }
    }
    // Two callers are created and the later one is written into. The dialog hook records the state
    // at show time, moves the current row if needed and presses the pick button.
    void protocolWritesIntoTheCurrentInstance() {
        QFETCH(QString, cls);
        QFETCH(int, row);
        const Kind& k = kind(cls);
        FakeEnv env;
        env.logIn();
        TstCaller older;
        TstCaller current;  // the most recently created: the one written into
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        QString title, idAtShow;
        qsizetype callsAtShow = -1;
        QSize size;
        QPoint pos;
        QPointer<QDialog> shown;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* l = qobject_cast<LookupDialog*>(d);
            shown = d;
            title = d->windowTitle();
            size = d->maximumSize();
            pos = d->pos();
            idAtShow = l->pemanggil;
            callsAtShow = env.fake->calls.size();
            // Row 1 is already current after the search, so only row 3 needs a move.
            if (row != 1) l->grid->setRow(row);
            d->findChild<QPushButton*>(k.pick)->click();
            return d->result();
        });
        showLookup(cls, &current, "Pilih Sesuatu", kTst);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.shown, QStringList{cls});
        QCOMPARE(title, QString("Pilih Sesuatu"));
        QCOMPARE(size, k.client);
        // Centred on a 1920 x 1080 screen. For TfPilihJenis's 372 x 442 this is ((1920 - 372) / 2,
        // (1080 - 442) / 2) = (774, 319).
        QCOMPARE(pos, QPoint((1920 - k.client.width()) / 2, (1080 - k.client.height()) / 2));
        QCOMPARE(idAtShow, kTst);
        QVERIFY(shown.isNull());  // destroyed when the showing returned
        // The search ran once, with the empty keyword, before the lookup was shown.
        QCOMPARE(callsAtShow, 1);
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].param("var_a"), QString());
        QCOMPARE(namePlace(cls, current), written(cls, kNames[row - 1]));
        // The key written is "k" followed by the picked row number, e.g. "k3" for row 3.
        QCOMPARE(current.kunci_uuid, QString("k%1").arg(row));
        QCOMPARE(namePlace(cls, older), untouched(cls));
        QCOMPARE(older.kunci_uuid, QString("kunci lama"));
        QVERIFY(env.seams.messages.isEmpty());
    }

    void doubleClickPicks_data() { addLookupRows(); }
    // A double click on the grid accepts the dialog and writes the current row, row 2: the second
    // name and "k2".
    void doubleClickPicks() {
        QFETCH(QString, cls);
        const Kind& k = kind(cls);
        FakeEnv env;
        TstCaller caller;
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* l = qobject_cast<LookupDialog*>(d);
            d->show();
            l->grid->setRow(2);
            const QRect cell = l->grid->visualRect(l->grid->model()->index(1, 2));
            QTest::mouseDClick(l->grid->viewport(), Qt::LeftButton, {}, cell.center());
            result = d->result();
            d->hide();
            return result;
        });
        showLookup(cls, &caller, "Pilih", kTst);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(namePlace(cls, caller), written(cls, kNames[1]));
        QCOMPARE(caller.kunci_uuid, QString("k2"));
    }

    // An empty identifier, a different case, a trailing blank and an unknown name all lack a row,
    // so matching is exact and case-sensitive.
    void identifiersWithoutARowWriteNothing_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("id");
        for (const Kind& k : kinds()) {
            QTest::newRow(qPrintable(k.cls + " empty")) << k.cls << "";
            QTest::newRow(qPrintable(k.cls + " other case")) << k.cls << "TSTCALLER";
            QTest::newRow(qPrintable(k.cls + " trailing blank")) << k.cls << "tstCaller ";
            QTest::newRow(qPrintable(k.cls + " unknown")) << k.cls << "ftTidakAda_Edit";
        }
    }
    void identifiersWithoutARowWriteNothing() {
        QFETCH(QString, cls);
        QFETCH(QString, id);
        const Kind& k = kind(cls);
        FakeEnv env;
        TstCaller caller;
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            d->findChild<QPushButton*>(k.pick)->click();
            result = d->result();
            return result;
        });
        showLookup(cls, &caller, "Pilih", id);
        CHECK_NO_PROBLEMS(env.seams);
        // Even without a row for its identifier the lookup closes as accepted; it just writes
        // nothing.
        QCOMPARE(result, int(QDialog::Accepted));  // it still closes
        QCOMPARE(namePlace(cls, caller), untouched(cls));
        QCOMPARE(caller.kunci_uuid, QString("kunci lama"));
        // writeBack reports false for the same class and identifier.
        QVERIFY(!lookup::writeBack(cls, id, lookup::PickedRow(nullptr, 1)));
    }

    void pickOnAnEmptyResultWritesEmptyTexts_data() { addLookupRows(); }
    // A pick on an empty result still writes: an empty name (just the prefix for the programme
    // lookup) and an empty key.
    void pickOnAnEmptyResultWritesEmptyTexts() {
        QFETCH(QString, cls);
        const Kind& k = kind(cls);
        FakeEnv env;
        TstCaller caller;
        env.fake->queueRows(k.columns, {});
        env.seams.dialogs.push_back([&](QDialog* d) {
            d->findChild<QPushButton*>(k.pick)->click();
            return d->result();
        });
        showLookup(cls, &caller, "Pilih", kTst);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(namePlace(cls, caller), written(cls, ""));
        QCOMPARE(caller.kunci_uuid, QString());
    }

    void closeBoxWithoutAPick_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("viaClose");  // the window's close box, or Escape (reject)
        for (const Kind& k : kinds()) {
            QTest::newRow(qPrintable(k.cls + " close box")) << k.cls << true;
            QTest::newRow(qPrintable(k.cls + " escape")) << k.cls << false;
        }
    }
    // Row 3 is made current and the dialog is then closed without a pick, either through close()
    // or Escape.
    void closeBoxWithoutAPick() {
        QFETCH(QString, cls);
        QFETCH(bool, viaClose);
        const Kind& k = kind(cls);
        FakeEnv env;
        TstCaller caller;
        env.fake->queueRows(k.columns, rowsFor(k, kNames));
        env.seams.dialogs.push_back([&](QDialog* d) {
            d->show();
            qobject_cast<LookupDialog*>(d)->grid->setRow(3);
            if (viaClose) {
                d->close();
            } else {
                QTest::keyClick(d, Qt::Key_Escape);
            }
            return d->result();
        });
        showLookup(cls, &caller, "Pilih", kTst);
        CHECK_NO_PROBLEMS(env.seams);
        if (cls == "TfPilihProgram") {
            // The programme lookup picks its current row however it is closed.
            QCOMPARE(caller.chkProgram->text(), QString("Obat Program - ") + kNames[2]);
            QCOMPARE(caller.kunci_uuid, QString("k3"));
        } else {
            QCOMPARE(namePlace(cls, caller), untouched(cls));
            QCOMPARE(caller.kunci_uuid, QString("kunci lama"));
        }
    }

    // d is never shown, yet close() alone picks its current row 2, p2. Then, with e, a pick of row
    // 1 followed by moving to row 2 and calling FormClose must keep p1. The key is cleared in
    // between, so p1 can only come from e.
    void programmeLookupClosedUnshownStillPicks() {
        // Closing before it was ever on screen (a close event only) picks as well.
        FakeEnv env;
        TstCaller caller;
        TfPilihProgram d;
        d.pemanggil = kTst;
        env.fake->queueRows({"program_uuid", "program_nama"}, {{"p1", "Malaria"}, {"p2", "TB Paru"}});
        d.search();
        d.grid->setRow(2);
        d.close();
        QCOMPARE(caller.chkProgram->text(), QString("Obat Program - TB Paru"));
        QCOMPARE(caller.kunci_uuid, QString("p2"));
        // A pick followed by the close handler writes once, the picked row.
        caller.kunci_uuid.clear();
        TfPilihProgram e;
        e.pemanggil = kTst;
        env.fake->queueRows({"program_uuid", "program_nama"}, {{"p1", "Malaria"}, {"p2", "TB Paru"}});
        e.search();
        e.btnPilihClick();
        e.grid->setRow(2);
        e.FormClose();
        QCOMPARE(caller.kunci_uuid, QString("p1"));
    }

    // No TstCaller exists, so instance() is null. The pick still accepts the dialog.
    void writeWithoutACallerInstanceIsHarmless() {
        FakeEnv env;
        TfPilihJenis d;
        d.pemanggil = kTst;
        env.fake->queueRows({"jenis_uuid", "jenis_nama"}, {{"j1", "Tablet"}});
        d.search();
        QVERIFY(!TstCaller::instance());
        d.btnPilihClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // The rows the screens of the system register, against the system's caller table. Every screen is part
    // of this program through the ribbon's launch table, and with it its rows.
    void theSystemsCallerTable() {
        // The caller rows below are expected to come with the screens in the ribbon's launch
        // table, so an empty table would make the rest meaningless.
        QVERIFY(!commands::table().empty());
        struct Row {
            QString lookup, pemanggil, caller;
            // Mode stays 0 for every lookup other than TfPilihSediaan.
            int mode = 0;
        };
        // The two picker modes as plain ints, compared against each row's mode.
        const int cat = int(SediaanMode::Catalogue), stock = int(SediaanMode::Stock);
        const QList<Row> expected{
            {"TfPilihJenis", "TfmSediaan_Edit", "TfmSediaan_Edit"},
            {"TfPilihSatuan", "TfmSediaan_Edit", "TfmSediaan_Edit"},
            {"TfPilihProgram", "TfmSediaan_Edit", "TfmSediaan_Edit"},
            {"TfPilihSumberDana", "ftStokAwal_Edit", "TftStokAwal_Edit"},
            {"TfPilihSumberDana", "ftAlokasiMasuk_Edit", "TftAlokasiMasuk_Edit"},
            {"TfPilihSumberDana", "ftPengadaan_Edit", "TftPengadaan_Edit"},
            {"TfPilihPBF", "ftStokAwal_Detail_Edit", "TftStokAwal_Detail_Edit"},
            {"TfPilihPBF", "ftPengadaan_Detail_Edit", "TftPengadaan_Detail_Edit"},
            {"TfPilihPBF", "ftReturKeluar_Edit", "TftReturKeluar_Edit"},
            {"TfPilihPrincipal", "ftStokAwal_Detail_Edit", "TftStokAwal_Detail_Edit"},
            {"TfPilihPrincipal", "ftPengadaan_Detail_Edit", "TftPengadaan_Detail_Edit"},
            {"TfPilihUnit", "ftAlokasiKeluar_Edit_tujuan", "TftAlokasiKeluar_Edit"},
            {"TfPilihUnit", "ftReturMasuk_Edit", "TftReturMasuk_Edit"},
            {"TfPilihUnit", "TfsSpecimen_Edit", "TfsSpecimen_Edit"},
            {"TfPilihSediaan", "ftStokAwal_Detail_Edit", "TftStokAwal_Detail_Edit", cat},
            {"TfPilihSediaan", "ftPengadaan_Detail_Edit", "TftPengadaan_Detail_Edit", cat},
            {"TfPilihSediaan", "ftAlokasiMasuk_Detail_Edit", "TftAlokasiMasuk_Detail_Edit", cat},
            {"TfPilihSediaan", "ftAlokasiKeluar_Detail_Edit", "TftAlokasiKeluar_Detail_Edit", stock},
            {"TfPilihSediaan", "ftReturMasuk_Detail_Edit", "TftReturMasuk_Detail_Edit", stock},
            {"TfPilihSediaan", "TfrLaporan", "TfrLaporan", cat},  // the sediaan of "Kartu Stok"
        };
        // Each expected row must exist with its caller class and mode; the failure message names
        // the lookup and the identifier.
        for (const Row& e : expected) {
            const lookup::CallerRow* row = lookup::findCaller(e.lookup, e.pemanggil);
            QVERIFY2(row, qPrintable(e.lookup + " has no row for " + e.pemanggil));
            QCOMPARE(row->caller, e.caller);
            QCOMPARE(row->mode, e.mode);
        }
        // Nothing else, apart from this test's own rows and the Retur Keluar line dialog, whose use of the
        // stock picker the line list leaves open.
        for (const QString cls : {"TfPilihJenis", "TfPilihSatuan", "TfPilihProgram", "TfPilihSumberDana", "TfPilihPBF",
                                  "TfPilihPrincipal", "TfPilihUnit", "TfPilihSediaan"})
            for (const QString& id : lookup::callerIds(cls)) {
                // Every registered identifier of the eight lookups must be expected, the one open
                // Retur Keluar line row, or this test's own kTst.
                const bool known = std::any_of(expected.begin(), expected.end(),
                                               [&](const Row& e) { return e.lookup == cls && e.pemanggil == id; });
                const bool open = cls == "TfPilihSediaan" && id == "ftReturKeluar_Detail_Edit";
                QVERIFY2(known || open || id == kTst, qPrintable(cls + " has an unexpected row for " + id));
            }
    }

    // kTst is listed for TfPilihJenis and resolves to the class name "TstCaller" for the programme
    // lookup. The lowercase form finds nothing, and TfPilihSediaan has no kTst row, since
    // registerTestCallers never adds one.
    void tableReadsBack() {
        QVERIFY(lookup::callerIds("TfPilihJenis").contains(kTst));
        const lookup::CallerRow* row = lookup::findCaller("TfPilihProgram", kTst);
        QVERIFY(row);
        QCOMPARE(row->caller, QString("TstCaller"));
        QVERIFY(!lookup::findCaller("TfPilihProgram", "tstcaller"));
        QVERIFY(!lookup::findCaller("TfPilihSediaan", kTst));
    }
};

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
