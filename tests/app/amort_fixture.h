// Shared by the amortization window's tests: its controls by object name, two loans, and the window
// opened through the Amortize sequence on a loan engine of the test's own.
#pragma once

#include "app/amort_dialog.h"
#include "calc/loan_engine.h"
#include "calc/loan_terms.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace rova::test {

template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline QString q(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// 200000 at 6 % over 30 years, paid monthly from 07/14/2010: 360 payments of 1199.10.
inline calc::LoanFields mortgage() {
    using namespace std::chrono;
    calc::LoanFields f;
    f.price = "200000";
    f.down = "0";
    f.rate = "6";
    f.length = "30";
    f.payment = "1199.10";
    f.startDate = 2010y / July / 14d;
    return f;
}

// The same price with 20 % down, tax, insurance, PMI, points and closing costs.
inline calc::LoanFields mortgageWithPmi() {
    calc::LoanFields f = mortgage();
    f.down = "20";
    f.downType = "%";
    f.tax = "1.2";
    f.taxType = "%";
    f.insurance = "1200";
    f.pmi = "600";
    f.points = "1";
    f.closing = "3000";
    f.payment = "1309.28";
    return f;
}

// Opens the window on fields through the Amortize sequence, its engine working on fields and terms;
// inspect runs on the window while it is shown, which then closes with OK. Returns whether it opened.
inline bool openAmortWindow(calc::LoanFields& fields, calc::LoanTerms& terms,
                            const app::AmortDialog::Services& services,
                            const std::function<void(app::AmortDialog&)>& inspect) {
    calc::LoanEngine engine(fields, terms);
    bool opened = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<app::AmortDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        watch.stop();
        opened = true;
        inspect(*dialog);
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    watch.start();
    app::AmortDialog::open(nullptr, services, [&](const auto& work) { work(engine); });
    return opened;
}

} // namespace rova::test
