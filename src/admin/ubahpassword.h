#pragma once
#include <QDialog>
#include <QStringList>

#include "server/statement.h"
#include "widgets/seams.h"

class QLineEdit;
class QPushButton;

// The logged-in user's own password change: the server confirms the old password, then the new one is
// stored, as two operations of their own. The user is always the one of the login record.
class TfUbahPassword : public QDialog, public CurrentInstance<TfUbahPassword> {
    Q_OBJECT
public:
    explicit TfUbahPassword(QWidget* parent = nullptr);

    QLineEdit* edPassLama = nullptr;
    QLineEdit* edPassBaru1 = nullptr;
    QLineEdit* edPassBaru2 = nullptr;
    QPushButton* bt1 = nullptr;

    static inline const QString kCekPassLama =
        callText(QStringLiteral("master_user_cek_passlama"), {QStringLiteral("var_uuid"), QStringLiteral("var_pass")});
    static inline const QString kUpdatePass =
        callText(QStringLiteral("master_user_update_pass"), {QStringLiteral("var_user"), QStringLiteral("var_pass")});
    static QStringList statements() { return {kCekPassLama, kUpdatePass}; }

public slots:
    void bt1Click();
};
