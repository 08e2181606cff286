// The splash window shown while the program loads: the product's name and its version label. Its timer
// runs from the moment the window is made; when the duration has passed the window marks itself
// expired, and the start sequence, which lets window events run until then, closes it.
#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace Ui {
class SplashScreen;
}

namespace rova::app {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // duration: the least time the splash stays (Environment::splashDuration, 1500 ms in the program).
    explicit SplashScreen(std::chrono::milliseconds duration, QWidget* parent = nullptr);
    ~SplashScreen() override;

    // True once the duration has passed since the window was made.
    bool expired() const { return expired_; }

    // Lets window events run until the splash has expired.
    void waitUntilExpired();

signals:
    void becameExpired();

private:
    void onTimer();

    std::unique_ptr<Ui::SplashScreen> ui_;
    QTimer timer_;
    bool expired_ = false;
};

} // namespace rova::app
