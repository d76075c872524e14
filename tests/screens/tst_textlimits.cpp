// Every free-text field of the input dialogs takes no more than its column holds, counted as the server counts
// (an emoji is one character): typing stops at the limit, and a paste is cut there.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>

#include "admin/admin.h"
#include "masters/masters.h"
#include "masters/sediaan.h"
#include "testkit.h"
#include "transactions/detailedit.h"
#include "transactions/kinds.h"
#include "transactions/transedit.h"

using Factory = std::function<QWidget*()>;
// A data-driven test that checks each listed free-text field stops at its column's limit. Each row
// gives a dialog factory, the object name of a field inside it, the limit in characters, and
// whether the field takes digits only. The test logs in against a fake server, shows the dialog
// and clicks the field. A line edit is first typed one character past the limit, then cleared and
// given the same text by insert; a plain-text memo gets only the insert. Both must end holding
// exactly the limit's worth, with no server call made.
Q_DECLARE_METATYPE(Factory)

namespace {
// `n` characters: letters, the last but one an emoji (two UTF-16 units, one character); digits only for a NIP.
QString chars(int n, bool digits) {
    if (digits) return QString(n, u'7');
    // For n = 5 this gives "aaa", the emoji and "z": five characters but six UTF-16 units, so a
    // limit counted in UTF-16 units would cut one character early.
    return QString(n - 2, u'a') + QString::fromUtf8("\xF0\x9F\x92\x8A") + QStringLiteral("z");
}
}  // namespace

class TestTextLimits : public QObject {
    Q_OBJECT
private slots:
    void fieldsStopAtTheirColumn_data() {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("digits");
        // Each row is tagged with the dialog tag and the field name, such as "pbf edAlamat", so a
        // failure names both.
        const auto row = [](const QString& tag, Factory make, const QString& field, int limit, bool digits = false) {
            QTest::newRow(qPrintable(tag + " " + field)) << make << field << limit << digits;
        };
        for (const auto& [tag, make] : std::initializer_list<std::pair<QString, Factory>>{
                 {"unit", [] { return new TfmUnit_Edit; }},
                 {"jenis", [] { return new TfmJenis_Edit; }},
                 {"satuan", [] { return new TfmSatuan_Edit; }},
                 {"program", [] { return new TfmProgram_Edit; }},
                 {"sumber dana", [] { return new TfmSumberdana_Edit; }},
                 {"bahan", [] { return new TfmBahan_Edit; }},
                 {"sediaan", [] { return new TfmSediaan_Edit; }}})
            row(tag, make, "edNama", 300);
        for (const auto& [tag, make] : std::initializer_list<std::pair<QString, Factory>>{
                 {"pbf", [] { return new TfmPBF_Edit; }}, {"principal", [] { return new TfmPrincipal_Edit; }}}) {
            row(tag, make, "edNama", 300);
            row(tag, make, "edAlamat", 500);
            row(tag, make, "edTelefon", 100);
            row(tag, make, "edEmail", 200);
        }
        row("bahan", [] { return new TfmBahan_Edit; }, "rzmKeterangan", 10000);
        row("sediaan", [] { return new TfmSediaan_Edit; }, "edNUSP", 100);
        row("user", [] { return new TfmUser_Edit; }, "edNama", 300);
        row("user", [] { return new TfmUser_Edit; }, "edNIP", 18, true);
        row("official", [] { return new TfsSpecimen_Edit; }, "edNama", 300);
        row("official", [] { return new TfsSpecimen_Edit; }, "edNIP", 18, true);
        row("official", [] { return new TfsSpecimen_Edit; }, "edJabatan", 300);
        // Every document kind adds header rows for its own edit class, named by the kind's
        // editClass.
        for (const DocKind& k : docKinds()) {
            const auto header = [&k] { return static_cast<QWidget*>(k.newEdit(nullptr)); };
            row(k.editClass, header, "edSBBK", 100);
            row(k.editClass, header, "edKeterangan", 1000);
            // Only kinds whose line has an empty quantityChangeProc get a batch-code row for their
            // line edit.
            if (k.line.quantityChangeProc.isEmpty())
                row(k.detailEditClass, [&k] { return static_cast<QWidget*>(k.line.newLineEdit(nullptr)); },
                    "edKodeBatch", 100);
        }
    }
    void fieldsStopAtTheirColumn() {
        QFETCH(Factory, make);
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(bool, digits);
        FakeEnv env;
        env.logIn();
        std::unique_ptr<QWidget> d(make());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QWidget* w = d->findChild<QWidget*>(field);
        QVERIFY(w);
        const QString full = chars(limit, digits);
        // Adds one character of the same kind, so the text is limit + 1 characters long.
        const QString over = full + (digits ? QStringLiteral("7") : QStringLiteral("y"));
        auto* edit = qobject_cast<QLineEdit*>(w);
        auto* memo = qobject_cast<QPlainTextEdit*>(w);
        const auto text = [&] { return edit ? edit->text() : memo->toPlainText(); };
        // The click gives the field focus, so the typed keys reach it.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), w);
        if (edit) {
            // Typed: the limit's worth is taken, the next character is not.
            typeText(edit, over);
            QCOMPARE(text(), full);
            // For letters the cursor stands at full.size() UTF-16 units, which is one past the
            // limit in characters because of the emoji.
            QCOMPARE(edit->cursorPosition(), int(full.size()));
            edit->clear();
            edit->insert(over);  // as a paste inserts
        } else {
            memo->insertPlainText(over);
        }
        QCOMPARE(text(), full);
        // The limit must hold in the widget alone; no request may reach the fake server.
        QVERIFY(env.fake->calls.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }
};

QTEST_MAIN(TestTextLimits)
#include "tst_textlimits.moc"
