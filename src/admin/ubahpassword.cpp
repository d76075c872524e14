#include "admin/ubahpassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "services/operation.h"
#include "services/session.h"
#include "server/query.h"
#include "widgets/controls.h"

namespace {
// Characters as the user counts them: one outside the basic plane is one, not two.
qsizetype characters(const QString& s) {
    return s.toUcs4().size();
}

QLineEdit* passwordEdit(QWidget* parent, const char* name, const char* label, int y) {
    auto* l = new QLabel(QString::fromLatin1(label), parent);
    // A caption too long for one line in the desktop's font wraps onto two beside its edit, never cut.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(16, y - 6, 156, 35);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(177, y, 121, 23);
    starMask(e);
    l->setBuddy(e);
    return e;
}
}  // namespace

TfUbahPassword::TfUbahPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fUbahPassword"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(314, 174);
    guardEscape(this);

    edPassLama = passwordEdit(this, "edPassLama", "Password Lama", 20);
    edPassBaru1 = passwordEdit(this, "edPassBaru1", "Password Baru", 54);
    edPassBaru2 = passwordEdit(this, "edPassBaru2", "Password Baru (Konfirmasi)", 88);

    bt1 = new QPushButton(QStringLiteral("Simpan"), this);
    bt1->setObjectName(QStringLiteral("bt1"));
    bt1->setGeometry(223, 132, 75, 27);
    bt1->setAutoDefault(false);  // Enter in an edit saves nothing by itself

    setTabOrder(edPassLama, edPassBaru1);
    setTabOrder(edPassBaru1, edPassBaru2);
    setTabOrder(edPassBaru2, bt1);
    edPassLama->setFocus();
    connect(bt1, &QPushButton::clicked, this, &TfUbahPassword::bt1Click);
}

void TfUbahPassword::bt1Click() {
    struct Check {
        bool refused;
        const char* message;
        QLineEdit* focus;
    };
    // In this order; the first refusal is the only one reported. Comparisons are exact and case-sensitive.
    const Check checks[] = {
        {characters(edPassLama->text()) < 8, "Isikan password lama yang valid (Minimal 8 character)!", edPassLama},
        {characters(edPassBaru1->text()) < 8, "Isikan password baru yang valid (Minimal 8 character)!", edPassBaru1},
        {edPassBaru1->text() != edPassBaru2->text(), "Password tidak sesuai!", edPassBaru2},
        {edPassLama->text() == edPassBaru2->text(), "Password lama dan baru tidak boleh sama!", edPassBaru2},
    };
    for (const Check& c : checks) {
        if (!c.refused) continue;
        msg::warning(QString::fromUtf8(c.message));
        c.focus->setFocus();
        return;
    }

    const QString user = session().user_uuid;

    // First operation: the server confirms the old password with a row.
    int n = 0;
    const bool checked = op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, kCekPassLama,
                    {{QStringLiteral("var_uuid"), user}, {QStringLiteral("var_pass"), edPassLama->text()}});
        q.open();
        n = q.recordCount();
    });
    if (!checked) return;
    if (n == 0) {
        msg::error(QStringLiteral("Pasword lama tidak sesuai!"));
        return;
    }

    // Second operation, with its own connect and close.
    const bool stored = op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, kUpdatePass,
                    {{QStringLiteral("var_user"), user}, {QStringLiteral("var_pass"), edPassBaru1->text()}});
        q.execSql();
        msg::information(QStringLiteral("Password berhasil diupdate!"));
    });
    if (!stored) return;
    accept();
}
