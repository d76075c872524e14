#pragma once
#include <QDialog>

#include "widgets/seams.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: the system's name, its version and the owning organisation.
class TfAboutBox : public QDialog, public CurrentInstance<TfAboutBox> {
    Q_OBJECT
public:
    explicit TfAboutBox(QWidget* parent = nullptr);

    // The command `actAbout`: a new box with its texts, centred on the desktop, shown modally, destroyed when
    // it closes.
    static void execute(const QString& productName, const QString& version, QWidget* parent);

    static inline const QString kOrganisation = QStringLiteral("Dinas Kesehatan Kota Karvelo");
    static inline const QString kComments =
        QStringLiteral("Dikembangkan dengan dukungan Dinas Komunikasi dan Informatika Kota Karvelo");

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;  // the organisation
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};
