#include "widgets/progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "server/busy.h"

namespace progress {
namespace {
// A call this short is waited for without the event loop, as before (nothing to paint in so short a time).
constexpr auto kPlainWait = std::chrono::milliseconds(40);
// How often the local event loop looks whether the call has ended.
constexpr int kPollMillis = 10;

// The one thread that runs the calls' work, one at a time; started once, so a call costs a hand-over only.
class Worker {
public:
    Worker() : thread_([this] { serve(); }) {}
    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run(const std::function<void()>& work, int delayMillis) {
        {
            const std::lock_guard lock(mutex_);
            job_ = &work;
            done_ = false;
            failure_ = nullptr;
        }
        wake_.notify_all();
        if (!waitPlainly()) waitPainting(delayMillis);
        std::exception_ptr failure;
        {
            const std::lock_guard lock(mutex_);
            failure = failure_;
            failure_ = nullptr;
        }
        if (failure) std::rethrow_exception(failure);
    }

private:
    bool waitPlainly() {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, kPlainWait, [this] { return done_; });
    }

    bool done() {
        const std::lock_guard lock(mutex_);
        return done_;
    }

    // The windows keep painting; no user input is delivered (it waits until the call has ended). After the
    // delay a modal progress window shows, and goes with the call.
    void waitPainting(int delayMillis) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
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
        poll.start(kPollMillis);
        later.start(qMax(0, delayMillis - int(kPlainWait.count())));
        if (!done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        delete dialog.data();
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || job_; });
            if (quit_) return;
            const std::function<void()>* work = job_;
            job_ = nullptr;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*work)();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            done_ = true;
            ended_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, ended_;
    const std::function<void()>* job_ = nullptr;
    bool done_ = false;
    bool quit_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: starts once the rest is in place
};
}  // namespace

void showWhenSlow(int delayMillis) {
    auto worker = std::make_shared<Worker>();
    busy::setRunner([worker, delayMillis](const std::function<void()>& work) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            work();
            return;
        }
        worker->run(work, delayMillis);
    });
}

void off() {
    busy::setRunner({});
}
}  // namespace progress
