#include "widgets/progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

#include "server/busy.h"

namespace progress {
namespace {
void runAside(const std::function<void()>& work, int delayMillis) {
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread: a call that ends before the loop runs still ends it.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QPointer<QProgressDialog> dialog;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        dialog = new QProgressDialog(kText, QString(), 0, 0, QApplication::activeWindow());
        dialog->setObjectName(QStringLiteral("dlgProgress"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        dialog->show();
    });
    worker->start();
    later.start(delayMillis);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete dialog.data();
    if (failure) std::rethrow_exception(failure);
}
}  // namespace

void showWhenSlow(int delayMillis) {
    busy::setRunner([delayMillis](const std::function<void()>& work) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            work();
            return;
        }
        runAside(work, delayMillis);
    });
}

void off() {
    busy::setRunner({});
}
}  // namespace progress
