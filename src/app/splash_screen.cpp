#include "splash_screen.h"

#include "support/product.h"
#include "ui_splash_screen.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace rova::app {

SplashScreen::SplashScreen(std::chrono::milliseconds duration, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::SplashScreen>()) {
    ui_->setupUi(this);
    ui_->lblVersion->setText(QStringLiteral("Version: ") + QString::fromLatin1(support::kVersion));
    timer_.setSingleShot(true);
    // Never early: a coarse timer may fire up to 5% before its time.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(duration);
    connect(&timer_, &QTimer::timeout, this, &SplashScreen::onTimer);
    timer_.start();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::onTimer() {
    timer_.stop();
    expired_ = true;
    emit becameExpired();
}

void SplashScreen::waitUntilExpired() {
    if (expired_)
        return;
    // Window events (paint, the main window's timers) keep running meanwhile.
    QEventLoop loop;
    connect(this, &SplashScreen::becameExpired, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace rova::app
