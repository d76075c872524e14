/*
 * Builds every master's list screen and edit dialog from one MasterSpec, and turns the
 * descriptor's procedure names into statement texts. The list runs the keyword search into sgData.
 * "Tambah" and "Ubah" create the descriptor's edit dialog, show it modally and delete it; "Ubah"
 * first copies the current row in through fillFrom. "Hapus" calls the remove procedure with the
 * current row's key, then searches again. The dialog makes one widget per EditField and reads each
 * back through value(). "Simpan" runs the checks in order, binds the add or change parameters,
 * executes the call, refreshes the list through spec.list and closes.
 */
#include "masters/masterscreen.h"

#include "widgets/textlimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "services/operation.h"
#include "services/session.h"
#include "server/query.h"
#include "widgets/controls.h"
#include "widgets/gridexport.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace {
// The two modes openEdit writes into jenis_transaksi. btSimpanClick compares against both, and any
// other mode makes "Simpan" stop after its checks without a call.
const QString kTambah = QStringLiteral("tambah");
const QString kUbah = QStringLiteral("ubah");
// The largest whole number a master keeps (a dose per package: nine digits on the server).
constexpr qint64 kMaxInteger = 999999999;

// The parameter names in table order. The statement text takes its placeholders from this list,
// and btSimpanClick binds the values by the same names.
QStringList names(const std::vector<ParamSource>& params) {
    QStringList n;
    for (const ParamSource& p : params) n << p.name;
    return n;
}

// The logged-in user's key, sent as var_admin with every delete and with every par::admin()
// parameter.
QString adminKey() {
    return session().user_uuid;
}

// Characters as the user counts them: a character outside the basic plane is one, not two.
qsizetype characters(const QString& s) {
    // Counts Unicode code points. One character outside the basic plane is stored as two UTF-16
    // units, so QString::size() gives 2 while this gives 1. The MinLength check uses this count.
    return s.toUcs4().size();
}

}  // namespace

// ---- statements ----

QString MasterSpec::searchText() const {
    // One placeholder, var_keyword, which btFilterClick binds to the keyword box.
    return callText(search, {QStringLiteral("var_keyword")});
}
QString MasterSpec::removeText() const {
    // var_uuid then var_admin, the two names btHapusClick binds.
    return callText(remove, {QStringLiteral("var_uuid"), QStringLiteral("var_admin")});
}
QString MasterSpec::addText() const {
    return callText(add, names(addParams));
}
QString MasterSpec::changeText() const {
    return callText(change, names(changeParams));
}

// The search and remove statements are always listed. Add and change are listed only when the
// descriptor names a procedure, so an add-only master yields three statements.
QStringList MasterSpec::statements() const {
    QStringList all{searchText(), removeText()};
    if (!add.isEmpty()) all << addText();
    if (!change.isEmpty()) all << changeText();
    return all;
}

// ---- list screen ----

MasterList::MasterList(const MasterSpec& spec, QWidget* parent) : PageScreen(parent), spec_(spec) {
    QWidget* pg = page();
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* lbKeyword = new QLabel(QStringLiteral("Keyword  "), pg);
    top->addWidget(lbKeyword);
    edKeyword = new QLineEdit(QStringLiteral("test"), pg);
    edKeyword->setObjectName(QStringLiteral("edKeyword"));
    edKeyword->setFixedWidth(190);
    // Lets eventFilter see Return and Enter before the line edit handles them.
    edKeyword->installEventFilter(this);
    top->addWidget(edKeyword);
    btFilter = flatButton(QStringLiteral("btFilter"), QStringLiteral("Filter"), pg);
    top->addWidget(btFilter);
    pageLayout()->addLayout(top);

    sgData = new StringGrid(pg);
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setUserResizable(true);
    applyEmptyShape(sgData, EmptyShape::A);  // no record row until a search finds one
    pageLayout()->addWidget(sgData, 1);

    auto* bottom = new QHBoxLayout;
    btTambah = flatButton(spec.btTambah, QStringLiteral("Tambah"), pg, 68);
    bottom->addWidget(btTambah);
    // btUbah is created only when the master has "Ubah". Otherwise it stays null, which is why its
    // connect below is guarded.
    if (spec.hasUbah) {
        btUbah = flatButton(spec.btUbah, QStringLiteral("Ubah"), pg, 68);
        bottom->addWidget(btUbah);
    }
    btHapus = flatButton(spec.btHapus, QStringLiteral("Hapus"), pg, 68);
    bottom->addWidget(btHapus);
    bottom->addSpacing(24);
    bottom->addStretch(1);
    btExport = gridexport::button(this, pg, sgData);
    bottom->addWidget(btExport);
    bottom->addSpacing(12);
    lbJumlah = new QLabel(kCountInitial, pg);
    lbJumlah->setObjectName(QStringLiteral("lbJumlah"));
    bottom->addWidget(lbJumlah);
    pageLayout()->addLayout(bottom);

    connect(btFilter, &QPushButton::clicked, this, &MasterList::btFilterClick);
    connect(btTambah, &QPushButton::clicked, this, &MasterList::btTambahClick);
    if (btUbah) connect(btUbah, &QPushButton::clicked, this, &MasterList::btUbahClick);
    connect(btHapus, &QPushButton::clicked, this, &MasterList::btHapusClick);
}

void MasterList::setStartingValues(const QString& startDateText) {
    // The start date has no meaning on a master list; only the keyword is reset.
    Q_UNUSED(startDateText);
    edKeyword->clear();
}

QString MasterList::selectedKey() const {
    // Reads column 0 of the current row. btHapusClick checks hasRecord first. btSimpanClick calls
    // this at save time, so it follows whatever row is current then.
    return sgData->cell(0, sgData->row());
}

bool MasterList::hasRecord() const {
    // A row count of two or more is read as a header row plus at least one record.
    return sgData->rowCount() >= 2;
}

void MasterList::btFilterClick() {
    // Binds the keyword box as typed, so an empty keyword is sent as empty text. fillGrid then
    // fills sgData and the count label from the open query.
    op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, spec_.searchText(), {{QStringLiteral("var_keyword"), edKeyword->text()}});
        q.open();
        fillGrid(sgData, q, spec_.grid, lbJumlah);
    });
}

void MasterList::edKeywordKeyPress(QChar key) {
    // Only character 13 does anything here, and only when the descriptor enables Enter searching.
    if (key == QChar(13) && spec_.enterSearches) btFilterClick();
}

bool MasterList::eventFilter(QObject* watched, QEvent* event) {
    // Both Return and keypad Enter become character 13. The event is consumed even when
    // enterSearches is false, so the line edit never receives Enter.
    if (watched == edKeyword && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edKeywordKeyPress(QChar(13));
            return true;
        }
    }
    return PageScreen::eventFilter(watched, event);
}

void MasterList::openEdit(const QString& mode) {
    // The descriptor's factory builds the named subclass, with this list as parent. The mode is
    // set before the title and the copy-in, which depend on it. The dialog is deleted once exec
    // returns, so every open starts from a new dialog.
    MasterEdit* d = spec_.newEdit(this);
    d->jenis_transaksi = mode;
    d->setWindowTitle(mode == kTambah ? spec_.captionTambah : spec_.captionUbah);
    if (mode == kUbah) d->fillFrom(sgData, sgData->row());
    desktop::centre(d);
    modal::exec(d);
    delete d;
}

void MasterList::btTambahClick() {
    openEdit(kTambah);
}

void MasterList::btUbahClick() {
    // Guards against a grid with no record row, where there would be no key to edit.
    if (!hasRecord()) {
        msg::information(QStringLiteral("Tidak ada data yang bisa diubah!"));
        return;
    }
    openEdit(kUbah);
}

void MasterList::btHapusClick() {
    if (!hasRecord()) {
        msg::information(QStringLiteral("Tidak ada data yang bisa dihapus!"));
        return;
    }
    if (!msg::confirm(QStringLiteral("Hapus data terpilih?"))) return;
    // The keyword is cleared and the search rerun only when op::run reports success. The list then
    // reloads with an empty keyword.
    const bool deleted = op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, spec_.removeText(),
                    {{QStringLiteral("var_uuid"), selectedKey()}, {QStringLiteral("var_admin"), adminKey()}});
        q.execSql();
        msg::information(QStringLiteral("Data berhasil dihapus!"));
    });
    if (!deleted) return;
    edKeyword->clear();
    btFilterClick();
}

// ---- edit dialog ----

MasterEdit::MasterEdit(const MasterSpec& spec, QWidget* parent) : QDialog(parent), spec_(spec) {
    // A fixed-size dialog with a title and a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // One widget per field, in table order. Each is registered in widgets_ under its name so that
    // value(), fillFrom and the checks can find it.
    for (const EditField& f : spec.fields) {
        QWidget* w = nullptr;
        switch (f.kind) {
            case EditField::Text:
            case EditField::Password:
            case EditField::Digits: {
                auto* e = new QLineEdit(this);
                if (f.kind == EditField::Password) e->setEchoMode(QLineEdit::Password);
                // Digits get a validator that accepts 0-9 only, plus Qt's own length cap. The
                // other text kinds use textlimit::limit instead.
                if (f.kind == EditField::Digits)
                    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
                if (f.maxLength > 0 && f.kind == EditField::Digits) e->setMaxLength(f.maxLength);
                if (f.maxLength > 0 && f.kind != EditField::Digits) textlimit::limit(e, f.maxLength);
                w = e;
                break;
            }
            case EditField::Memo: {
                auto* m = new QPlainTextEdit(this);
                m->setTabChangesFocus(true);
                if (f.maxLength > 0) textlimit::limit(m, f.maxLength);
                w = m;
                break;
            }
            case EditField::Combo: {
                auto* c = new QComboBox(this);
                // Typed text never becomes a new item, so a typed text that matches no item reads
                // back as "no item chosen" in value().
                c->setEditable(true);
                c->setInsertPolicy(QComboBox::NoInsert);
                c->addItems(f.items);
                c->setCurrentIndex(f.initialIndex);
                w = c;
                break;
            }
            case EditField::Check: {
                auto* c = new QCheckBox(f.label, this);
                // The handler is tied to toggled, so it runs on programmatic setChecked as well as
                // on clicks.
                if (f.onClick) connect(c, &QCheckBox::toggled, this, [this, &f] { f.onClick(*this); });
                w = c;
                break;
            }
            case EditField::Integer:
                // As wide as the largest number the column holds needs, never narrower than laid out.
                w = integerBox(f.name, 0, kMaxInteger, this, f.width);
                break;
            // The button and its label share one form row. Both are registered, the label under
            // pickerLabel, and continue skips the shared tail because the row is a layout rather
            // than a widget.
            case EditField::Picker: {
                auto* b = flatButton(f.name, f.caption, this);
                auto* chosen = new QLabel(this);
                chosen->setObjectName(f.pickerLabel);
                widgets_.insert(f.pickerLabel, chosen);
                if (f.onClick) connect(b, &QPushButton::clicked, this, [this, &f] { f.onClick(*this); });
                if (f.width > 0) b->setFixedWidth(f.width);
                auto* row = new QHBoxLayout;
                row->addWidget(b);
                row->addWidget(chosen, 1);
                widgets_.insert(f.name, b);
                form->addRow(f.label, row);
                continue;
            }
            case EditField::Value:
                // A Value field has no widget, only an empty entry in values_, which lookups fill
                // through setField.
                values_.insert(f.name, QString());
                continue;
        }
        w->setObjectName(f.name);
        // Integer boxes were already given their width by integerBox.
        if (f.width > 0 && f.kind != EditField::Integer) w->setFixedWidth(f.width);
        if (f.height > 0) w->setFixedHeight(f.height);
        widgets_.insert(f.name, w);
        // A checkbox already carries its caption, so its form label is left empty.
        if (f.kind == EditField::Check) {
            form->addRow(QString(), w);
        } else {
            form->addRow(f.label, w);
        }
    }
    v->addLayout(form);
    v->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    btSimpan = flatButton(spec.btSimpan, QStringLiteral("Simpan"), this);
    bar->addWidget(btSimpan);
    v->addLayout(bar);
    connect(btSimpan, &QPushButton::clicked, this, &MasterEdit::btSimpanClick);
    // Without a valid clientSize the dialog keeps its natural size.
    if (spec.clientSize.isValid()) setFixedSize(spec.clientSize);
    guardEscape(this);
}

const EditField* MasterEdit::fieldSpec(const QString& name) const {
    for (const EditField& f : spec_.fields)
        if (f.name == name || (f.kind == EditField::Picker && f.pickerLabel == name)) return &f;
    return nullptr;
}

QString MasterEdit::value(const QString& name) const {
    const EditField* f = fieldSpec(name);
    QWidget* w = widgets_.value(name);
    // Unknown names and Value fields read values_, which gives an empty text when nothing was set.
    if (!f || f->kind == EditField::Value || !w) return values_.value(name);
    switch (f->kind) {
        case EditField::Text:
        case EditField::Password:
        case EditField::Digits:
            return static_cast<QLineEdit*>(w)->text();
        case EditField::Memo: {
            // The memo shows every line break as "\n"; text left as "Ubah" brought it goes back byte for byte.
            const QString text = static_cast<QPlainTextEdit*>(w)->toPlainText();
            const auto loaded = loaded_.constFind(name);
            // If the memo still shows what setPlainText produced from the cell, the cell's own
            // text is returned. Whatever setPlainText changed in it is then sent back unchanged.
            return loaded != loaded_.constEnd() && loaded->second == text ? loaded->first : text;
        }
        case EditField::Combo: {
            const auto* c = static_cast<QComboBox*>(w);
            // An item is chosen only when the text is exactly one of the items.
            const int i = c->findText(c->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            // Without codes the index is sent. For example, picking "Kategori B" from three items
            // gives "1", and typed text that matches no item gives "-1".
            if (f->codes.isEmpty()) return QString::number(i);
            return i >= 0 && i < f->codes.size() ? f->codes[i] : QString();
        }
        case EditField::Check:
            return static_cast<QCheckBox*>(w)->isChecked() ? f->on : f->off;
        case EditField::Integer: {
            // An emptied box holds no number.
            const auto n = static_cast<IntegerBox*>(w)->number();
            return n ? QString::number(*n) : QString();
        }
        case EditField::Picker:
            return static_cast<QLabel*>(widgets_.value(f->pickerLabel))->text();
        case EditField::Value:
            break;
    }
    return values_.value(name);
}

// Fields with fromColumn -1 keep their new-dialog state.
void MasterEdit::fillFrom(const StringGrid* grid, int row) {
    for (const EditField& f : spec_.fields) {
        if (f.fromColumn < 0) continue;
        const QString cell = grid->cell(f.fromColumn, row);
        QWidget* w = widgets_.value(f.name);
        switch (f.kind) {
            case EditField::Text:
            case EditField::Password:
            case EditField::Digits:
                static_cast<QLineEdit*>(w)->setText(cell);
                break;
            case EditField::Memo: {
                auto* m = static_cast<QPlainTextEdit*>(w);
                m->setPlainText(cell);
                loaded_.insert(f.name, {cell, m->toPlainText()});
                break;
            }
            case EditField::Combo: {
                bool isIndex = false;
                // Without codes the cell must parse as an index. A non-number, or an index beyond
                // the items (for example "7" with three items), selects item 0.
                int i = f.codes.isEmpty() ? cell.toInt(&isIndex) : int(f.codes.indexOf(cell));
                if (f.codes.isEmpty() && !isIndex) i = -1;
                static_cast<QComboBox*>(w)->setCurrentIndex(i >= 0 && i < f.items.size() ? i : 0);
                break;
            }
            case EditField::Check:
                static_cast<QCheckBox*>(w)->setChecked(cell == f.on);
                break;
            case EditField::Integer:
                // A cell that is not a number sets 0.
                static_cast<IntegerBox*>(w)->setValue(cell.toLongLong());
                break;
            case EditField::Picker:
                static_cast<QLabel*>(widgets_.value(f.pickerLabel))->setText(cell);
                break;
            case EditField::Value:
                values_[f.name] = cell;
                break;
        }
    }
}

void MasterEdit::btSimpanClick() {
    // The checks run in descriptor order, and the first refusal ends the save.
    for (const EditCheck& c : spec_.checks) {
        const QString v = value(c.field);
        bool refused = false;
        switch (c.rule) {
            case EditCheck::MinLength:
                refused = characters(v) < c.minLength;
                break;
            case EditCheck::SameAs:
                refused = v != value(c.other);
                break;
            case EditCheck::NonZero:
                // Empty or "0" is refused. An Integer box that passes is also range-checked;
                // checkRange shows its own warning, and the save ends without this check's
                // message.
                refused = v.isEmpty() || v == QStringLiteral("0");
                // A number beyond what the column holds is refused naming the field.
                if (auto* box = qobject_cast<IntegerBox*>(widgets_.value(c.field));
                    !refused && box && !box->checkRange(fieldSpec(c.field)->label, msg::Kind::Warning))
                    return;
                break;
        }
        if (!refused) continue;
        msg::warning(c.message);
        if (QWidget* w = widgets_.value(c.focus.isEmpty() ? c.field : c.focus)) w->setFocus();
        return;
    }
    const bool adding = jenis_transaksi == kTambah;
    if (!adding && jenis_transaksi != kUbah) return;
    // With no list factory, Key parameters are sent empty and no refresh follows.
    MasterList* list = spec_.list ? spec_.list() : nullptr;
    const bool saved = op::run(op::kConnectServer, [&](Query& q) {
        q.close();
        q.setText(adding ? spec_.addText() : spec_.changeText());
        for (const ParamSource& p : adding ? spec_.addParams : spec_.changeParams) {
            QString v;
            switch (p.from) {
                // Widget and Field parameters both read through value(), which covers widgets and
                // values_ alike.
                case ParamSource::Widget:
                case ParamSource::Field:
                    v = value(p.source);
                    break;
                case ParamSource::Key:
                    v = list ? list->selectedKey() : QString();  // the list's current row, now
                    break;
                case ParamSource::Admin:
                    v = adminKey();
                    break;
            }
            q.paramByName(p.name) = v;
        }
        q.execSql();
        msg::information(adding ? spec_.savedAdd : spec_.savedChange);
    });
    // On failure the dialog stays open with its input kept. On success the list searches again
    // with its current keyword, then the dialog closes.
    if (!saved) return;
    if (list) list->btFilterClick();
    accept();
}
