// The result grid: fills of every shape and the column sizing.
#include <QHeaderView>
#include <QLabel>
#include <QFontDatabase>
#include <QtTest>

#include "server/errors.h"
#include "fake_driver.h"
#include "server/tdm.h"
#include "widgets/gridfill.h"
#include "widgets/stringgrid.h"

namespace {
// Five columns: the zero-width first and last columns carry the record key and a type index
// without showing them, the No. column is filled from kRecNo rather than from a field, and the
// fills test shows the two columns flagged true measured from their text instead of keeping 340
// and 130, while No., flagged false, keeps 40. The 1 and EmptyShape::A match the single fixed
// column and the empty-result shape the tests expect.
const GridLayout kUnitLayout{{{"", "unit_uuid", 0},
                              {"No.", kRecNo, 40, false, 40},
                              {"NAMA UNIT", "unit_nama", 340, true, 340},
                              {"JENIS", "unit_jenis_formatted", 130, true, 130},
                              {"", "unit_jenis_index", 0}},
                             1,
                             EmptyShape::A};

// Each test builds its own Env, so queued rows and the open query never carry over from one test
// to the next.
struct Env {
    Env() {
        // The raw pointer is taken before the move, because after std::move the unique_ptr d is
        // empty; it stays valid as long as data owns the driver.
        auto d = std::make_unique<FakeDriver>();
        fake = d.get();
        data = std::make_unique<Tdm>(std::move(d));
    }
    // Rows are queued before open so that this open returns them; the same fdsq1 is reopened on
    // every call, so calling open again replaces the previous result.
    Query& open(QStringList cols, QList<QStringList> rows) {
        fake->queueRows(cols, rows);
        // The connection must be active first: the query tests show that opening with it inactive
        // throws ServerError.
        data->fdx.setActive(true);
        data->fdsq1.setText("CALL `unit_tampildata`(:var_keyword) ");
        data->fdsq1.open();
        return data->fdsq1;
    }
    // Non-owning; the Tdm in data owns the driver.
    FakeDriver* fake;
    std::unique_ptr<Tdm> data;
};

// These names are the field names kUnitLayout reads; missingColumnChangesNothing opens a result
// with only the first of them.
const QStringList kUnitCols{"unit_uuid", "unit_nama", "unit_jenis_formatted", "unit_jenis_index"};
}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // One row gives only an Internal type, while 57 rows alternate Internal and Eksternal, so the
    // widest text of the type column differs between the two rows of the table.
    void fills_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("many rows") << 57;
    }
    void fills() {
        QFETCH(int, rows);
        Env env;
        QList<QStringList> data;
        // Record i has key k<i>, and its type follows the parity of i: i=0 gives Internal and i,
        // i=1 gives Eksternal and e.
        for (int i = 0; i < rows; ++i)
            data.append({QString("k%1").arg(i), QString("Puskesmas %1").arg(i), i % 2 ? "Eksternal" : "Internal",
                         i % 2 ? "e" : "i"});
        StringGrid g;
        QLabel count(kCountInitial);
        // fillGrid returns the number of records and writes that number into the count label.
        QCOMPARE(fillGrid(&g, env.open(kUnitCols, data), kUnitLayout, &count), rows);
        QCOMPARE(count.text(), QString("Jumlah data : %1").arg(rows));
        QCOMPARE(g.colCount(), 5);
        // Row 0 is the header, so the records take rows 1 to rows.
        QCOMPARE(g.rowCount(), rows + 1);
        QCOMPARE(g.fixedCols(), 1);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.cell(0, 0), QString());
        QCOMPARE(g.cell(1, 0), QString("No."));
        QCOMPARE(g.cell(2, 0), QString("NAMA UNIT"));
        QCOMPARE(g.cell(4, 0), QString());
        // Grid row r shows record r-1, and the No. column shows r itself, a count starting at 1:
        // r=1 shows key k0 and number 1.
        for (int r = 1; r <= rows; ++r) {
            QCOMPARE(g.cell(0, r), QString("k%1").arg(r - 1));
            QCOMPARE(g.cell(1, r), QString::number(r));
            QCOMPARE(g.cell(2, r), QString("Puskesmas %1").arg(r - 1));
            // For r=2 the record is i=1, which is odd, so the index column holds e.
            QCOMPARE(g.cell(4, r), QString((r - 1) % 2 ? "e" : "i"));
        }
        // Zero-width columns stay at zero and No. keeps its 40, because none of these three is
        // measured.
        QCOMPARE(g.colWidth(0), 0);
        QCOMPARE(g.colWidth(1), 40);
        QCOMPARE(g.colWidth(4), 0);
        // The header counts: "JENIS" is narrower than "Eksternal", "NAMA UNIT" narrower than the names.
        const QFontMetrics fm(g.font());
        // A measured width is the advance of the widest text plus 15 of padding; the header text
        // takes part in that maximum, but here both JENIS and NAMA UNIT are narrower than the
        // data.
        QCOMPARE(g.colWidth(3), fm.horizontalAdvance(rows > 1 ? "Eksternal" : "Internal") + 15);
        // With 57 rows the expected width is the advance of Puskesmas 56, the last record's name,
        // plus 15.
        QCOMPARE(g.colWidth(2), fm.horizontalAdvance(QString("Puskesmas %1").arg(rows - 1)) + 15);

        // The same result again gives the same grid, with nothing left over.
        StringGrid again;
        // Filling the same grid twice must give what one fill gives: no rows added to the old ones
        // and no width carried over. These calls leave out the count label.
        fillGrid(&again, env.open(kUnitCols, data), kUnitLayout);
        fillGrid(&again, env.open(kUnitCols, data), kUnitLayout);
        QCOMPARE(again.rowCount(), g.rowCount());
        QCOMPARE(again.colCount(), g.colCount());
        for (int c = 0; c < g.colCount(); ++c) QCOMPARE(again.colWidth(c), g.colWidth(c));
    }

    // The one row's type is the single letter I, narrower than the header, so column 3 takes its
    // width from JENIS; this shows the header row is measured together with the data.
    void headerWiderThanEveryCell() {
        Env env;
        StringGrid g;
        fillGrid(&g, env.open(kUnitCols, {{"k", "Apotek", "I", "i"}}), kUnitLayout);
        QCOMPARE(g.colWidth(3), QFontMetrics(g.font()).horizontalAdvance("JENIS") + 15);
    }

    // The expected shape of the grid after an empty result: column count, fixed columns and the
    // widths of columns 0 and 1, where -1 marks the column 1 width as unchecked because shapes A
    // and B leave a single column.
    void emptyShapes_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<int>("width0");
        QTest::addColumn<int>("width1");
        QTest::newRow("A") << int(EmptyShape::A) << 1 << 0 << 0 << -1;
        // Only shape B keeps the 77 set on column 0 before the empty fill; A and C put it back to
        // 0.
        QTest::newRow("B keeps column 0") << int(EmptyShape::B) << 1 << 0 << 77 << -1;
        QTest::newRow("C") << int(EmptyShape::C) << 2 << 1 << 0 << 0;
    }
    void emptyShapes() {
        QFETCH(int, shape);
        QFETCH(int, cols);
        QFETCH(int, fixedCols);
        QFETCH(int, width0);
        QFETCH(int, width1);
        Env env;
        StringGrid g;
        GridLayout l = kUnitLayout;
        l.empty = EmptyShape(shape);
        // A one-row fill first gives the grid five columns and their widths, so the empty fill
        // below has something to shrink.
        fillGrid(&g, env.open(kUnitCols, {{"k", "Gudang", "Internal", "i"}}), l);
        g.setColWidth(0, 77);
        // The label starts out empty, and the empty fill must still write the count 0 into it.
        QLabel count;
        QCOMPARE(fillGrid(&g, env.open(kUnitCols, {}), l, &count), 0);
        QCOMPARE(count.text(), QString("Jumlah data : 0"));
        QCOMPARE(g.colCount(), cols);
        // Every shape leaves a single empty row with no fixed rows; the shapes differ only in
        // columns, fixed columns and the width kept.
        QCOMPARE(g.rowCount(), 1);
        QCOMPARE(g.fixedCols(), fixedCols);
        QCOMPARE(g.fixedRows(), 0);
        QCOMPARE(g.cell(0, 0), QString());
        QCOMPARE(g.colWidth(0), width0);
        if (width1 >= 0) QCOMPARE(g.colWidth(1), width1);
    }

    void missingColumnChangesNothing() {
        Env env;
        StringGrid g;
        QLabel count(kCountInitial);
        fillGrid(&g, env.open(kUnitCols, {{"k", "Gudang", "Internal", "i"}}), kUnitLayout, &count);
        // The second result lacks the layout's other columns, so fillGrid throws ServerError; the
        // checks after it show the grid and label still hold the earlier one-row fill, so the
        // columns are checked before anything is changed.
        QVERIFY_THROWS_EXCEPTION(ServerError, fillGrid(&g, env.open({"unit_uuid"}, {{"x"}, {"y"}}), kUnitLayout, &count));
        QCOMPARE(count.text(), QString("Jumlah data : 1"));
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.cell(2, 1), QString("Gudang"));
    }

    void autoSizeMatchesMeasuringEveryCell() {
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(2000);
        QStringList texts{"", "a", "WWWW", "iiiiiiiiiiiii", "Puskesmas Sukamaju", "Sediaan ÄÖÜ", "日本語テキスト",
                          "tab\tin", "Amoksisilin 500 mg tablet", "Amoksisilin 500 mg tableT"};
        // Row r takes text r%10 of the list and r%7 trailing x letters: row 13 gets the thirteen i
        // letters followed by six x letters.
        for (int r = 0; r < g.rowCount(); ++r) g.setCell(0, r, texts[r % texts.size()] + QString(r % 7, 'x'));
        const QFontMetrics fm(g.font());
        int slow = 0;
        // The reference value comes from measuring every one of the 2000 cells.
        for (int r = 0; r < g.rowCount(); ++r) slow = std::max(slow, fm.horizontalAdvance(g.cell(0, r)));
        // measureColumn gives the bare maximum advance; autoSizeCol adds the 15 of padding.
        QCOMPARE(g.measureColumn(0), slow);
        g.autoSizeCol(0);
        QCOMPARE(g.colWidth(0), slow + 15);
        // With a single empty cell the measure is 0, so the width is the padding alone, 15.
        g.setRowCount(1);
        g.setCell(0, 0, "");
        g.autoSizeCol(0);
        QCOMPARE(g.colWidth(0), 15);
    }

    // The sizing's fast path (in a font whose printable ASCII characters all have one advance, the longest plain
    // text is the widest of the plain texts) against measuring every cell, over texts whose length in bytes says
    // nothing of their width: long in bytes but narrow on screen (combining marks, zero-width characters, an
    // emoji sequence) beside plain texts, and short in bytes but wide (full-width and CJK characters). Each
    // table row in that font and in the default one, with the texts in both orders.
    void autoSizeFastPathMatchesExactMeasure_data() {
        QTest::addColumn<QStringList>("texts");
        const QString combining = QString::fromUtf8("e\u0301").repeated(30);              // 90 bytes, 30 letters
        const QString zeroWidth = QString(u'a') + QString(QChar(0x200B)).repeated(60);      // 181 bytes, 1 letter
        const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 18 bytes, 1 glyph
        const QString softHyphens = QString(QChar(0x00AD)).repeated(40) + "ab";          // 82 bytes
        // The combining text is 60 UTF-16 units long against 35 for the M text, so choosing by
        // length alone would take it as the longest.
        QTest::newRow("combining marks beside plain") << QStringList{combining, QString(35, 'M'), QString(20, 'W')};
        QTest::newRow("zero-width beside plain") << QStringList{zeroWidth, "abc", "WWWWW"};
        QTest::newRow("emoji sequence beside plain") << QStringList{family.repeated(3), "WWWWWWWWWWWW", "ab"};
        QTest::newRow("soft hyphens beside plain") << QStringList{softHyphens, QString(10, 'x')};
        QTest::newRow("full-width, few bytes, wide") << QStringList{QString::fromUtf8("ＷＷＷＷ"), QString(13, 'W'), "iiiiiiiiiiii"};
        QTest::newRow("CJK, few bytes, wide") << QStringList{QString::fromUtf8("日本語"), "iiiiiiiiii", "abcdefgh"};
        // The first two texts have the same length of six letters, one accented and one plain,
        // beside an accented text of eight letters.
        QTest::newRow("accents beside plain of one length") << QStringList{"ÄÖÜÄÖÜ", "AOUAOU", "ÄÄÄÄÄÄÄÄ"};
        QTest::newRow("only non-ASCII") << QStringList{combining, zeroWidth, family, QString::fromUtf8("中文")};
        // A tab does not advance like a printable character, so a plain-looking text that holds
        // one can't be measured by its length.
        QTest::newRow("plain with a tab") << QStringList{"a\tb", "abcdefgh"};
    }
    void autoSizeFastPathMatchesExactMeasure() {
        QFETCH(QStringList, texts);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetricsF fixedMetrics(fixed);
        // Characters 33 to 126 are the printable ASCII range; if any has an advance other than a
        // space's, the test fails here instead of passing without ever taking the fast path.
        for (char ch = 33; ch < 127; ++ch)  // the fast path is really taken in this font
            QCOMPARE(fixedMetrics.horizontalAdvance(QLatin1Char(ch)), fixedMetrics.horizontalAdvance(QLatin1Char(' ')));
        // Each text set is tried in the default font and in the fixed font, and in both row
        // orders, so the result can't depend on which row is seen first.
        for (const QFont& font : {QFont(), fixed}) {
            for (bool reversed : {false, true}) {
                StringGrid g;
                g.setFont(font);
                g.setColCount(1);
                g.setRowCount(int(texts.size()));
                const QFontMetrics fm(g.font());
                int exact = 0;
                for (int r = 0; r < g.rowCount(); ++r) {
                    const QString t = texts[reversed ? texts.size() - 1 - r : r];
                    g.setCell(0, r, t);
                    exact = std::max(exact, fm.horizontalAdvance(t));
                }
                // measureColumn is called a second time only to build the failure message, which
                // names the font and the order.
                QVERIFY2(g.measureColumn(0) == exact,
                         qPrintable(QStringLiteral("%1%2: %3, measured exactly %4")
                                        .arg(font.family(), reversed ? " reversed" : "")
                                        .arg(g.measureColumn(0))
                                        .arg(exact)));
            }
        }
    }

    // Columns sized together in one walk over the rows: each gets the width of its own widest text, whether
    // that is a plain text (found by length) or one measured (accents, wide characters), and a column left
    // out keeps its width.
    void autoSizeOfSeveralColumnsMeasuresEach() {
        StringGrid g;
        g.setColCount(4);
        g.setRowCount(500);
        const QStringList texts{"a", "WWWW", "Puskesmas Sukamaju", "Sediaan ÄÖÜ", "日本語", "", "iiiiiiiiiiiiiiiiiiiii"};
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < 4; ++c) g.setCell(c, r, texts[(r + c * 3) % texts.size()] + QString((r * (c + 1)) % 5, 'x'));
        // Twenty-eight Ä letters in the last row of column 2 make that column's widest text an
        // accented one, which has to be measured.
        g.setCell(2, 499, "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
        // Column 1 is in neither call below, so its 33 has to survive.
        g.setColWidth(1, 33);
        const QFontMetrics fm(g.font());
        std::vector<int> slow(4, 0);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < g.rowCount(); ++r) slow[size_t(c)] = std::max(slow[size_t(c)], fm.horizontalAdvance(g.cell(c, r)));
        // The widths come back in the order the indices are given.
        QCOMPARE(g.measureColumns({0, 2, 3}), (std::vector<int>{slow[0], slow[2], slow[3]}));
        // The indices are given here in another order; each column must still get its own width.
        g.autoSizeCols({3, 0, 2});
        QCOMPARE(g.colWidth(0), slow[0] + 15);
        QCOMPARE(g.colWidth(1), 33);
        QCOMPARE(g.colWidth(2), slow[2] + 15);
        QCOMPARE(g.colWidth(3), slow[3] + 15);
    }

    // A border the user drags is the column's width: read back as such, and kept by a fill that does not set it.
    void userDraggedWidthIsKept() {
        Env env;
        StringGrid g;
        // No column here carries a measuring flag, so the first fill sets the given widths, 200
        // for the name column.
        GridLayout l{{{"", "unit_uuid", 0}, {"No.", kRecNo, 40}, {"NAMA UNIT", "unit_nama", 200}}, 1, EmptyShape::A};
        fillGrid(&g, env.open(kUnitCols, {{"k", "Gudang", "Internal", "i"}}), l);
        QCOMPARE(g.colWidth(2), 200);
        g.horizontalHeader()->resizeSection(2, 123);  // what a drag of the border does
        QCOMPARE(g.colWidth(2), 123);
        // With initialWidths false the fill leaves every width as it is; the hidden and No.
        // columns still read 0 and 40 because they already had those widths.
        l.initialWidths = false;
        fillGrid(&g, env.open(kUnitCols, {{"a", "Apotek", "Internal", "i"}, {"b", "Balai", "Eksternal", "e"}}), l);
        QCOMPARE(g.colWidth(2), 123);
        // The view's own columnWidth agrees with colWidth, so both read the width the header
        // holds.
        QCOMPARE(g.columnWidth(2), 123);
        QCOMPARE(g.colWidth(0), 0);
        QCOMPARE(g.colWidth(1), 40);
    }

    void currentRowAndMoney() {
        Env env;
        StringGrid g;
        // Three records fill grid rows 1 to 3, so row 3 holds the last one, whose key is c.
        fillGrid(&g, env.open(kUnitCols, {{"a", "A", "", ""}, {"b", "B", "", ""}, {"c", "C", "", ""}}), kUnitLayout);
        g.setRow(3);
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.cell(0, g.row()), QString("c"));
        // The blanks around the amount are dropped, and the number text is kept as written between
        // the prefix Rp. and the suffix ,-.
        QCOMPARE(moneyText("  12.500,00 "), QString("Rp. 12.500,00,-"));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
