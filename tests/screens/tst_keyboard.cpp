// Keyboard habits of the input dialogs, driven with real key events into the focused widget: Esc with typed
// input asks before it discards it, Esc with nothing typed closes at once, Enter on a focused button presses
// it and Enter in an edit presses nothing.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "admin/ubahpassword.h"
#include "masters/masters.h"
#include "testkit.h"
#include "transactions/detailedit.h"
#include "transactions/transedit.h"
#include "widgets/controls.h"

namespace {

const QString kDiscard = QStringLiteral("Data yang sudah diisi belum disimpan. Tutup tanpa menyimpan?");

// One input dialog: how it is made, and the edit that a person types into first.
struct DialogCase {
    std::function<QDialog*()> make;
    QString edit;
};

DialogCase caseOf(const QString& name) {
    if (name == "master") return {[] { return new TfmUnit_Edit; }, "edNama"};
    if (name == "header") return {[] { return new TftPengadaan_Edit; }, "edSBBK"};
    if (name == "inbound line") return {[] { return new TftPengadaan_Detail_Edit; }, "edKodeBatch"};
    if (name == "outbound line") return {[] { return new TftAlokasiKeluar_Detail_Edit; }, "edJumlahDiproses"};
    return {[] { return new TfUbahPassword; }, "edPassLama"};
}

void showAndFocus(QDialog* d, QWidget* w) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    d->activateWindow();
    w->setFocus();
    QTRY_VERIFY(w->hasFocus() || (w->focusProxy() && w->focusProxy()->hasFocus()));
}

// Where the key events go: the widget that has the focus.
QWidget* focused() { return QApplication::focusWidget(); }

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void escapeAsksBeforeDiscardingTypedInput_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* n : {"master", "header", "inbound line", "outbound line", "password"}) QTest::newRow(n) << n;
    }
    void escapeAsksBeforeDiscardingTypedInput() {
        QFETCH(QString, dialog);
        FakeEnv env;
        env.logIn();
        const DialogCase c = caseOf(dialog);

        // Nothing typed: Esc closes at once, asking nothing.
        {
            std::unique_ptr<QDialog> d(c.make());
            QWidget* edit = d->findChild<QWidget*>(c.edit);
            QVERIFY(edit);
            showAndFocus(d.get(), edit);
            QTest::keyClick(focused(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QVERIFY(env.seams.messages.isEmpty());
        }

        // Typed input: Esc asks; No keeps the dialog open with the input in place, Yes closes it.
        std::unique_ptr<QDialog> d(c.make());
        QWidget* edit = d->findChild<QWidget*>(c.edit);
        showAndFocus(d.get(), edit);
        if (auto* box = qobject_cast<IntegerBox*>(edit)) {
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused(), "12");
            QCOMPARE(box->number(), std::optional<qint64>(12));
        } else {
            typeText(focused(), "ab'\\é");
            QCOMPARE(qobject_cast<QLineEdit*>(edit)->text(), QString("ab'\\é"));
        }
        const QString typed = dialog == "outbound line" ? QString("12") : QString("ab'\\é");
        auto text = [&] { return qobject_cast<QLineEdit*>(edit)->text(); };
        env.seams.answers = {false};
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(env.seams.messages, QList<Message>{confirmation(kDiscard)});
        QVERIFY(d->isVisible());
        QCOMPARE(text(), typed);
        QVERIFY(focused() == edit || focused()->parentWidget() == edit);  // the focus stays in the edit

        env.seams.answers = {true};
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(env.seams.messages, (QList<Message>{confirmation(kDiscard), confirmation(kDiscard)}));
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(env.fake->events.isEmpty());  // nothing sent either way
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A value loaded for "Ubah" is no typed input: Esc right after opening closes without asking; the same
    // value changed and changed back is none either.
    void loadedValuesAreNotTypedInput() {
        FakeEnv env;
        env.logIn();
        TftPengadaan_Edit d;
        d.edSBBK->setText("SBBK/7");
        d.edKeterangan->setText("Catatan lama");
        showAndFocus(&d, d.edSBBK);
        QTest::keyClick(focused(), Qt::Key_End);
        QTest::keyClick(focused(), Qt::Key_8);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(env.seams.messages.isEmpty());
    }

    // Enter on a focused button presses it, as Space does; Enter in an edit presses no button.
    void enterPressesTheFocusedButton() {
        FakeEnv env;
        env.logIn();
        TftPengadaan_Edit d;
        showAndFocus(&d, d.edSBBK);
        QTest::keyClicks(focused(), "SB");
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(env.seams.messages.isEmpty());  // Enter in the edit: nothing pressed
        QVERIFY(d.isVisible());
        QTest::keyClick(focused(), Qt::Key_Tab);  // to the note
        QTest::keyClick(focused(), Qt::Key_Tab);  // to "Simpan"
        QCOMPARE(focused(), static_cast<QWidget*>(d.btSimpan));
        QTest::keyClick(focused(), Qt::Key_Return);
        // "Simpan" ran its checks: no funding source chosen yet.
        QCOMPARE(env.seams.messages, QList<Message>{information("Pilih dulu sumberdana-nya!")});
        QCOMPARE(focused(), static_cast<QWidget*>(d.btPilih));
        env.seams.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
        // "Pilih Data" opened the funding-source lookup after its opening search; nothing was saved.
        QCOMPARE(env.seams.shown, QStringList{"TfPilihSumberDana"});
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(FakeDriver::procedureOf(env.fake->calls[0].text), QString("sumberdana_tampildata"));
        CHECK_NO_PROBLEMS(env.seams);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
