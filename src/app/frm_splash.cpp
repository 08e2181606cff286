#include "frm_splash.h"

#include "support/product.h"
#include "ui_frm_splash.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace rova::app {

frmSplash::frmSplash(std::chrono::milliseconds duration, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmSplash>()) {
    ui->setupUi(this);
    ui->lblVersion->setText(QStringLiteral("Version: ") + QString::fromLatin1(support::kVersion));
    Timer1.setSingleShot(true);
    // Never early: a coarse timer may fire up to 5% before its time.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(duration);
    connect(&Timer1, &QTimer::timeout, this, &frmSplash::onTimer);
    Timer1.start();
}

frmSplash::~frmSplash() = default;

void frmSplash::onTimer() {
    Timer1.stop();
    expired_ = true;
    emit becameExpired();
}

void frmSplash::waitUntilExpired() {
    if (expired_)
        return;
    // Window events (paint, the main window's timers) keep running meanwhile.
    QEventLoop loop;
    connect(this, &frmSplash::becameExpired, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace rova::app
