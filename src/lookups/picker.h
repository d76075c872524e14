#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "widgets/seams.h"

// What every lookup dialog has: the caller identifier and the search its caller runs before showing it.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // The caller identifier; decides where a pick is written (callers.h). Empty in a new lookup.
    QString pemanggil;
    // The lookup's search with the keyword it holds.
    virtual void search() = 0;
};

namespace lookup {

// The caller's side of the protocol, the one way a screen opens a lookup: create it, caption it, give it a
// fixed dialog border, centre it on the screen, set the caller identifier, search once with the empty
// keyword, show it modally and destroy it when the showing returns. Whatever the user picked has already
// been written into the caller by then.
template <class L>
void show(QWidget* parent, const QString& caption, const QString& pemanggil) {
    auto d = std::make_unique<L>(parent);
    d->setWindowTitle(caption);
    d->setFixedSize(d->size());
    desktop::centre(d.get());
    d->pemanggil = pemanggil;
    d->search();
    modal::exec(d.get());
}

}  // namespace lookup
