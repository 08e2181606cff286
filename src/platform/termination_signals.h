// The requests to end the program that do not come through its windows: on Linux the signals a logout,
// a shutdown or a terminal sends (SIGTERM, SIGHUP, SIGINT). A signal handler may do next to nothing,
// so the handler only writes the signal's number into a pipe; the event loop reads it there and emits
// requested(), where the program closes in its own time. Windows sends no such signals to a window
// program (the session's end reaches it as QGuiApplication::commitDataRequest): there the object never
// emits.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace rova::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, for as long as the object lives (one object at a time); the
    // handlers that were there before are put back when it goes.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // A request to end arrived: the signal's number.
    void requested(int signal);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace rova::platform
