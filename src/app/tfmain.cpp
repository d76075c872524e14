#include "app/tfmain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "app/operation.h"
#include "server/query.h"
#include "server/tdm.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(this);
        l->setFixedWidth(230);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        addWidget(l);
        panels_.append(l);
    }
}

TfMain::TfMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fMain"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ribbon = new Ribbon(central);
    v->addWidget(ribbon);
    toolStrip = new QWidget(central);
    toolStrip->setFixedHeight(29);
    v->addWidget(toolStrip);
    v->addStretch(1);
    sb1 = new StatusPanels(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    setStatusBar(sb1);
    buildRibbon();
    buildLoginPanel();

    app_name_short = QStringLiteral("Farvesta Karvelo");
    app_name_long = QStringLiteral("Sistem Informasi Farvesta");
    // Numbers are written and read with "." whatever the desktop's regional settings.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    app_version = QStringLiteral("2.1");
    sb1->setPanelText(1, QStringLiteral("App version : ") + app_version);
    Logout();
    tabLogOut->setCaption(app_name_short);
    TabLogIn->setCaption(app_name_short);
    tabLogOut->panes().first()->setCaption(QString());
    setWindowTitle(app_name_long);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfMain::buildRibbon() {
    tabLogOut = ribbon->addTab(QStringLiteral("tabLogOut"));
    RibbonPane* p = tabLogOut->addPane(QString());
    RibbonButton* close = p->addButton(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);

    TabLogIn = ribbon->addTab(QStringLiteral("TabLogIn"));
    paneAction = TabLogIn->addPane(QStringLiteral("Action"));
    RibbonButton* logout = paneAction->addButton(QStringLiteral("Logout"));
    connect(logout, &QToolButton::clicked, this, &TfMain::Logout);
    RibbonButton* close2 = paneAction->addButton(QStringLiteral("Close"));
    connect(close2, &QToolButton::clicked, this, &QWidget::close);
}

void TfMain::buildLoginPanel() {
    pnlLogin = new QFrame(centralWidget());
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->setFixedSize(257, 274);
    pnlLogin->setFrameShape(QFrame::Panel);
    pnlLogin->setFrameShadow(QFrame::Sunken);
    auto* v = new QVBoxLayout(pnlLogin);
    v->setContentsMargins(24, 24, 24, 24);
    v->addStretch(1);
    v->addWidget(new QLabel(QStringLiteral("Username"), pnlLogin));
    edUsername = new QLineEdit(pnlLogin);
    edUsername->setObjectName(QStringLiteral("edUsername"));
    edUsername->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edUsername));
    v->addWidget(edUsername);
    v->addSpacing(8);
    v->addWidget(new QLabel(QStringLiteral("Password"), pnlLogin));
    edPassword = new QLineEdit(pnlLogin);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    v->addWidget(edPassword);
    chk1 = new QCheckBox(QStringLiteral("Tampilkan Password"), pnlLogin);
    chk1->setObjectName(QStringLiteral("chk1"));
    v->addWidget(chk1);
    v->addSpacing(8);
    btnLogin = new QPushButton(QStringLiteral("Login"), pnlLogin);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    v->addWidget(btnLogin);
    v->addStretch(1);
    setTabOrder(edUsername, edPassword);
    setTabOrder(edPassword, chk1);
    setTabOrder(chk1, btnLogin);

    connect(chk1, &QCheckBox::clicked, this, &TfMain::chk1Click);
    connect(btnLogin, &QPushButton::clicked, this, &TfMain::btnLoginClick);
    connect(edUsername, &QLineEdit::returnPressed, this, &TfMain::btnLoginClick);
    connect(edPassword, &QLineEdit::returnPressed, this, &TfMain::btnLoginClick);
}

void TfMain::centreLoginPanel() {
    // The window's outer size, halved and rounded.
    const QSize outer = frameGeometry().size();
    const QPoint origin = centralWidget()->mapFrom(this, QPoint(0, 0));
    const int top = int(std::lround((outer.height() - pnlLogin->height()) / 2.0));
    const int left = int(std::lround((outer.width() - pnlLogin->width()) / 2.0));
    pnlLogin->move(origin.x() + left, origin.y() + top);
}

void TfMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    centreLoginPanel();
}

void TfMain::chk1Click() { edPassword->setEchoMode(chk1->isChecked() ? QLineEdit::Normal : QLineEdit::Password); }

void TfMain::ServerConnect() {
    Connection& c = dm().fdx;
    c.setActive(false);
    c.setActive(true);
    sb1->setPanelText(0, QStringLiteral("Connected on server : ") + c.params().host);
    sb1->setPanelText(1, QStringLiteral("App Version : ") + app_version);
    sb1->setPanelText(2, QStringLiteral("Database : ") + c.params().database);
}

void TfMain::ServerClose() { dm().fdx.setActive(false); }

void TfMain::Logout() {
    ribbon->setTabVisible(TabLogIn, false);
    ribbon->setTabVisible(tabLogOut, true);
    pnlLogin->show();
    sb1->setPanelText(3, QString());
    sb1->setPanelText(4, QString());
}

void TfMain::btnLoginClick() {
    if (edUsername->text().size() < 18) {
        msg::information(QStringLiteral("Isikan username 18 digit!"));
        edUsername->setFocus();
        return;
    }
    if (edPassword->text().size() < 8) {
        msg::information(QStringLiteral("Isikan password!"));
        edPassword->setFocus();
        return;
    }
    int n = 0;
    const bool ok = op::run(
        op::kConnectSistem,
        [&](Query& q) {
            op::prepare(q, kLoginCek,
                        {{QStringLiteral("var_user"), edUsername->text()}, {QStringLiteral("var_pass"), edPassword->text()}});
            q.open();
            n = q.recordCount();
            if (n > 0) {
                q.first();
                // Read every column before writing any field, so a failed read changes nothing.
                const QString uuid = q.fieldByName(QStringLiteral("user_uuid")).asString();
                const QString unit = q.fieldByName(QStringLiteral("user_unit")).asString();
                const QString nip = q.fieldByName(QStringLiteral("user_nip")).asString();
                const QString nama = q.fieldByName(QStringLiteral("user_nama")).asString();
                const QString level = q.fieldByName(QStringLiteral("user_role_uuid")).asString();
                const QString unitNama = q.fieldByName(QStringLiteral("unit_nama")).asString();
                const QString unitJenis = q.fieldByName(QStringLiteral("unit_jenis")).asString();
                user_uuid = uuid;
                user_unit = unit;
                user_username = nip;
                user_namalengkap = nama;
                user_level = level;
                user_unit_nama = unitNama;
                user_unit_jenis = unitJenis;
                sb1->setPanelText(3, QStringLiteral("Unit : ") + user_unit_nama);
            }
        },
        op::kGagalMengambil);
    if (!ok) return;
    if (n == 0) {
        msg::error(QStringLiteral("Login gagal!\r\rperiksa apakah user dan password sudah sesuai"));
        edUsername->setFocus();
        return;
    }
    ribbon->setTabVisible(TabLogIn, true);
    ribbon->setTabVisible(tabLogOut, false);
    pnlLogin->hide();
    edUsername->clear();
    edPassword->clear();
    sb1->setPanelText(4, QStringLiteral("User : ") + user_namalengkap);
}

void TfMain::closeEvent(QCloseEvent* e) {
    if (msg::confirm(QStringLiteral("Tutup Aplikasi?"))) {
        e->accept();
    } else {
        e->ignore();
    }
}

QStringList TfMain::statements() { return {kLoginCek}; }

void TfMain::AutoSizeCol(StringGrid* grid, int col) { grid->autoSizeCol(col); }
