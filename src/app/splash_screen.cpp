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
    Timer1.setSingleShot(true);
    // Never early: a coarse timer may fire up to 5% before its time.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(duration);
    connect(&Timer1, &QTimer::timeout, this, &SplashScreen::onTimer);
    Timer1.start();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::onTimer() {
    Timer1.stop();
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
