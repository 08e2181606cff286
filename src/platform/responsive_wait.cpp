/*
 * Runs a blocking callable on a worker thread while the calling thread spins a local event loop.
 * InputDropper, a filter on the whole application, swallows user input and window-close requests
 * for as long as the wait lasts, so painting and timers go on but the user cannot act on any
 * window.
 */
#include "responsive_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <memory>

namespace rova::platform {

namespace {

// Drops the user's input to every object of the application while it is installed.
class InputDropper : public QObject {
public:
    // A filter on the application object sees every event sent to every object, so a single
    // instance covers all windows. Its destructor removes the filter again.
    InputDropper() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDropper() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputDropper(const InputDropper&) = delete;
    InputDropper& operator=(const InputDropper&) = delete;

protected:
    // Returning true consumes the event. Every event type not listed is handed on unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            // Ignoring the close event as well tells the sender that the close was refused.
            event->ignore(); // the window stays open
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void waitKeepingWindowsPainted(const std::function<void()>& wait) {
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread a local event loop would not drive the windows, so the wait
    // simply runs where it was called.
    if (!app || QThread::currentThread() != app->thread()) {
        wait();
        return;
    }
    // Declared first, so it is destroyed last, after the worker has been joined; input is dropped
    // until the very end.
    const InputDropper dropper;
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create(wait));
    // Queued to this thread: a wait that ends before the loop runs still ends it.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    // Runs until the queued quit arrives, handling paints, timers and the input that the filter
    // then drops.
    loop.exec();
    // finished is emitted just before the thread ends; joining here keeps the QThread object from
    // being destroyed while its thread is still finishing.
    worker->wait();
}

} // namespace rova::platform
