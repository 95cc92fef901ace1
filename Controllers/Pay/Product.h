#pragma once

#include <QString>

// A thing to pay for. The payment page names it but fills and reads none of it.
class Product final {
public:
    float price = 0;
    QString subject;
    QString body;
    QString orderId;
};
